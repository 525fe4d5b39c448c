#include "Resources.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initTallowmarkResources()
{
    Q_INIT_RESOURCE(tallowmark);
}

void loadResources()
{
    static const bool loaded = (initTallowmarkResources(), true);
    (void)loaded;
}

QIcon programIcon()
{
    loadResources();
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        QImageReader reader(QStringLiteral(":/icons/tallowmark-%1.png").arg(size), "png");
        // PNG is built into Qt: told so, the reader loads no image plugin to ask.
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
