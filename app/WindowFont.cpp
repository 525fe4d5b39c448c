#include "WindowFont.h"

#include <QFontDatabase>

namespace {
const QString face = QStringLiteral("Tahoma");
const QString lookAlikeFile = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");

// Asks the font list only: resolving the window's font here would load a
// substitute face the window never shows.
bool desktopHasFace()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    return QFontDatabase().hasFamily(face);
#else
    return QFontDatabase::hasFamily(face);
#endif
}
} // namespace

QFont windowFont()
{
    QFont font(face);
    font.setPixelSize(11);
    return font;
}

void provideWindowFace()
{
    if (!desktopHasFace())
        QFontDatabase::addApplicationFont(lookAlikeFile);
}
