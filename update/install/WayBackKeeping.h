#pragma once

#include "update/install/InstallOutcome.h"
#include "update/wayback/KeptRows.h"

#include <QString>
#include <optional>

class FbConnection;
class FbQuery;

// The install's part of the way back: what its statements replace kept in the
// database before they run, what they left kept before the commit, and the
// file that puts it back written beside the script copy. A lost connection is
// thrown; any other failure is told, and the install may go on without it.

// What keepBefore kept under a new install, or why it could not.
struct KeptBefore {
    std::optional<KeptRows::Install> install;
    QString failure;
};
// Makes the program's tables fit the fee tables first (committed on their own,
// as the column is, and `shape` read again), then keeps what the statements
// will replace, in the running transaction.
KeptBefore keepBefore(FbConnection& connection, FbQuery& shapeRead, FeeTablesShape& shape);
// Keeps what the statements left and writes the file into sqlDir.
Outcome::WayBack keepWayBack(FbConnection& connection, const FeeTablesShape& shape, const KeptBefore& kept,
                             const QString& sqlDir);
// Whether the install must not be committed without the way back: where it
// replaces rows of the practice's, or where what it replaces could not be kept
// at all and the schedule date had rows (or they could not be counted). One
// that replaces none goes on without it.
bool needsTheWayBack(const Outcome::WayBackMissing& missing, const std::optional<int>& scheduleDateRows);
// Removes the file of an install that was not committed: nothing to go back from.
void dropWayBack(const Outcome::WayBack& wayBack);
