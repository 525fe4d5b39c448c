/*
 * Runs the event queue once with a filter that swallows mouse, wheel and key events.
 */
#include "QueuedInput.h"

#include <QCoreApplication>
#include <QEvent>

namespace {
class InputEater : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
            // True ends the event's delivery, so its widget never sees it.
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};
} // namespace

void dropQueuedInput()
{
    InputEater eater;
    // A filter on the application object sees events before the widgets they are meant for.
    QCoreApplication::instance()->installEventFilter(&eater);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&eater);
}
