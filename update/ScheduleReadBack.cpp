/*
 * Checks an installed schedule by reading the three fee tables back as text and comparing them
 * with the values the script is made from. One statement reads all the tables; compareTable() then
 * picks out the rows of one table at a time and adds what it finds to a shared list. Both sides
 * are brought to a common form first: script literals lose their quotes, and decimals their
 * trailing zeros.
 */
#include "ScheduleReadBack.h"

#include "Edition.h"
#include "FeeScheduleScript.h"
#include "firebird/FbQuery.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace {
// Result columns: the table, then its columns from SCHEDULE_DATE to IS_ACTIVE
// (the code second) as text, padded with nulls to the widest table's.
constexpr int valueWidth = 120;

qsizetype comparedColumns(const FeeSchedule::ScheduleTable& table)
{
    // This relies on TAG being the last column: TIERS has seven, so its first six are compared.
    return table.columns.size() - 1; // TAG is the practice's own, not the schedule's
}

// A script literal as the database gives it back as text: quotes gone, Null null.
QString unquoted(const QString& literal)
{
    // Tested while the quotes are still on, so a quoted 'Null' remains ordinary text.
    if (literal.compare(QStringLiteral("Null"), Qt::CaseInsensitive) == 0)
        return QString();
    if (literal.startsWith(u'\''))
        return literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return literal;
}

// Decimals compare by value: 31.40 from a NUMERIC(15, 2) is the script's 31.4.
QString comparable(const QString& value)
{
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
    if (value.isNull() || !decimal.match(value).hasMatch())
        return value;
    QString trimmed = value;
    // The pattern ensures a decimal point, where the trimming stops at the latest: 5.00 becomes
    // "5." and then 5. A whole number such as 100 has already been returned and keeps its zeros.
    // -0.00 ends as -0, which the last step turns into 0.
    while (trimmed.endsWith(u'0'))
        trimmed.chop(1);
    if (trimmed.endsWith(u'.'))
        trimmed.chop(1);
    return trimmed == QStringLiteral("-0") ? QStringLiteral("0") : trimmed;
}

QString shown(const QString& value)
{
    return value.isNull() ? QStringLiteral("null") : value;
}

// The schedule's rows of a table as the read-back gives them: date, own values, 'T'.
QStringList expectedRow(const QStringList& literals)
{
    // The positions are those of table.columns without TAG, so compareTable() can use one index
    // for the names and for both rows.
    QStringList row{Edition::scheduleDate};
    for (const QString& literal : literals)
        row << unquoted(literal);
    row << QStringLiteral("T");
    return row;
}

void compareTable(const FeeSchedule::ScheduleTable& table, const std::vector<QStringList>& rows,
                  std::vector<ScheduleDifference>& differences)
{
    const qsizetype width = comparedColumns(table);
    QHash<QString, QStringList> scheduleRows; // by code
    for (const QStringList& row : rows) {
        if (row[0] != table.name)
            continue;
        // Cuts off the table name in front and the null padding behind, which leaves the date at 0
        // and the code at 1.
        const QStringList values = row.mid(1, width);
        const QString code = values[1];
        // The dates are compared as text, so Edition::scheduleDate must be spelled the way the
        // cast returns them.
        if (values[0] == Edition::scheduleDate)
            scheduleRows.insert(code, values);
        else // not of this schedule, and active
            differences.push_back({table.name, code, QString(), QStringLiteral("inactive"),
                                   QStringLiteral("still active, of %1").arg(values[0])});
    }
    for (const QStringList& literals : table.rows) {
        const QStringList expected = expectedRow(literals);
        const QString code = expected[1];
        const auto found = scheduleRows.constFind(code);
        if (found == scheduleRows.cend()) {
            differences.push_back({table.name, code, QString(), QStringLiteral("present"), QStringLiteral("missing")});
            continue;
        }
        // Date and code were settled by the lookup. The loop runs through IS_ACTIVE, so a row that
        // is present but 'F' is reported too.
        for (qsizetype column = 2; column < width; ++column) {
            if (comparable(found->at(column)) != comparable(expected[column]))
                differences.push_back({table.name, code, table.columns[column], shown(expected[column]),
                                       shown(found->at(column))});
        }
        // Codes still in the hash after the loop are ones the schedule lacks. The removal comes
        // last because it invalidates `found`.
        scheduleRows.remove(code);
    }
    QStringList extra = scheduleRows.keys();
    // QHash keeps no fixed order; sorting makes the report come out the same each time.
    extra.sort();
    for (const QString& code : extra)
        differences.push_back({table.name, code, QString(), QStringLiteral("absent"),
                               QStringLiteral("present, of %1").arg(Edition::scheduleDate)});
}
QString readBackStatement()
{
    qsizetype widest = 0;
    for (const FeeSchedule::ScheduleTable& table : FeeSchedule::scheduleTables())
        widest = std::max(widest, comparedColumns(table));
    QStringList selects;
    for (const FeeSchedule::ScheduleTable& table : FeeSchedule::scheduleTables()) {
        QStringList columns{QStringLiteral("CAST('%1' AS VARCHAR(31))").arg(table.name)};
        // UNION ALL needs the same number of columns in every SELECT, so narrower tables are
        // filled up with nulls cast to the same type.
        for (qsizetype column = 0; column < widest; ++column) {
            columns << QStringLiteral("CAST(%1 AS VARCHAR(%2))")
                           .arg(column < comparedColumns(table) ? table.columns[column] : QStringLiteral("NULL"))
                           .arg(valueWidth);
        }
        // The first condition brings in rows of other dates that are still active, the second this
        // schedule's rows even where they are inactive.
        selects << QStringLiteral("SELECT %1 FROM %2 WHERE IS_ACTIVE = 'T' OR SCHEDULE_DATE = '%3'")
                       .arg(columns.join(QStringLiteral(", ")), table.name, Edition::scheduleDate);
    }
    return selects.join(QStringLiteral(" UNION ALL "));
}

std::vector<ScheduleDifference> compareWithSchedule(const std::vector<QStringList>& rows)
{
    std::vector<ScheduleDifference> differences;
    for (const FeeSchedule::ScheduleTable& table : FeeSchedule::scheduleTables())
        compareTable(table, rows, differences);
    return differences;
}

} // namespace

QString ScheduleDifference::text() const
{
    // An empty column marks a difference about the whole row, as in "TIERS X: the schedule has it
    // present, the database missing".
    if (column.isEmpty())
        return QStringLiteral("%1 %2: the schedule has it %3, the database %4").arg(table, code, expected, found);
    return QStringLiteral("%1 %2: %3 is %4 in the schedule, %5 in the database").arg(table, code, column, expected, found);
}

std::vector<ScheduleDifference> readBackSchedule(FbConnection& connection)
{
    FbQuery query(connection);
    query.SQL = readBackStatement();
    // Set before Open(), so that the rows are there for textRows() to return. An empty result
    // means that no difference was found.
    query.KeepTextRows = true;
    query.Open();
    return compareWithSchedule(query.textRows());
}
