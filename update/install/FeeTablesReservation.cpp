#include "update/install/FeeTablesReservation.h"

#include "db/OthersWait.h"
#include "firebird/FbConnection.h"
#include "platform/Failure.h"
#include "update/install/FeeTableHolders.h"
#include "update/schedule/FeeScheduleScript.h"
#include "update/texts/ScreenTexts.h"

#include <iberror.h>

namespace {
// Saving a row in a practice program holds the table for the moment it takes
// to write and commit it: well under a second on a practice's network, a
// second or two on a busy server. Five seconds let such an edit end before
// the install gives up, and keep a refusal from feeling like a hang; a
// transaction still open after them is one that stays open (a program that
// keeps it all day), which no longer wait would end (othersWaitSeconds()).

QString holders(FbConnection& connection)
{
    try {
        return feeTableHolders(openTransactions(connection, FeeSchedule::scheduleTableNames()));
    } catch (const Failure& failure) {
        return ScreenTexts::holdersUnreadable(failure.message());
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
        throw Failure(ScreenTexts::feeTablesHeld(holders(connection), failure.message()), failure.errorCode(),
                      failure.sqlCode());
    }
}
