#pragma once

#include <QString>
#include <algorithm>
#include <stdexcept>
#include <vector>

// Every failure the program reports is one of these: it carries the exact text
// that reaches the user, so message boxes and the error log never rephrase it.
// A failure the database reported also keeps its codes, so that code can decide
// on them instead of on the wording.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& message, int errorCode = 0, int sqlCode = 0, std::vector<int> codes = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_errorCode(errorCode), m_sqlCode(sqlCode),
          m_codes(std::move(codes))
    {
    }

    const QString& message() const noexcept { return m_message; }
    // Firebird's error code (the isc_... constants of iberror.h) and SQLCODE; 0 when not from the database.
    int errorCode() const noexcept { return m_errorCode; }
    int sqlCode() const noexcept { return m_sqlCode; }
    // Whether the database gave this code anywhere in its failure: a general
    // code ("Dynamic SQL Error") often comes first, the telling one after it.
    bool hasCode(int code) const noexcept
    {
        return code == m_errorCode || std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
    }

private:
    QString m_message;
    int m_errorCode;
    int m_sqlCode;
    std::vector<int> m_codes;
};

// The text to show for any exception: a Failure's own text, else what() as given.
inline QString messageOf(const std::exception& e)
{
    if (const auto* failure = dynamic_cast<const Failure*>(&e))
        return failure->message();
    return QString::fromLocal8Bit(e.what());
}
