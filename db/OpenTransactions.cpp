/*
 * Asks the monitoring tables which transactions of other attachments could stand in the way of a
 * table reservation, and folds the answer into one entry per transaction. The server's abilities
 * are probed first, as they decide both the place columns and which of two queries finds the
 * changes. Both queries deliver a CHANGED column in the same position, so one loop reads either.
 */
#include "OpenTransactions.h"

#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"

namespace {
// Statistics per table came with Firebird 3; 2.5 keeps them per transaction only.
bool keepsTableStatistics(FbConnection& connection)
{
    FbQuery tables(connection);
    tables.SQL = QStringLiteral("SELECT COUNT(*) AS TABLE_STATS FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MON$TABLE_STATS'");
    tables.Open();
    return tables.integerField(QStringLiteral("TABLE_STATS")) > 0;
}

// Both queries below must give MON$RECORD_STATS the alias r for this condition to fit.
const QString rowChanges = QStringLiteral("r.MON$RECORD_INSERTS + r.MON$RECORD_UPDATES + r.MON$RECORD_DELETES > 0");

// One row per transaction and table it changed among `tables`, or one with a
// null table when it changed none of them.
QString changedTablesQuery(const QString& tableList)
{
    // The table and change tests stand in the LEFT JOIN's ON clause, not in WHERE: there they
    // would drop a transaction that changed none of the tables, though it may still hold what it
    // read.
    return QStringLiteral("s.MON$TABLE_NAME AS CHANGED FROM MON$TRANSACTIONS t "
                          "JOIN MON$ATTACHMENTS a ON a.MON$ATTACHMENT_ID = t.MON$ATTACHMENT_ID "
                          "LEFT JOIN MON$TABLE_STATS s ON s.MON$STAT_ID = t.MON$STAT_ID AND s.MON$TABLE_NAME IN (%1) "
                          "AND EXISTS (SELECT 1 FROM MON$RECORD_STATS r WHERE r.MON$STAT_ID = s.MON$RECORD_STAT_ID AND %2)")
        .arg(tableList, rowChanges);
}

// One row per transaction, telling whether it changed any row.
QString changedRowsQuery()
{
    // The word 'rows' only has to be non-empty; without an ELSE the CASE gives null for a
    // transaction that changed nothing.
    return QStringLiteral("CASE WHEN %1 THEN 'rows' END AS CHANGED FROM MON$TRANSACTIONS t "
                          "JOIN MON$ATTACHMENTS a ON a.MON$ATTACHMENT_ID = t.MON$ATTACHMENT_ID "
                          "JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = t.MON$STAT_ID")
        .arg(rowChanges);
}
} // namespace

std::vector<OpenTransaction> openTransactions(FbConnection& connection, const QStringList& tables)
{
    const QStringList columns = placeColumns(connection);
    const bool tablesKnown = keepsTableStatistics(connection);
    // Names are quoted without escaping, so they must hold no apostrophe. Where statistics per
    // table exist the list needs at least one name, as an empty IN () is not valid SQL.
    QStringList quoted;
    for (const QString& table : tables)
        quoted << u'\'' + table + u'\'';
    FbQuery query(connection);
    // The ordering puts all rows of one transaction next to each other, which the grouping below
    // relies on.
    query.SQL = QStringLiteral("SELECT %1, t.MON$TRANSACTION_ID AS TRANSACTION_ID, t.MON$ISOLATION_MODE AS ISOLATION, %2 "
                               "WHERE t.MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                               "AND (t.MON$READ_ONLY = 0 OR t.MON$ISOLATION_MODE = 0) "
                               "ORDER BY t.MON$ATTACHMENT_ID, t.MON$TRANSACTION_ID")
                    .arg(columns.join(QStringLiteral(", ")),
                         tablesKnown ? changedTablesQuery(quoted.join(QStringLiteral(", ")))
                                                          : changedRowsQuery());
    query.KeepRows = true;
    // With six place columns these are 6, 7 and 8; with the four of an older server, 4, 5 and 6.
    query.Open();
    // The columns after the place's, in the order selected.
    const size_t transactionId = size_t(columns.size()), isolation = transactionId + 1, changedColumn = transactionId + 2;
    std::vector<OpenTransaction> transactions;
    qint64 lastId = -1;
    for (const std::vector<QVariant>& row : query.rows()) {
        const qint64 id = row[transactionId].toLongLong();
        // Rows (7, ITEMS), (7, FEES), (9, null) make two entries: 7 with two changed tables, 9
        // with none.
        if (id != lastId) {
            OpenTransaction transaction;
            transaction.place = placeOf(columns, row);
            transaction.tableStability = row[isolation].toLongLong() == 0;
            transaction.tablesKnown = tablesKnown;
            transactions.push_back(transaction);
            lastId = id;
        }
        // System names can come padded with blanks; a null turns into an empty string and is
        // skipped.
        const QString changed = row[changedColumn].toString().trimmed();
        if (changed.isEmpty())
            continue;
        transactions.back().changedRows = true;
        if (transactions.back().tablesKnown)
            transactions.back().changedTables << changed;
    }
    return transactions;
}
