/*
 * Fetches the rows of the fee tables with a single union query and deals them out again per table.
 * readFeeTables() decides which tables can be read and where each one's columns lie in the result,
 * UnionQuery writes the SQL to that layout, and the loop after Open() cuts the rows up by the same
 * positions. The kind in front of each row tells its table and whether it is of the schedule's
 * date, so the select list and the cutting must change together.
 */
#include "update/schedule/FeeTablesRead.h"

#include "Edition.h"
#include "firebird/SqlLiterals.h"
#include "update/schedule/FeeScheduleScript.h"

WholeRows WholeRows::only(const QStringList& names) const
{
    WholeRows part{names, {}};
    // The positions are looked up once, ahead of the rows: from columns A, B, C, the names C, A
    // give 2, 0. Each name must be among the columns, because a missing one gives -1, which is no
    // index into a row.
    std::vector<qsizetype> at;
    for (const QString& name : names)
        at.push_back(column(name));
    for (const std::vector<QVariant>& row : rows) {
        std::vector<QVariant> values;
        for (const qsizetype column : at)
            values.push_back(row[size_t(column)]);
        part.rows.push_back(std::move(values));
    }
    return part;
}

namespace {
using SqlLiterals::name;

// What the query reads of one table, and where in its rows.
struct TablePart {
    // Points into the static array behind scheduleTables(), which outlives the query.
    const FeeSchedule::ScheduleTable* schedule;
    QStringList columns; // the schedule's, in the table's order
    int first = 0;       // the position of its first column in the query's rows
};

QStringList keyColumns(const FeeSchedule::ScheduleTable& schedule)
{
    // Date and code must come first: the sort takes the first two, and the comparison reads the
    // other dates' rows by these positions.
    return {schedule.columns[0], schedule.columns[1], FeeSchedule::activeColumn};
}

QStringList readColumns(const FeeTablesShape& shape, const FeeSchedule::ScheduleTable& schedule)
{
    // A table the shape does not know gives an empty list here, and so ends up as not readable.
    QStringList columns;
    for (const QString& column : shape.columns.value(schedule.name)) {
        if (schedule.columns.contains(column))
            columns << column;
    }
    return columns;
}

// The three tables' rows in one result, each table's in columns of its own,
// NULL in the others': a union's column takes its type from the one branch
// that gives it values, the table's own.
class UnionQuery {
public:
    // Only a reference is kept, so the vector has to live until text() has returned.
    explicit UnionQuery(const std::vector<TablePart>& parts) : m_parts(parts) {}

    QString text() const
    {
        QStringList branches;
        QStringList order{QStringLiteral("1")};
        for (size_t part = 0; part < m_parts.size(); ++part) {
            branches << scheduleDateRows(part) << otherDates(part);
            const TablePart& table = m_parts[part];
            // ORDER BY counts columns from 1 and the rows from 0, hence the + 1. With 5 columns in
            // the first part, the second starts at 6, and its own first column is sorted as 7. In
            // other parts' rows these columns are NULL and do not affect their order.
            for (const QString& key : keyColumns(*table.schedule).mid(0, 2))
                order << QString::number(table.first + table.columns.indexOf(key) + 1);
        }
        return branches.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }

private:
    // The part's own values where `own` gives them, NULL elsewhere.
    // Each row starts with its kind: the part's index, times two, plus one for rows of other dates.
    template <typename Own>
    QString selectList(size_t part, bool otherDates, Own own) const
    {
        QStringList values{QString::number(int(part) * 2 + (otherDates ? 1 : 0))};
        for (size_t other = 0; other < m_parts.size(); ++other) {
            for (const QString& column : m_parts[other].columns) {
                // An empty string stands for NULL, both for another part's column and for one that
                // `own` declines. So every branch has the same number of columns, which a union
                // demands.
                const QString value = other == part ? own(column) : QString();
                values << (value.isEmpty() ? QStringLiteral("NULL") : value);
            }
        }
        return values.join(QStringLiteral(", "));
    }

    QString scheduleDateRows(size_t part) const
    {
        const QString& table = m_parts[part].schedule->name;
        return QStringLiteral("SELECT %1 FROM %2 WHERE SCHEDULE_DATE = %3")
            .arg(selectList(part, false, [](const QString& column) { return name(column); }), name(table),
                 SqlLiterals::quoted(Edition::scheduleDate));
    }

    QString otherDates(size_t part) const
    {
        const FeeSchedule::ScheduleTable& schedule = *m_parts[part].schedule;
        const QStringList keys = keyColumns(schedule);
        const auto own = [&keys](const QString& column) {
            return keys.contains(column) ? QStringLiteral("t.") + name(column) : QString();
        };
        return QStringLiteral("SELECT %1 FROM %2 t WHERE t.%3 = 'T' AND t.SCHEDULE_DATE <> %4")
            .arg(selectList(part, true, own), name(schedule.name), FeeSchedule::activeColumn,
                 SqlLiterals::quoted(Edition::scheduleDate));
    }

    const std::vector<TablePart>& m_parts;
};
} // namespace

std::vector<FeeTableRead> readFeeTables(FbQuery& query, const FeeTablesShape& shape)
{
    std::vector<FeeTableRead> tables;
    std::vector<TablePart> parts;
    // Kinds count parts, not tables, and a table that is not readable gets no part. If the second
    // of three is skipped, parts 0 and 1 belong to tables 0 and 2.
    std::vector<size_t> tableOfPart;
    int position = 1; // after the kind
    for (const FeeSchedule::ScheduleTable& schedule : FeeSchedule::scheduleTables()) {
        tables.push_back({schedule.name, false, {}, {}});
        const QStringList columns = readColumns(shape, schedule);
        // One missing key column in the SQL would make the whole union fail, and the other tables'
        // rows with it.
        bool keyed = true;
        for (const QString& key : keyColumns(schedule))
            keyed = keyed && columns.contains(key);
        if (!keyed)
            continue;
        tables.back().readable = true;
        parts.push_back({&schedule, columns, position});
        tableOfPart.push_back(tables.size() - 1);
        position += int(columns.size());
    }
    // Without a branch the text would be a bare ORDER BY.
    if (parts.empty())
        return tables;
    query.SQL = UnionQuery(parts).text();
    query.KeepRows = true;
    query.Open();
    for (size_t part = 0; part < parts.size(); ++part) {
        const TablePart& table = parts[part];
        FeeTableRead& read = tables[tableOfPart[part]];
        read.scheduleDateRows = {table.columns, {}};
        WholeRows all{table.columns, {}};
        for (const std::vector<QVariant>& row : query.rows()) {
            // Kind 5 is part 2 (5 / 2) and a row of another date (5 % 2 = 1).
            const int kind = row[0].toInt();
            if (kind / 2 != int(part))
                continue;
            std::vector<QVariant> values(row.begin() + table.first, row.begin() + table.first + table.columns.size());
            (kind % 2 == 0 ? read.scheduleDateRows : all).rows.push_back(std::move(values));
        }
        // The query gave NULL for the remaining columns of these rows, so just the keys are handed
        // on.
        read.otherDates = all.only(keyColumns(*table.schedule));
    }
    return tables;
}
