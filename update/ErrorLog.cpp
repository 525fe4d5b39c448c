#include "ErrorLog.h"

#include "platform/SystemTextFile.h"

void ErrorLog::addFailure(const QString& message)
{
    m_lines << QString(100, u'-');
    m_lines << QStringLiteral("Error in statement:\r\r") + message;
}

void ErrorLog::addDifference(const QString& text)
{
    m_lines << QString(100, u'-');
    m_lines << QStringLiteral("Difference from the schedule:\r\r") + text;
}

void ErrorLog::saveTo(const QString& path) const
{
    QString text;
    for (const QString& line : m_lines)
        text += line + QStringLiteral("\r\n");
    writeSystemTextFile(path, text);
}
