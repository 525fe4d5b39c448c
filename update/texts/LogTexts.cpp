#include "update/texts/LogTexts.h"

#include "update/schedule/ScheduleComparison.h"

namespace {
bool invisible(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

QString visiblePart(const QString& value)
{
    QString visible;
    for (const QChar c : value) {
        if (!invisible(c))
            visible += c;
    }
    return visible;
}

// In quotes, every character that shows no ink but a space written as its code point.
QString quotedExactly(const QString& value)
{
    QString quoted(u'\'');
    for (const QChar c : value)
        quoted += invisible(c) && c != u' ' ? QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper() : QString(c);
    return quoted + u'\'';
}
} // namespace

namespace LogTexts {
QString stillActiveOf(const QString& date)
{
    return QStringLiteral("still active, of %1").arg(date);
}

QString presentOf(const QString& date)
{
    return QStringLiteral("present, of %1").arg(date);
}

QString difference(const ScheduleDifference& d)
{
    // Two values that read the same differ only where nothing shows: shown so that they can be told apart.
    if (!d.column.isEmpty() && !d.code.isEmpty() && d.expected != d.found && visiblePart(d.expected) == visiblePart(d.found))
        return QStringLiteral("%1 %2: %3 is %4 in the schedule, %5 in the database")
            .arg(d.table, d.code, d.column, quotedExactly(d.expected), quotedExactly(d.found));
    if (d.code.isEmpty())
        return QStringLiteral("%1: the schedule writes the column %2, the database has no such column").arg(d.table, d.column);
    if (d.column.isEmpty())
        return QStringLiteral("%1 %2: the schedule has it %3, the database %4").arg(d.table, d.code, d.expected, d.found);
    return QStringLiteral("%1 %2: %3 is %4 in the schedule, %5 in the database").arg(d.table, d.code, d.column, d.expected, d.found);
}
} // namespace LogTexts
