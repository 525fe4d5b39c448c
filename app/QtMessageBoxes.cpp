#include "QtMessageBoxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

namespace {
// Qt wraps a box's text at half the screen's width in logical pixels, at most
// 500: at 150 and 200 per cent a long text wraps into a narrow column and the
// box outgrows the screen. Where Qt's wrap is narrower than at 100 per cent,
// the text's room is widened as far as the screen allows.
void widenNarrowWrap(QMessageBox& box, const QString& text)
{
    constexpr int widestWrap = 500;   // Qt's own, from a screen 1,000 pixels wide
    constexpr int textRoom = 440;     // of the box's width, beside its icon and margins
    constexpr int screenMargin = 150; // left of the screen's width for the frame and the icon
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = box.screen();
    if (!label || !screen)
        return;
    const int screenWidth = screen->availableGeometry().width();
    if (screenWidth / 2 >= widestWrap)
        return;
    const QFontMetrics metrics(label->font());
    int longest = 0;
    for (const QString& line : text.split(u'\n'))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    const int room = std::min(textRoom, screenWidth - screenMargin);
    if (longest > screenWidth / 2)
        label->setMinimumWidth(room);
}

// A parentless box is centred on the screen; the error box belongs to the
// window that is active when it opens.
void showBox(QMessageBox::Icon icon, const QString& caption, const QString& text, QWidget* owner)
{
    // Messages break their lines with CR or CR LF; a Qt label breaks at LF.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QMessageBox box(icon, caption, shown, QMessageBox::Ok, owner);
    // The system's message font, smoothed as the window's is: plain text comes
    // from the bitmaps Wine's Tahoma carries for small sizes, which cut letters
    // at every scale; smoothed text from the outlines.
    QFont font = box.font();
    font.setStyleStrategy(QFont::PreferAntialias);
    box.setFont(font);
    widenNarrowWrap(box, shown);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}
} // namespace

void QtMessageBoxes::showError(const QString& text)
{
    showBox(QMessageBox::Critical, m_title, text, QApplication::activeWindow());
}

void QtMessageBoxes::showMessage(const QString& text)
{
    showBox(QMessageBox::NoIcon, m_title, text, nullptr);
}

void QtMessageBoxes::showWarning(const QString& text)
{
    showBox(QMessageBox::Warning, QStringLiteral("Warning"), text, nullptr);
}
