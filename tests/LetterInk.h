#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <gtest/gtest.h>

// Draws a line as the window draws its texts (its font, its colours, on an
// opaque image as the window's backing store is, at its scale) and expects
// ink in every letter's own columns, so that a letter the font engine loses
// is told by name: "C ick" for "Click" fails at the l.
inline void expectEveryLetterInked(const QString& line, const QFont& font, const QColor& background, const QColor& ink,
                                   qreal scale)
{
    SCOPED_TRACE(line.toStdString());
    QTextLayout layout(line, font);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    layout.endLayout();
    const QSizeF size(textLine.naturalTextWidth() + 4, textLine.height() + 4);
    QImage image((size * scale).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(background);
    {
        QPainter painter(&image);
        painter.setPen(ink);
        layout.draw(&painter, QPointF(2, 2));
    }
    // Ink: darker than background by a third of it, in any of the channels a
    // subpixel rendering colours separately.
    const auto inked = [&](int x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) < background.red() * 2 / 3 || qGreen(pixel) < background.green() * 2 / 3
                || qBlue(pixel) < background.blue() * 2 / 3)
                return true;
        }
        return false;
    };
    for (int i = 0; i < line.size(); ++i) {
        if (line[i].isSpace())
            continue;
        const int from = qRound((2 + textLine.cursorToX(i)) * scale);
        const int to = std::max(from + 1, qRound((2 + textLine.cursorToX(i + 1)) * scale));
        bool any = false;
        for (int x = from; x < to && !any; ++x)
            any = inked(x);
        EXPECT_TRUE(any) << "no ink for '" << QString(line[i]).toStdString() << "' at " << i << ": \""
                         << line.left(i).toStdString() << "[" << QString(line[i]).toStdString() << "]\"";
    }
}
