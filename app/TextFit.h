#pragma once

class QLabel;
class TNoFocusMemo;

// The window is laid out for Tahoma. Where the desktop substitutes a wider
// face, a control whose text would be cut off or wrapped gets a smaller font,
// a pixel at a time, until its text fits; where the text fits, as with
// Tahoma, the control keeps the window's font.
namespace TextFit {
void shrinkToFit(QLabel& label);
// Every line on one line of the memo, and every line in view. Needs the memo
// laid out, as it is once shown.
void shrinkToFit(TNoFocusMemo& memo);
} // namespace TextFit
