#pragma once

#include "app/MessageBoxes.h"

#include <QStringList>
#include <functional>

// Remembers every box the program would show, as "error: <text>" and so on.
class RecordingMessageBoxes : public MessageBoxes {
public:
    void showError(const QString& text) override { show(QStringLiteral("error: ") + text); }
    void showMessage(const QString& text) override { show(QStringLiteral("message: ") + text); }
    void showWarning(const QString& text) override { show(QStringLiteral("warning: ") + text); }

    QStringList shown;
    std::function<void()> onShow; // as a box opens

private:
    void show(const QString& box)
    {
        if (onShow)
            onShow();
        shown << box;
    }
};
