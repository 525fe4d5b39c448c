/*
 * Gathers headed entries in memory, two strings apiece, and hands them to the text writer as one
 * string when saveTo is called.
 */
#include "ErrorLog.h"

#include "platform/SystemTextFile.h"

void ErrorLog::addFailure(const QString& message)
{
    addEntry(QStringLiteral("Error in statement:"), message);
}

void ErrorLog::addDifference(const QString& text)
{
    addEntry(QStringLiteral("Difference from the schedule:"), text);
}

void ErrorLog::addReplaced(const QString& text)
{
    addEntry(QStringLiteral("Replaced by the schedule:"), text);
}

void ErrorLog::addEntry(const QString& heading, const QString& text)
{
    m_lines << QString(100, u'-');
    m_lines << heading + QStringLiteral("\r\r") + text;
}

void ErrorLog::saveTo(const QString& path) const
{
    QString text;
    for (const QString& line : m_lines)
        text += line + QStringLiteral("\r\n");
    // With no entries the text is empty and the write still happens; lines() tells a caller
    // beforehand.
    writeSystemTextFile(path, text);
}
