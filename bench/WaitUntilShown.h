#pragma once

#include <QApplication>
#include <QWidget>
#include <QWindow>

// Runs the event loop until the widget's window is on the screen.
inline int waitUntilShown(QWidget& widget)
{
    while (!widget.windowHandle() || !widget.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}
