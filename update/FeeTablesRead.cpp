/*
 * Reads the fee tables with one UNION ALL statement and sorts its mixed rows back into a result
 * per table. readFeeTables() first lays the tables' columns side by side and gives each table a
 * starting position; UnionQuery writes the statement from that layout, and the loop after it cuts
 * each row at the same positions. The number that leads each row tells its table and which set of
 * rows it belongs to. Layout, statement and cutting must therefore keep to one order: the kind,
 * the columns of each part in turn, the count.
 */
#include "FeeTablesRead.h"

#include "Edition.h"
#include "FeeScheduleScript.h"
#include "SqlLiterals.h"

// Looks up each name's position and type once, then picks those positions from every row. Each
// name must be among `columns`: column() gives -1 for another, which is no index into `types` or a
// row.
WholeRows WholeRows::only(const QStringList& names) const
{
    WholeRows part{names, {}, {}};
    std::vector<qsizetype> at;
    for (const QString& name : names) {
        at.push_back(column(name));
        part.types.push_back(types[size_t(at.back())]);
    }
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

const QString countColumn = QStringLiteral("N");

// What the query reads of one table, and where in its rows.
struct TablePart {
    // Still used after the loop that sets it, so the list behind scheduleTables() has to outlive
    // the read.
    const FeeSchedule::ScheduleTable* schedule;
    QStringList columns; // stored ones and the schedule's, in the table's order
    int first = 0;       // the position of its first column in the query's rows
};

// The order matters: it becomes the order of FeeTableRead::otherDates, with the count added as the
// fourth column, and feeTablesBefore() takes the date and the count from there by position.
QStringList keyColumns(const FeeSchedule::ScheduleTable& schedule)
{
    return {schedule.columns[0], schedule.columns[1], FeeSchedule::activeColumn};
}

// Leaves out just the computed columns that the schedule does not name. A table the database lacks
// has no entry in the shape and gives an empty list, which readFeeTables() then treats as not
// readable.
QStringList readColumns(const FeeTablesShape& shape, const FeeSchedule::ScheduleTable& schedule)
{
    QStringList columns;
    for (const QString& column : shape.columns.value(schedule.name)) {
        if (shape.stored.value(schedule.name).contains(column) || schedule.columns.contains(column))
            columns << column;
    }
    return columns;
}

// The three tables' rows in one result, each table's in columns of its own,
// NULL in the others': a union's column takes its type from the one branch
// that gives it values, the table's own.
class UnionQuery {
public:
    UnionQuery(const std::vector<TablePart>& parts, OtherDates others) : m_parts(parts), m_others(others) {}

    QString text() const
    {
        QStringList branches;
        // Sorted by kind, then by each table's date and code. SQL counts positions from 1 and
        // `first` from 0, hence the + 1: with tables of 5 and 4 columns, `first` is 1 and 6, and a
        // key leading each table is ordered by positions 2 and 7. The keys of other tables are
        // NULL throughout a kind, so they do not disturb its order.
        QStringList order{QStringLiteral("1")};
        for (size_t part = 0; part < m_parts.size(); ++part) {
            branches << scheduleDateRows(part) << otherDates(part);
            const TablePart& table = m_parts[part];
            for (const QString& key : keyColumns(*table.schedule).mid(0, 2))
                order << QString::number(table.first + table.columns.indexOf(key) + 1);
        }
        return branches.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }

private:
    // The part's own values where `own` gives them, NULL elsewhere.
    // Each row starts with its kind: the part's index, times two, plus one for rows of other dates.
    template <typename Own>
    QString selectList(size_t part, bool otherDates, Own own, const QString& count) const
    {
        // Part 2 gives 4 for its schedule date's rows and 5 for those of other dates; the reader
        // gets the part back as 5 / 2 = 2 and the sort of row as 5 % 2 = 1.
        QStringList values{QString::number(int(part) * 2 + (otherDates ? 1 : 0))};
        for (size_t other = 0; other < m_parts.size(); ++other) {
            for (const QString& column : m_parts[other].columns) {
                const QString value = other == part ? own(column) : QString();
                values << (value.isEmpty() ? QStringLiteral("NULL") : value);
            }
        }
        return values.join(QStringLiteral(", ")) + QStringLiteral(", ") + count;
    }

    // The cast gives the count column its type even for OtherDates::Active, where no branch has a
    // count to put in it.
    static QString nullCount() { return QStringLiteral("CAST(NULL AS INTEGER)"); }

    QString scheduleDateRows(size_t part) const
    {
        const QString& table = m_parts[part].schedule->name;
        // All three values go in with one arg() call, which does not look for markers in the text
        // it has just put in.
        return QStringLiteral("SELECT %1 FROM %2 WHERE SCHEDULE_DATE = '%3'")
            .arg(selectList(part, false, [](const QString& column) { return name(column); }, nullCount()), name(table),
                 Edition::scheduleDate);
    }

    QString otherDates(size_t part) const
    {
        const FeeSchedule::ScheduleTable& schedule = *m_parts[part].schedule;
        const QStringList keys = keyColumns(schedule);
        // An empty answer becomes NULL in selectList(), so these rows carry their keys alone. The
        // prefix is needed because the grouping joined below has a SCHEDULE_DATE too.
        const auto own = [&keys](const QString& column) {
            return keys.contains(column) ? QStringLiteral("t.") + name(column) : QString();
        };
        // The two cases differ on a NULL flag: = 'T' passes over it, while IS DISTINCT FROM 'F'
        // takes the row in as not inactive.
        if (m_others == OtherDates::Active) {
            return QStringLiteral("SELECT %1 FROM %2 t WHERE t.%3 = 'T' AND t.SCHEDULE_DATE <> '%4'")
                .arg(selectList(part, true, own, nullCount()), name(schedule.name),
                     FeeSchedule::activeColumn, Edition::scheduleDate);
        }
        // With each row the count of its date's rows, from one grouping of the table.
        return QStringLiteral("SELECT %1 FROM %2 t JOIN (SELECT SCHEDULE_DATE, COUNT(*) AS N FROM %2 "
                              "WHERE SCHEDULE_DATE <> '%3' GROUP BY SCHEDULE_DATE) d ON d.SCHEDULE_DATE = t.SCHEDULE_DATE "
                              "WHERE t.%4 IS DISTINCT FROM 'F'")
            .arg(selectList(part, true, own, QStringLiteral("CAST(d.N AS INTEGER)")), name(schedule.name),
                 Edition::scheduleDate, FeeSchedule::activeColumn);
    }

    // A reference, so the parts must outlive this object.
    const std::vector<TablePart>& m_parts;
    OtherDates m_others;
};
} // namespace

