/*
 * Paints the bevel's two one-pixel lines in the palette's Dark and Light colours.
 */
#include "EtchedBevel.h"

#include <QPainter>

void EtchedBevel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // The pair needs two rows: at height 50 the bottom edge uses 48 and 49.
    const int y = m_edge == Edge::Top ? 0 : height() - 2;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, y, width() - 1, y);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, y + 1, width() - 1, y + 1);
}
