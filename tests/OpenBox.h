#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <functional>

// A message box as the user saw it while it was open.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool plainText = false;
    QFont buttonFont;
    QSize size;
    QRect screen; // the screen's area for windows
    qreal devicePixelRatio = 1; // device pixels to one of the sizes above
};

// Shows a box the way the program does and reads it while it is open.
inline SeenBox whileOpen(const std::function<void()>& show)
{
    SeenBox seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {box->windowTitle(), box->text(), box->icon(), {}, box->textFormat() == Qt::PlainText, {},
                box->frameGeometry().size(), box->screen()->availableGeometry(), box->devicePixelRatioF()};
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        if (!box->buttons().isEmpty())
            seen.buttonFont = box->buttons().constFirst()->font();
        box->done(0);
    });
    show();
    return seen;
}
