#pragma once

class QLabel;
class TNoFocusMemo;

// The window is laid out for Tahoma. Where the desktop's face is wider (a
// substitute, or Wine's Tahoma), a control whose text would be cut off or
// wrapped gets a narrower font, down to nine tenths of the width, then a
// pixel smaller and as narrow as needed again, until its text fits; where
// the text fits, as with Tahoma, the control keeps the window's font.
namespace TextFit {
void shrinkToFit(QLabel& label);
// Every line on one line of the memo, and every line in view, the lines set
// up to a tenth closer before the font gets smaller. Needs the memo laid out,
// as it is once shown.
void shrinkToFit(TNoFocusMemo& memo);
} // namespace TextFit
