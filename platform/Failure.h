#pragma once

#include <QString>
#include <stdexcept>

// Every failure the program reports is one of these: it carries the exact text
// that reaches the user, so message boxes and the error log never rephrase it.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// The text to show for any exception: a Failure's own text, else what() as given.
inline QString messageOf(const std::exception& e)
{
    if (const auto* failure = dynamic_cast<const Failure*>(&e))
        return failure->message();
    return QString::fromLocal8Bit(e.what());
}
