/*
 * Lowers a control's font size until its text fits. Both overloads supply a test of one candidate
 * font, and shrinkUntil does the stepping.
 */
#include "TextFit.h"

#include "controls/uNoFocusMemo.h"

#include <QFontMetricsF>
#include <QLabel>

namespace {
// The shrinking stops here even if the text still does not fit; from 11 pixels that is five steps
// at most.
constexpr int smallestPixelSize = 6;

template <typename Fits>
void shrinkUntil(QWidget& control, Fits fits)
{
    QFont font = control.font();
    while (!fits(font) && font.pixelSize() > smallestPixelSize)
        font.setPixelSize(font.pixelSize() - 1);
    // A font that already fits is not set again, so the control goes on inheriting its parent's.
    if (font != control.font())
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
    const qreal height = memo.viewport()->height() - margins;
    shrinkUntil(memo, [&](const QFont& font) {
        const QFontMetricsF metrics(font, &memo);
        if (lines.size() * metrics.lineSpacing() > height)
            return false;
        // The tab stop depends on the font, so it is worked out anew for each candidate size.
        const int tabStop = TNoFocusMemo::tabStopDistanceFor(font, &memo);
        for (const QString& line : lines) {
            if (metrics.size(Qt::TextExpandTabs, line, tabStop).width() > width)
                return false;
        }
        return true;
    });
}
