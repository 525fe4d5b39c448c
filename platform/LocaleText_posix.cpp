/*
 * Decodes the C library's text by the current locale in two passes, the first measuring and the
 * second converting.
 */
#include "LocaleText.h"

#include <cstring>
#include <cwchar>
#include <string>

QString fromLocaleCharset(const char* text)
{
    std::mbstate_t state{};
    const char* source = text;
    const size_t length = std::mbsrtowcs(nullptr, &source, 0, &state);
    if (length == size_t(-1))
        return QString::fromLocal8Bit(text); // not valid in the locale's set: the best guess
    std::wstring wide(length, L'\0');
    // The second pass must begin at the text's start again, with a fresh conversion state.
    source = text;
    state = std::mbstate_t{};
    std::mbsrtowcs(wide.data(), &source, length, &state);
    return QString::fromStdWString(wide);
}

QString errnoText(int error)
{
    return fromLocaleCharset(std::strerror(error));
}
