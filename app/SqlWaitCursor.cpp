/*
 * Paints the hourglass and the letters on a transparent 32 by 32 pixmap and makes a cursor of it.
 */
#include "SqlWaitCursor.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QCursor sqlWaitCursor()
{
    QPixmap pixmap(32, 32);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // Hourglass: two caps and two glass halves meeting at the waist.
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::white);
    QPainterPath glass;
    glass.moveTo(3, 3);
    glass.lineTo(15, 3);
    glass.lineTo(10, 12);
    glass.lineTo(15, 21);
    glass.lineTo(3, 21);
    glass.lineTo(8, 12);
    glass.closeSubpath();
    painter.drawPath(glass);
    painter.setBrush(QColor(0xC8, 0x9B, 0x3C));
    painter.drawPolygon(QPolygonF({QPointF(5.5, 19.5), QPointF(12.5, 19.5), QPointF(9, 15)}));
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(1, 1, 16, 2.5));
    painter.drawRect(QRectF(1, 20.5, 16, 2.5));

    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The box ends exactly at the pixmap's corner: 13 + 19 and 22 + 10 are both 32.
    painter.drawText(QRect(13, 22, 19, 10), Qt::AlignCenter, QStringLiteral("SQL"));
    painter.end();
    // The hot spot is the middle of the waist, which runs from x 8 to 10 at y 12.
    return QCursor(pixmap, 9, 12);
}
