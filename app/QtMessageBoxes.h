#pragma once

#include "app/MessageBoxes.h"

// The message boxes as Qt dialogs. Text is always plain: messages can hold "<".
// GUI thread only.
class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(QString applicationTitle) : m_title(std::move(applicationTitle)) {}

    void showError(const QString& text) override;
    void showMessage(const QString& text) override;
    void showWarning(const QString& text) override;

private:
    QString m_title;
};
