#include "FeeTablesSnapshot.h"

#include "Edition.h"
#include "FeeScheduleScript.h"
#include "ScheduleReadBack.h"
#include "SqlLiterals.h"

#include <QSet>

namespace {
WholeRows rowsOf(FbConnection& connection, const QString& select)
{
    FbQuery query(connection);
    query.SQL = select;
    query.KeepRows = true;
    query.Open();
    return {query.fieldNames(), query.fieldTypes(), query.rows()};
}

// The columns each fee table stores, as statements name them: a computed
// column is given by the others, and no statement may write it.
QHash<QString, QStringList> storedColumns(FbConnection& connection)
{
    QHash<QString, QStringList> columns = feeTableColumns(connection, true);
    for (QStringList& names : columns) {
        for (QString& name : names)
            name = SqlLiterals::name(name);
    }
    return columns;
}

QString scheduleDateRows(const QString& table, const QStringList& columns)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE SCHEDULE_DATE = '%3'")
        .arg(columns.join(QStringLiteral(", ")), SqlLiterals::name(table), Edition::scheduleDate);
}

// A row as the literals of its values, to compare rows of one table whole.
QString wholeRow(const WholeRows& rows, const std::vector<QVariant>& row)
{
    QStringList values;
    for (size_t column = 0; column < row.size(); ++column)
        values << SqlLiterals::literal(row[column], rows.types[column]);
    return values.join(u'\x1f');
}
} // namespace

std::vector<FeeTableBefore> readFeeTablesBefore(FbConnection& connection)
{
    std::vector<FeeTableBefore> tables;
    const QHash<QString, QStringList> columns = storedColumns(connection);
    for (const FeeSchedule::ScheduleTable& schedule : FeeSchedule::scheduleTables()) {
        FeeTableBefore table{schedule.name, schedule.columns[1], {}, {}, {}};
        table.scheduleDateRows = rowsOf(connection, scheduleDateRows(schedule.name, columns.value(schedule.name)));
        // With each row the count of its date's rows, from one grouping of the table.
        table.activeOthers = rowsOf(connection, QStringLiteral("SELECT t.SCHEDULE_DATE, t.%1, t.%2, d.N FROM %3 t "
                                                               "JOIN (SELECT SCHEDULE_DATE, COUNT(*) AS N FROM %3 "
                                                               "WHERE SCHEDULE_DATE <> '%4' GROUP BY SCHEDULE_DATE) d "
                                                               "ON d.SCHEDULE_DATE = t.SCHEDULE_DATE "
                                                               "WHERE t.%2 IS DISTINCT FROM 'F' ORDER BY 1, 2")
                                                    .arg(table.codeColumn, FeeSchedule::activeColumn, schedule.name,
                                                         Edition::scheduleDate));
        for (const std::vector<QVariant>& row : table.activeOthers.rows)
            table.rowsOfDate.insert(SqlLiterals::literal(row[0], table.activeOthers.types[0]), row[3].toInt());
        tables.push_back(std::move(table));
    }
    return tables;
}

std::vector<FeeTableAfter> readFeeTablesAfter(FbConnection& connection, const std::vector<FeeTableBefore>& before)
{
    std::vector<FeeTableAfter> tables;
    for (const FeeTableBefore& was : before) {
        const QString& name = was.table;
        QStringList columns;
        for (const QString& column : was.scheduleDateRows.columns)
            columns << SqlLiterals::name(column);
        tables.push_back({name, rowsOf(connection, scheduleDateRows(name, columns))});
    }
    return tables;
}

int practiceRowsReplaced(const std::vector<FeeTableBefore>& before, const std::vector<FeeTableAfter>& after)
{
    int replaced = 0;
    for (size_t table = 0; table < before.size(); ++table) {
        const WholeRows& was = before[table].scheduleDateRows;
        const WholeRows& now = after[table].scheduleDateRows;
        QSet<QString> left;
        for (const std::vector<QVariant>& row : now.rows)
            left.insert(wholeRow(now, row));
        for (const std::vector<QVariant>& row : was.rows)
            replaced += left.contains(wholeRow(was, row)) ? 0 : 1;
    }
    return replaced;
}
