#pragma once

#include "app/MessageBoxes.h"

#include <QStringList>

// Remembers every box the program would show, as "error: <text>" and so on.
class RecordingMessageBoxes : public MessageBoxes {
public:
    void showError(const QString& text) override { shown << QStringLiteral("error: ") + text; }
    void showMessage(const QString& text) override { shown << QStringLiteral("message: ") + text; }
    void showWarning(const QString& text) override { shown << QStringLiteral("warning: ") + text; }

    QStringList shown;
};
