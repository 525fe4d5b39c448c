/*
 * Compares two texts one UTF-16 unit at a time and independently of the locale; letters beyond a
 * to z, such as ä and Ä, stay different.
 */
#include "AsciiText.h"
#include "TextIndex.h"

namespace {
QChar foldAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - u'a' + u'A')) : c;
}
} // namespace

bool sameTextAscii(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (TextIndex i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    }
    return true;
}
