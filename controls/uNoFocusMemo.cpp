#include "uNoFocusMemo.h"

TNoFocusMemo::TNoFocusMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabStopDistance(tabStopDistanceFor(font(), this));
}

int TNoFocusMemo::tabStopDistanceFor(const QFont& font, QPaintDevice* device)
{
    return 8 * QFontMetrics(font, device).averageCharWidth();
}

void TNoFocusMemo::focusInEvent(QFocusEvent* /*event*/)
{
    // The memo's own focus handling never runs: no caret, no enter event.
    if (QWidget* parent = parentWidget())
        parent->setFocus(Qt::OtherFocusReason);
}

void TNoFocusMemo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        setTabStopDistance(tabStopDistanceFor(font(), this));
    QPlainTextEdit::changeEvent(event);
}
