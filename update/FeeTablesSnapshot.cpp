/*
 * Turns two reads of the fee tables, one before the install's statements and one after, into
 * snapshots in the same columns, and counts the earlier rows that are gone. Tables are paired by
 * index throughout, so the lists must keep the order of scheduleTables().
 */
#include "FeeTablesSnapshot.h"

#include "FeeScheduleScript.h"
#include "platform/Failure.h"
#include "SqlLiterals.h"

#include <QSet>

namespace {
// A row as the literals of its values, to compare rows of one table whole.
QString wholeRow(const WholeRows& rows, const std::vector<QVariant>& row)
{
    QStringList values;
    for (size_t column = 0; column < row.size(); ++column)
        values << SqlLiterals::literal(row[column], rows.types[column]);
    // The separator keeps neighbouring values apart: without it 1 and 23 would join into the same
    // text as 12 and 3.
    return values.join(u'\x1f');
}
} // namespace

std::vector<FeeTableBefore> feeTablesBefore(const FeeTablesShape& shape, const std::vector<FeeTableRead>& read)
{
    std::vector<FeeTableBefore> tables;
    for (size_t index = 0; index < read.size(); ++index) {
        const FeeSchedule::ScheduleTable& schedule = FeeSchedule::scheduleTables()[index];
        const FeeTableRead& was = read[index];
        if (!was.readable)
            throw Failure(QStringLiteral("The table %1 lacks one of the columns SCHEDULE_DATE, %2 and %3.")
                              .arg(schedule.name, schedule.columns[1], FeeSchedule::activeColumn));
        FeeTableBefore table{schedule.name, schedule.columns[1], was.scheduleDateRows.only(shape.stored.value(schedule.name)),
                             was.otherDates, {}};
        // Position 0 is the date and 3 the count. Rows of one date repeat the same count, so
        // inserting it again changes nothing.
        for (const std::vector<QVariant>& row : table.activeOthers.rows)
            table.rowsOfDate.insert(SqlLiterals::literal(row[0], table.activeOthers.types[0]), row[3].toInt());
        tables.push_back(std::move(table));
    }
    return tables;
}

std::vector<FeeTableAfter> feeTablesAfter(const std::vector<FeeTableBefore>& before, const std::vector<FeeTableRead>& read)
{
    std::vector<FeeTableAfter> tables;
    // Cut to the columns of the first snapshot, so that wholeRow() gives equal texts for equal
    // rows.
    for (size_t index = 0; index < before.size(); ++index)
        tables.push_back({before[index].table, read[index].scheduleDateRows.only(before[index].scheduleDateRows.columns)});
    return tables;
}

int practiceRowsReplaced(const std::vector<FeeTableBefore>& before, const std::vector<FeeTableAfter>& after)
{
    int replaced = 0;
    for (size_t table = 0; table < before.size(); ++table) {
        const WholeRows& was = before[table].scheduleDateRows;
        const WholeRows& now = after[table].scheduleDateRows;
        // With A, B and C before and A, C and D after, only B counts; the new D does not. Being a
        // set, it lets one remaining row match several equal ones from before.
        QSet<QString> left;
        for (const std::vector<QVariant>& row : now.rows)
            left.insert(wholeRow(now, row));
        for (const std::vector<QVariant>& row : was.rows)
            replaced += left.contains(wholeRow(was, row)) ? 0 : 1;
    }
    return replaced;
}
