#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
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
    QPixmap picture;            // its inside as drawn, in device pixels, where asked for
    QString scrolledText;       // the text, where it scrolls
};

// Shows a box the way the program does and reads it while it is open.
// The picture is drawn only where asked for: the 32-bit program under qemu
// ends in Qt's AVX2 image code, whose masked loads qemu does not emulate.
enum class Picture { Without, With };
inline SeenBox whileOpen(const std::function<void()>& show, Picture picture = Picture::Without)
{
    SeenBox seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {box->windowTitle(), box->text(), box->icon(), {}, box->textFormat() == Qt::PlainText, {},
                box->frameGeometry().size(), box->screen()->availableGeometry(), box->devicePixelRatioF(), picture == Picture::With ? box->grab() : QPixmap(), {}};
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        if (const auto* scroll = box->findChild<QScrollArea*>())
            if (const auto* label = qobject_cast<QLabel*>(scroll->widget()))
                seen.scrolledText = label->text();
        if (!box->buttons().isEmpty())
            seen.buttonFont = box->buttons().constFirst()->font();
        box->done(0);
    });
    show();
    return seen;
}
