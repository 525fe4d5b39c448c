#pragma once

#include <QString>

// Text the C library hands out (strerror, dlerror) is in the character set of
// the locale's LC_CTYPE, which need not be UTF-8 (de_DE.ISO-8859-1, say); Qt 6
// reads "local 8-bit" text as UTF-8 on Unix, so it is decoded here instead.
QString fromLocaleCharset(const char* text);

// The system's reason for an errno value, in the user's language.
QString errnoText(int error);
