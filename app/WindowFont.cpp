#include "WindowFont.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {
const QString face = QStringLiteral("Tahoma");
const QString lookAlikeFile = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
} // namespace

QFont windowFont()
{
    QFont font(face);
    font.setPixelSize(11);
    return font;
}

void provideWindowFace()
{
    if (QFontInfo(windowFont()).family() != face)
        QFontDatabase::addApplicationFont(lookAlikeFile);
}
