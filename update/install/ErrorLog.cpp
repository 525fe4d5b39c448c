/*
 * Gathers the failures and differences of a script run as a list of lines, two for each entry, and
 * writes them to a file as one text.
 */
#include "update/install/ErrorLog.h"

#include "platform/SystemTextFile.h"
#include "update/texts/LogTexts.h"

void ErrorLog::addFailure(const QString& message)
{
    addEntry(LogTexts::statementFailed, message);
}

void ErrorLog::addDifference(const QString& text)
{
    addEntry(LogTexts::differsFromSchedule, text);
}

void ErrorLog::addReplaced(const QString& text)
{
    addEntry(LogTexts::replacedBySchedule, text);
}

void ErrorLog::addEntry(const QString& heading, const QString& text)
{
    m_lines << LogTexts::separator;
    m_lines << heading + QStringLiteral("\r\r") + text;
}

void ErrorLog::saveTo(const QString& path) const
{
    // With no entries the text stays empty and is written all the same.
    QString text;
    for (const QString& line : m_lines)
        text += line + QStringLiteral("\r\n");
    writeSystemTextFile(path, text);
}