std::vector<FeeTableRead> readFeeTables(FbQuery& query, const FeeTablesShape& shape, OtherDates others)
{
    std::vector<FeeTableRead> tables;
    std::vector<TablePart> parts;
    // Which entry of `tables` each part fills, as a table without its keys gets no part: if the
    // second of three lacks one, parts 0 and 1 belong to tables 0 and 2.
    std::vector<size_t> tableOfPart;
    int position = 1; // after the kind
    for (const FeeSchedule::ScheduleTable& schedule : FeeSchedule::scheduleTables()) {
        // Added even for a table that cannot be read, so that the result stays in step with
        // scheduleTables(), by whose index feeTablesBefore() pairs them.
        tables.push_back({schedule.name, false, {}, {}});
        const QStringList columns = readColumns(shape, schedule);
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
    // Without a part there would be no SELECT to run.
    if (parts.empty())
        return tables;
    query.SQL = UnionQuery(parts, others).text();
    query.KeepRows = true;
    query.Open();
    const std::vector<FbFieldType>& types = query.fieldTypes();
    for (size_t part = 0; part < parts.size(); ++part) {
        const TablePart& table = parts[part];
        FeeTableRead& read = tables[tableOfPart[part]];
        const auto typesOf = [&](int first, int count) {
            return std::vector<FbFieldType>(types.begin() + first, types.begin() + first + count);
        };
        read.scheduleDateRows = {table.columns, typesOf(table.first, int(table.columns.size())), {}};
        // Holds the part's full width and the count for now, so that only() can pick the keys by
        // name below.
        WholeRows all{table.columns, read.scheduleDateRows.types, {}};
        all.columns << countColumn;
        all.types.push_back(types.back());
        std::vector<std::vector<QVariant>> otherRows;
        for (const std::vector<QVariant>& row : query.rows()) {
            const int kind = row[0].toInt();
            if (kind / 2 != int(part))
                continue;
            std::vector<QVariant> values(row.begin() + table.first, row.begin() + table.first + table.columns.size());
            if (kind % 2 == 0) {
                read.scheduleDateRows.rows.push_back(std::move(values));
            } else {
                // The count is the last value of the query's row, and goes last here to match the
                // name and type added above.
                values.push_back(row.back());
                all.rows.push_back(std::move(values));
            }
        }
        QStringList otherColumns = keyColumns(*table.schedule);
        otherColumns << countColumn;
        read.otherDates = all.only(otherColumns);
    }
    return tables;
}
