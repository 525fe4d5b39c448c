#include "update/schedule/ScheduleComparison.h"

#include "Edition.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "update/schedule/FeeScheduleScript.h"
#include "update/texts/LogTexts.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace {
// The columns of the schedule a table is compared in: all it is written with
// but TAG, which is the practice's own. SCHEDULE_DATE comes first, the code second.
QStringList comparedColumns(const FeeSchedule::ScheduleTable& table)
{
    return table.columns.mid(0, table.columns.size() - 1);
}

// A script literal as the database gives it back as text: quotes gone, Null null.
QString unquoted(const QString& literal)
{
    if (literal.compare(QStringLiteral("Null"), Qt::CaseInsensitive) == 0)
        return QString();
    if (literal.startsWith(u'\''))
        return literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return literal;
}

// A value read back, as text to compare with the script's: a null QString for
// null; a date as the script writes it, also where dialect 1 keeps it as a
// timestamp at midnight.
QString textOf(const QVariant& value)
{
    if (value.isNull())
        return QString();
    if (value.userType() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.userType() == QMetaType::QDateTime) {
        const QDateTime stamp = value.toDateTime();
        return stamp.time() == QTime(0, 0) ? stamp.date().toString(Qt::ISODate)
                                           : stamp.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    }
    return value.toString();
}

// Decimals compare by value: 31.40 from a NUMERIC(15, 2) is the script's 31.4.
QString comparable(const QString& value)
{
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
    if (value.isNull() || !decimal.match(value).hasMatch())
        return value;
    QString trimmed = value;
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

// The schedule's row of a table by column name: date, own values, 'T'.
QHash<QString, QString> expectedRow(const FeeSchedule::ScheduleTable& table, const QStringList& literals)
{
    QHash<QString, QString> row{{table.columns[0], Edition::scheduleDate}};
    for (qsizetype column = 0; column < literals.size(); ++column)
        row.insert(table.columns[column + 1], unquoted(literals[column]));
    row.insert(table.columns[literals.size() + 1], QStringLiteral("T"));
    return row;
}

// A table's rows as text, in the order of `columns`: the schedule date's rows
// and the active rows of other dates (their date and code alone).
std::vector<QStringList> rowsAsText(const FeeTableRead& read, const QStringList& columns)
{
    std::vector<QStringList> rows;
    const WholeRows scheduleDate = read.scheduleDateRows.only(columns);
    for (const std::vector<QVariant>& values : scheduleDate.rows) {
        QStringList row;
        for (const QVariant& value : values)
            row << textOf(value);
        rows.push_back(row);
    }
    for (const std::vector<QVariant>& values : read.otherDates.rows) {
        if (textOf(values[2]) == QStringLiteral("T"))
            rows.push_back({textOf(values[0]), textOf(values[1])});
    }
    return rows;
}

void compareRows(const FeeSchedule::ScheduleTable& table, const QStringList& columns,
                 const std::vector<QStringList>& rows, std::vector<ScheduleDifference>& differences)
{
    QHash<QString, QStringList> scheduleRows; // by code
    for (const QStringList& values : rows) {
        const QString code = values[1];
        if (values[0] == Edition::scheduleDate)
            scheduleRows.insert(code, values);
        else // not of this schedule, and active
            differences.push_back({table.name, code, QString(), LogTexts::inactive, LogTexts::stillActiveOf(values[0])});
    }
    for (const QStringList& literals : table.rows) {
        const QHash<QString, QString> expected = expectedRow(table, literals);
        const QString code = expected.value(columns[1]);
        const auto found = scheduleRows.constFind(code);
        if (found == scheduleRows.cend()) {
            differences.push_back({table.name, code, QString(), LogTexts::present, LogTexts::missing, true});
            continue;
        }
        for (qsizetype column = 2; column < columns.size(); ++column) {
            const QString& wanted = expected[columns[column]];
            if (comparable(found->at(column)) != comparable(wanted))
                differences.push_back({table.name, code, columns[column], shown(wanted), shown(found->at(column))});
        }
        scheduleRows.remove(code);
    }
    QStringList extra = scheduleRows.keys();
    extra.sort();
    for (const QString& code : extra)
        differences.push_back({table.name, code, QString(), LogTexts::absent, LogTexts::presentOf(Edition::scheduleDate)});
}

// A column the schedule writes that the table lacks is a difference of its
// own; without its date, code or flag no row of the table can be told.
void compareTable(const FeeSchedule::ScheduleTable& table, const QStringList& inDatabase, const FeeTableRead& read,
                  std::vector<ScheduleDifference>& differences)
{
    QStringList present;
    for (const QString& column : comparedColumns(table)) {
        if (inDatabase.contains(column))
            present << column;
        else
            differences.push_back({table.name, QString(), column, LogTexts::present, LogTexts::missing, true});
    }
    if (read.readable)
        compareRows(table, present, rowsAsText(read, present), differences);
}
} // namespace

std::vector<ScheduleDifference> compareWithSchedule(const FeeTablesShape& shape, const std::vector<FeeTableRead>& tables)
{
    std::vector<ScheduleDifference> differences;
    for (size_t table = 0; table < tables.size(); ++table) {
        const FeeSchedule::ScheduleTable& schedule = FeeSchedule::scheduleTables()[table];
        compareTable(schedule, shape.columns.value(schedule.name), tables[table], differences);
    }
    return differences;
}

std::vector<ScheduleDifference> readBackSchedule(FbConnection& connection)
{
    std::vector<ScheduleDifference> differences;
    // One transaction: the tables as they were at one moment.
    connection.transaction().autoCommitted([&] {
        FbQuery query(connection);
        const FeeTablesShape shape = readFeeTablesShape(query);
        differences = compareWithSchedule(shape, readFeeTables(query, shape));
    });
    return differences;
}

bool scheduleInPlace(const std::vector<ScheduleDifference>& differences)
{
    return std::none_of(differences.begin(), differences.end(),
                        [](const ScheduleDifference& difference) { return difference.missing; });
}

bool scheduleInPlaceAndActive(const std::vector<ScheduleDifference>& differences)
{
    return scheduleInPlace(differences)
           && std::none_of(differences.begin(), differences.end(), [](const ScheduleDifference& difference) {
                  return difference.column == FeeSchedule::activeColumn;
              });
}
