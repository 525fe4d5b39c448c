#pragma once

#include <QString>

class FbConnection;
class FbQuery;

// What the install needs of the practice database beyond the script itself.
namespace PracticeDatabase {
inline const QString upgradedTable = QStringLiteral("ITEMS");
inline const QString probeStatement = QStringLiteral("SELECT FIRST 1 * FROM ") + upgradedTable;
inline const QString nonFollowUpColumn = QStringLiteral("NON_FOLLOW_UP_ITEM");
// BOOLEANN is the practice database's own domain for its 'T'/'F' flag columns.
inline const QString upgradeStatement =
    QStringLiteral("ALTER TABLE %1 ADD %2 BOOLEANN NOT NULL").arg(upgradedTable, nonFollowUpColumn);

// Probes ITEMS with the query, prepared without running it (its columns are
// known then), and adds NON_FOLLOW_UP_ITEM only when it is missing.
// Returns true when the column was added.
bool ensureNonFollowUpColumn(FbConnection& connection, FbQuery& query);
} // namespace PracticeDatabase
