#include "QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {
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
