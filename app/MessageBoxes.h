#pragma once

#include <QString>

// The program's three modal message boxes. Each returns when the user closes it.
// Called on the GUI thread only.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Caption "Tallowmark", error icon, OK: for exceptions that escape a handler.
    virtual void showError(const QString& text) = 0;
    // Caption "Tallowmark", no icon, OK.
    virtual void showMessage(const QString& text) = 0;
    // Caption "Warning", warning icon, OK.
    virtual void showWarning(const QString& text) = 0;
};
