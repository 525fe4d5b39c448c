#include "uNoFocusMemo.h"

void TNoFocusMemo::focusInEvent(QFocusEvent* /*event*/)
{
    // The memo's own focus handling never runs: no caret, no enter event.
    if (QWidget* parent = parentWidget())
        parent->setFocus(Qt::OtherFocusReason);
}
