#pragma once

#include <QString>

class FbConnection;
class FbQuery;

// What the install needs of the practice database beyond the script itself.
namespace PracticeDatabase {
inline const QString probeStatement = QStringLiteral("SELECT FIRST 1 * FROM ITEMS");
inline const QString nonFollowUpColumn = QStringLiteral("NON_FOLLOW_UP_ITEM");
// BOOLEANN is the practice database's own domain for its 'T'/'F' flag columns.
inline const QString upgradeStatement = QStringLiteral("ALTER TABLE ITEMS ADD NON_FOLLOW_UP_ITEM BOOLEANN NOT NULL");

// Probes ITEMS with the query and adds NON_FOLLOW_UP_ITEM only when it is missing.
// Returns true when the column was added.
bool ensureNonFollowUpColumn(FbConnection& connection, FbQuery& query);
} // namespace PracticeDatabase
