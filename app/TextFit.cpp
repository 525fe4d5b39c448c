#include "TextFit.h"

#include "controls/uNoFocusMemo.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <cmath>

namespace {
constexpr int smallestPixelSize = 6;
// A face a little narrower at the same size comes first: a pixel smaller is
// where a face's hinting can drop thin stems (Wine's Tahoma at 10 pixels
// draws no l and no i), and a tenth narrower keeps every stem.
constexpr int narrowestStretch = 90;
constexpr qreal tightestLines = 0.9; // of the face's own line spacing

template <typename Fits>
void shrinkUntil(QWidget& control, Fits fits)
{
    QFont font = control.font();
    if (fits(font))
        return;
    for (;;) {
        for (int stretch = 100; stretch >= narrowestStretch; --stretch) {
            font.setStretch(stretch);
            if (fits(font)) {
                control.setFont(font);
                return;
            }
        }
        if (font.pixelSize() <= smallestPixelSize)
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    control.setFont(font);
}
} // namespace

void TextFit::shrinkToFit(QLabel& label)
{
    const int room = label.contentsRect().width();
    shrinkUntil(label, [&](const QFont& font) {
        return QFontMetricsF(font, &label).horizontalAdvance(label.text()) <= room;
    });
}

void TextFit::shrinkToFit(TNoFocusMemo& memo)
{
    const QStringList lines = memo.toPlainText().split(u'\n');
    const qreal margins = 2 * memo.document()->documentMargin();
    const qreal width = memo.viewport()->width() - margins;
    // Lines a little closer come before a smaller font, as a narrower face does.
    const qreal lineRoom = std::floor((memo.viewport()->height() - margins) / lines.size());
    shrinkUntil(memo, [&](const QFont& font) {
        const QFontMetricsF metrics(font, &memo);
        if (lineRoom < metrics.lineSpacing() * tightestLines)
            return false;
        const int tabStop = TNoFocusMemo::tabStopDistanceFor(font, &memo);
        for (const QString& line : lines) {
            if (metrics.size(Qt::TextExpandTabs, line, tabStop).width() > width)
                return false;
        }
        return true;
    });
    if (lineRoom < QFontMetricsF(memo.font(), &memo).lineSpacing()) {
        QTextBlockFormat closer;
        closer.setLineHeight(lineRoom, QTextBlockFormat::FixedHeight);
        QTextCursor all(memo.document());
        all.select(QTextCursor::Document);
        all.mergeBlockFormat(closer);
    }
}
