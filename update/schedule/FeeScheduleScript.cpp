/*
 * Turns the compiled-in fee rows into SQL text and into the table descriptions that other parts of
 * the update read. scheduleTables() converts the raw data once, and the script, the list of names
 * and the code columns are all drawn from that one result. scriptLines() sets a comment block
 * ahead of one section per table, each a delete, an update and then the inserts. statementCount()
 * counts from the raw data instead, so it must be kept in step with section().
 */
#include "update/schedule/FeeScheduleScript.h"

#include "Edition.h"
#include "firebird/SqlLiterals.h"
#include "platform/SystemTextFile.h"
#include "platform/TextIndex.h"
#include "update/schedule/FeeScheduleData.h"

namespace FeeSchedule {
namespace {
QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), TextIndex(text.size()));
}

// A table's insert statement; its rows share the values ahead of and behind
// their own, so that part is put together once per table.
class InsertInto {
public:
    explicit InsertInto(const ScheduleTable& table)
        : m_head(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3, ")
                     .arg(table.name, table.columns.join(QStringLiteral(", ")), SqlLiterals::quoted(Edition::scheduleDate)))
    {
    }

    QString operator()(const QStringList& values) const
    {
        // The tail fills IS_ACTIVE and TAG, the last two columns, and the head fills the first, so
        // a row has to bring exactly three values fewer than the table has columns: 5 values for 8
        // columns.
        return m_head + values.join(QStringLiteral(", ")) + QStringLiteral(", 'T', Null);");
    }

private:
    QString m_head;
};

// Only the other dates' rows are made inactive, so that the script applied
// again, where its delete fails on rows that invoices refer to, leaves this
// schedule's rows active whatever else fails.
QStringList sectionHead(const QString& table)
{
    const QString date = SqlLiterals::quoted(Edition::scheduleDate);
    return {QStringLiteral("DELETE FROM %1 WHERE SCHEDULE_DATE = %2;").arg(table, date),
            QStringLiteral("UPDATE %1 SET %2 = 'F' WHERE SCHEDULE_DATE <> %3;").arg(table, activeColumn, date)};
}

QStringList withSharedColumns(const QStringList& own)
{
    // The date has to stay first and the row's code second, since codeColumn() and the code that
    // reads the tables back take them by position.
    return QStringList{QStringLiteral("SCHEDULE_DATE")} << own << activeColumn << QStringLiteral("TAG");
}

ScheduleTable table(const ScheduleRows& data)
{
    QStringList columns;
    for (const ColumnForm& column : data.columns)
        columns << latin1(column.name);
    ScheduleTable made{latin1(data.table), withSharedColumns(columns), {}};
    for (std::size_t index = 0; index < data.rowCount(); ++index) {
        QStringList values;
        for (std::string_view value : data.row(index))
            values << latin1(value);
        made.rows.push_back(values);
    }
    return made;
}

QStringList section(const ScheduleTable& table)
{
    QStringList lines = sectionHead(table.name);
    const InsertInto insert(table);
    for (const QStringList& row : table.rows)
        lines << insert(row);
    return lines;
}
} // namespace

const std::array<ScheduleTable, 3>& scheduleTables()
{
    // Built at the first call and kept until the program ends, so pointers and references to these
    // tables stay valid.
    static const std::array<ScheduleTable, 3> tables{
        {table(scheduleRows[0]), table(scheduleRows[1]), table(scheduleRows[2])}};
    return tables;
}

int statementCount()
{
    // Tables of 3, 4 and 5 rows give (2 + 3) + (2 + 4) + (2 + 5) = 18.
    int count = 0;
    for (const ScheduleRows& rows : scheduleRows)
        count += 2 + int(rows.rowCount()); // DELETE and UPDATE ahead of the rows
    return count;
}

QStringList scheduleTableNames()
{
    QStringList names;
    for (const ScheduleTable& table : scheduleTables())
        names << table.name;
    return names;
}

QString codeColumn(const QString& table)
{
    for (const ScheduleTable& schedule : scheduleTables()) {
        if (schedule.name == table)
            return schedule.columns[1];
    }
    return QString();
}

QStringList scriptLines()
{
    const QString indent(2, u' ');
    QStringList lines{QStringLiteral("/*"), QString(), indent + Edition::disclaimer, QString(), indent + Edition::note,
                      QString(), indent + Edition::signature, QString(), QStringLiteral("*/"), QString()};
    // The binding names exactly three tables, so a change in the array's size stops this line from
    // compiling.
    const auto& [itemsTable, tiersTable, feesTable] = scheduleTables();
    lines << section(itemsTable) << QString() << section(tiersTable) << QString() << section(feesTable);
    return lines;
}

void writeScriptCopy(const QString& sqlDir, const QString& scriptText)
{
    writeSystemTextFile(scriptCopyPath(sqlDir), scriptText);
}

QString scriptCopyPath(const QString& sqlDir)
{
    return sqlDir + Edition::scriptCopy;
}
} // namespace FeeSchedule
