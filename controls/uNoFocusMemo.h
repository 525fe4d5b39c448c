#pragma once

#include <QPlainTextEdit>

// A memo for reading only: whenever it would receive the keyboard focus it
// hands the focus to its parent instead, so it never shows a caret and can
// never be typed into.
class TNoFocusMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void focusInEvent(QFocusEvent* event) override;
};
