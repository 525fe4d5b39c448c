/*
 * Turns the constant tables of the fee schedule into SQL script text, one statement per line. Row
 * values become SQL literals first; scheduleTables() pairs them with their column names, and
 * section() puts a DELETE and an UPDATE ahead of one INSERT per row. Columns and values are
 * matched by position alone, so a column list and its row builder must change together.
 */
#include "FeeScheduleScript.h"

#include "FeeScheduleData.h"
#include "platform/SystemTextFile.h"
#include "platform/TextIndex.h"

namespace FeeSchedule {
namespace {
QString text(const char* value)
{
    // Inner quotes are doubled before the outer ones are added, so child's becomes 'child''s' and
    // stays one SQL literal.
    return u'\'' + QString::fromLatin1(value).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString number(const char* value)
{
    // The digits go in unquoted and just as the data spells them, with no rounding through a
    // floating-point type; a null pointer gives the bare word Null.
    return value ? QString::fromLatin1(value) : QStringLiteral("Null");
}

QString date()
{
    return QString::fromLatin1(scheduleDate.data(), TextIndex(scheduleDate.size()));
}

QString flag(bool on)
{
    return on ? QStringLiteral("'T'") : QStringLiteral("'F'");
}

// A table's insert statement; its rows share the values ahead of and behind
// their own, so that part is put together once per table.
class InsertInto {
public:
    explicit InsertInto(const ScheduleTable& table)
        : m_head(QStringLiteral("INSERT INTO %1 (%2) VALUES ('%3', ")
                     .arg(table.name, table.columns.join(QStringLiteral(", ")), date()))
    {
    }

    QString operator()(const QStringList& values) const
    {
        // The tail supplies IS_ACTIVE and TAG, as the head supplies SCHEDULE_DATE, so `values`
        // holds only the table's own columns. For TIERS that makes 1 + 4 + 2 values for its seven
        // columns.
        return m_head + values.join(QStringLiteral(", ")) + QStringLiteral(", 'T', Null);");
    }

private:
    QString m_head;
};

QStringList sectionHead(const QString& table)
{
    // Deleting the schedule date's rows first lets the script run again without doubling them. The
    // UPDATE has no WHERE, so it must stand ahead of the inserts or it would switch off the new
    // rows too.
    return {QStringLiteral("DELETE FROM %1 WHERE SCHEDULE_DATE = '%2';").arg(table, date()),
            QStringLiteral("UPDATE %1 SET IS_ACTIVE = 'F';").arg(table)};
}

QStringList withSharedColumns(const QStringList& own)
{
    return QStringList{QStringLiteral("SCHEDULE_DATE")} << own << QStringLiteral("IS_ACTIVE") << QStringLiteral("TAG");
}

QStringList itemColumns()
{
    QStringList columns{QStringLiteral("ITEM"), QStringLiteral("DESCRIPTION"), QStringLiteral("ITEM_AMOUNT"),
                        QStringLiteral("ITEM_TAXABLE_AMOUNT"), QStringLiteral("ITEM_TAX"), QStringLiteral("ITEM_TOTAL"),
                        QStringLiteral("TAX_RATE")};
    for (std::string_view column : itemFlagColumns)
        columns << QString::fromLatin1(column.data(), TextIndex(column.size()));
    return withSharedColumns(columns);
}

std::vector<QStringList> itemRows()
{
    std::vector<QStringList> rows;
    for (const ItemRow& row : items) {
        QStringList values{text(row.item), text(row.description), number(row.amount), number(row.taxableAmount),
                           number(row.tax), number(row.total), number(row.taxRate)};
        // Bit n of flags belongs to itemFlagColumns[n], the order in which itemColumns() appends
        // them. Flags of 5 (binary 101) give 'T', 'F', 'T' and then 'F' for the rest.
        for (size_t bit = 0; bit < itemFlagColumns.size(); ++bit)
            values << flag(row.flags & (1u << bit));
        rows.push_back(values);
    }
    return rows;
}

std::vector<QStringList> tierRows()
{
    std::vector<QStringList> rows;
    for (const TierRow& row : tiers)
        rows.push_back({text(row.tier), text(row.description), number(row.amount), number(row.tax)});
    return rows;
}

std::vector<QStringList> feeRows()
{
    std::vector<QStringList> rows;
    for (const FeeRow& row : fees)
        rows.push_back({text(row.fee), text(row.description), number(row.amount), number(row.taxableAmount),
                        number(row.tax), number(row.total)});
    return rows;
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
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<ScheduleTable, 3> tables{{
        {QStringLiteral("ITEMS"), itemColumns(), itemRows()},
        {QStringLiteral("TIERS"),
         withSharedColumns({QStringLiteral("TIER"), QStringLiteral("DESCRIPTION"), QStringLiteral("TIER_AMOUNT"),
                            QStringLiteral("TIER_TAX")}),
         tierRows()},
        {QStringLiteral("HSP_FEES"),
         withSharedColumns({QStringLiteral("FEE"), QStringLiteral("DESCRIPTION"), QStringLiteral("FEE_AMOUNT"),
                            QStringLiteral("FEE_TAXABLE_AMOUNT"), QStringLiteral("FEE_TAX"),
                            QStringLiteral("FEE_TOTAL")}),
         feeRows()},
    }};
    return tables;
}

QStringList scheduleTableNames()
{
    QStringList names;
    for (const ScheduleTable& table : scheduleTables())
        names << table.name;
    return names;
}

QStringList scriptLines()
{
    QStringList lines{
        QStringLiteral("/*"),
        QString(),
        QStringLiteral("  DISCLAIMER: This fee schedule update script reflects the schedule AS PUBLISHED BY THE "
                       "HEARING SERVICES PROGRAM."),
        QString(),
        QStringLiteral("  As of 1 July 2025 the NS device category has been reinstated and the C3 device category "
                       "reverts to custom devices only."),
        QString(),
        QStringLiteral("  Quenby, 16 June 2026"),
        QString(),
        QStringLiteral("*/"),
        QString(),
    };
    // Ten opening lines, 64 statements (three DELETEs, three UPDATEs, 58 INSERTs) and two blank
    // separators give the 76 lines. Adding a row to the data changes that total and
    // statementCount.
    const auto& [itemsTable, tiersTable, feesTable] = scheduleTables();
    lines << section(itemsTable) << QString() << section(tiersTable) << QString() << section(feesTable);
    return lines;
}

void writeScriptCopy(const QString& sqlDir, const QString& scriptText)
{
    // The two are simply joined, so sqlDir has to end with its separator.
    writeSystemTextFile(sqlDir + scriptCopyFileName, scriptText);
}
} // namespace FeeSchedule
