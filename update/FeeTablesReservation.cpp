#include "FeeTablesReservation.h"

#include "FeeScheduleScript.h"
#include "InstallTexts.h"
#include "db/AttachmentPlaces.h"
#include "db/OthersWait.h"
#include "firebird/FbConnection.h"
#include "platform/Failure.h"

#include <iberror.h>

namespace {
// Saving a row in a practice program holds the table for the moment it takes
// to write and commit it: well under a second on a practice's network, a
// second or two on a busy server. Five seconds let such an edit end before
// the install gives up, and keep a refusal from feeling like a hang; a
// transaction still open after them is one that stays open (a program that
// keeps it all day), which no longer wait would end (othersWaitSeconds()).

// Other attachments with an open transaction (every one the server lists, idle
// or running a statement) that can hold a table: one that may have written, or
// one of table stability, which holds what it read. A read-only transaction of
// another isolation holds nothing.
const QString holdingAttachments = QStringLiteral(
    "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$ATTACHMENT_ID IN (SELECT MON$ATTACHMENT_ID FROM "
    "MON$TRANSACTIONS WHERE MON$READ_ONLY = 0 OR MON$ISOLATION_MODE = 0)");

QString holders(FbConnection& connection)
{
    try {
        QStringList places;
        for (const CopyPlace& place : attachmentPlaces(connection, holdingAttachments))
            places << InstallTexts::whereItRuns(place);
        return places.isEmpty() ? InstallTexts::holdersNotFound() : InstallTexts::holdersAt(places);
    } catch (const Failure& failure) {
        return InstallTexts::holdersUnreadable(failure.message());
    }
}

bool heldElsewhere(const Failure& failure)
{
    const int code = failure.errorCode();
    return code == isc_lock_conflict || code == isc_lock_timeout || code == isc_deadlock;
}
} // namespace

void reserveFeeTables(FbConnection& connection)
{
    try {
        connection.transaction().startReserving(FeeSchedule::scheduleTableNames(), othersWaitSeconds());
    } catch (const Failure& failure) {
        if (!heldElsewhere(failure))
            throw;
        throw Failure(InstallTexts::feeTablesHeld(holders(connection), failure.message()), failure.errorCode(),
                      failure.sqlCode());
    }
}
