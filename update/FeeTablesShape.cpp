/*
 * Learns from Firebird's system tables, in one query, which columns the fee tables have, which of
 * them can be written, and whether a trigger other than the system's is active on them. A table
 * the database lacks simply has no entry in the result.
 */
#include "FeeTablesShape.h"

#include "FeeScheduleScript.h"
#include "firebird/FbQuery.h"

FeeTablesShape readFeeTablesShape(FbQuery& query)
{
    // The columns, then one row per active trigger of the practice's (with no column).
    const QString tables = QStringLiteral("('%1')").arg(FeeSchedule::scheduleTableNames().join(QStringLiteral("', '")));
    // Ordering by table and field position puts each table's columns in their own order, which the
    // lists below keep as they are filled.
    query.SQL = QStringLiteral("SELECT r.RDB$RELATION_NAME, r.RDB$FIELD_NAME, IIF(f.RDB$COMPUTED_BLR IS NULL, 1, 0), "
                               "r.RDB$FIELD_POSITION "
                               "FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                               "WHERE r.RDB$RELATION_NAME IN %1 "
                               "UNION ALL "
                               "SELECT t.RDB$RELATION_NAME, NULL, NULL, NULL FROM RDB$TRIGGERS t "
                               "WHERE t.RDB$RELATION_NAME IN %1 AND COALESCE(t.RDB$SYSTEM_FLAG, 0) = 0 "
                               "AND COALESCE(t.RDB$TRIGGER_INACTIVE, 0) = 0 "
                               "ORDER BY 1, 4")
                    .arg(tables);
    query.KeepRows = true;
    query.Open();
    FeeTablesShape shape;
    for (const std::vector<QVariant>& row : query.rows()) {
        // Only the trigger branch gives NULL for the column's name, so this must be tested before
        // the row is taken for a column.
        if (row[1].isNull()) {
            shape.practiceTriggers = true;
            continue;
        }
        const QString table = row[0].toString();
        shape.columns[table] << row[1].toString();
        if (row[2].toInt() == 1)
            shape.stored[table] << row[1].toString();
    }
    return shape;
}
