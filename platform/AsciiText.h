#pragma once

#include <QString>

// Compares two texts ignoring the case of the letters a to z only, as the
// program's fixed keywords ("LOCAL", "Finish") are compared.
bool sameTextAscii(const QString& a, const QString& b);
