#pragma once

#include <QPlainTextEdit>

// A memo for reading only: whenever it would receive the keyboard focus it
// hands the focus to its parent instead, so it never shows a caret and can
// never be typed into. Its tab stops are every eight average characters of
// its font, as in a Windows edit control, whatever font it is given. GUI
// thread only.
class TNoFocusMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TNoFocusMemo(QWidget* parent = nullptr);

    static int tabStopDistanceFor(const QFont& font, QPaintDevice* device);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
};
