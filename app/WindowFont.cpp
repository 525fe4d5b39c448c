#include "WindowFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace {
const QString face = QStringLiteral("Tahoma");
const QString lookAlikeFile = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");

// Asks the font list only: resolving the window's font here would load a
// substitute face the window never shows, and resolving the name as an alias
// first would run all of the desktop's font substitution rules for a yes or no.
bool desktopHasFace()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    return QFontDatabase().families().contains(face, Qt::CaseInsensitive);
#else
    return QFontDatabase::families().contains(face, Qt::CaseInsensitive);
#endif
}
} // namespace

QFont windowFont()
{
    QFont font(face);
    font.setPixelSize(11);
    // Smoothed text is drawn from the face's outlines. Plain text can come from
    // bitmaps a face carries for small sizes, and Wine's Tahoma has such
    // bitmaps, from 8 to 16 pixels, that draw no l and no i at 10 and are cut
    // at 150 per cent.
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void provideWindowFace()
{
    if (!desktopHasFace())
        QFontDatabase::addApplicationFont(lookAlikeFile);
}
