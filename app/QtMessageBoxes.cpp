#include "QtMessageBoxes.h"

#include "update/texts/ScreenTexts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {
constexpr int textRoom = 440;         // of a wide box's width, beside its icon and margins
constexpr int screenSideMargin = 150; // of the screen's width, for the frame and the icon

// Qt wraps a box's text at half the screen's width in logical pixels, at most
// 500: at 150 and 200 per cent a long text wraps into a narrow column and the
// box outgrows the screen. Where Qt's wrap is narrower than at 100 per cent,
// the text's room is widened as far as the screen allows.
void widenNarrowWrap(QLabel& label, const QScreen& screen, const QString& text)
{
    constexpr int widestWrap = 500; // Qt's own, from a screen 1,000 pixels wide
    const int screenWidth = screen.availableGeometry().width();
    if (screenWidth / 2 >= widestWrap)
        return;
    const QFontMetrics metrics(label.font());
    int longest = 0;
    for (const QString& line : text.split(u'\n'))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    const int room = std::min(textRoom, screenWidth - screenSideMargin);
    if (longest > screenWidth / 2)
        label.setMinimumWidth(room);
}

// A text taller than the screen allows (a failure's text can hold anything)
// scrolls in the box, which stays within the screen; the text stays whole.
void scrollTallText(QMessageBox& box, QLabel& label, const QScreen& screen)
{
    constexpr int screenMargin = 120; // of the screen's height, for the frame, the button and margins
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QSize area = screen.availableGeometry().size();
    const int width = std::min(textRoom, area.width() - screenSideMargin);
    const int height = area.height() - screenMargin;
    const QRect needed = QFontMetrics(label.font())
                             .boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, label.text());
    if (needed.height() <= height)
        return;
    auto* scroll = new QScrollArea(&box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    delete grid->replaceWidget(&label, scroll);
    label.setWordWrap(true);
    scroll->setWidget(&label);
    scroll->setMinimumSize(width + scroll->verticalScrollBar()->sizeHint().width(), height);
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
    box.setTextFormat(Qt::PlainText);
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label && box.screen()) {
        // Smoothed letters reach a little past their advance; at 125 per cent the
        // label's edge cut the first pixel column of b, c, a and o.
        label->setContentsMargins(1, 0, 1, 0);
        widenNarrowWrap(*label, *box.screen(), shown);
        scrollTallText(box, *label, *box.screen());
    }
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
    showBox(QMessageBox::Warning, ScreenTexts::warningCaption, text, nullptr);
}
