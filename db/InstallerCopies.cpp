#include "InstallerCopies.h"
#include "OthersWait.h"

#include "firebird/FbConnection.h"
#include "firebird/SqlLiterals.h"
#include "platform/Failure.h"

#include <QDeadlineTimer>
#include <QThread>
#include <iberror.h>

using SqlLiterals::quoted;

namespace {
QString setMark(const QString& value)
{
    return QStringLiteral("RDB$SET_CONTEXT('USER_SESSION', %1, %2)").arg(quoted(InstallMark::name), value);
}

// One round trip: mark this attachment as claiming, count the other marks, and
// when there are none, go on as the installing copy at once. Marking comes
// before looking, so of two copies claiming together at least one sees the other.
// It declares no type that a dialect 1 database refuses (BIGINT); its one row
// comes back with the execution, as a singleton select's does.
QString claimStatement()
{
    return QStringLiteral(
               "EXECUTE BLOCK RETURNS (INSTALLING INTEGER, OLDER_CLAIMING INTEGER, NEWER_CLAIMING INTEGER) "
               "AS "
               "DECLARE MARKED INTEGER; "
               "BEGIN "
               "MARKED = %1; "
               "SELECT COUNT(CASE WHEN MON$VARIABLE_VALUE = %3 THEN 1 END), "
               "COUNT(CASE WHEN MON$VARIABLE_VALUE = %4 AND MON$ATTACHMENT_ID < CURRENT_CONNECTION THEN 1 END), "
               "COUNT(CASE WHEN MON$VARIABLE_VALUE = %4 AND MON$ATTACHMENT_ID > CURRENT_CONNECTION THEN 1 END) "
               "FROM MON$CONTEXT_VARIABLES "
               "WHERE MON$VARIABLE_NAME = %5 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
               "INTO INSTALLING, OLDER_CLAIMING, NEWER_CLAIMING; "
               "IF (INSTALLING + OLDER_CLAIMING + NEWER_CLAIMING = 0) THEN MARKED = %2; "
               "SUSPEND; "
               "END")
        .arg(setMark(quoted(InstallMark::claiming)), setMark(quoted(InstallMark::installing)),
             quoted(InstallMark::installing), quoted(InstallMark::claiming), quoted(InstallMark::name));
}

// The copy that holds the database: the installing one, else the oldest claiming.
CopyPlace holderOfTheClaim(FbConnection& connection)
{
    const std::vector<CopyPlace> holder = attachmentPlaces(
        connection, QStringLiteral("MON$ATTACHMENT_ID = (SELECT FIRST 1 MON$ATTACHMENT_ID FROM MON$CONTEXT_VARIABLES "
                                   "WHERE MON$VARIABLE_NAME = %1 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                   "ORDER BY IIF(MON$VARIABLE_VALUE = %2, 0, 1), MON$ATTACHMENT_ID)")
                        .arg(quoted(InstallMark::name), quoted(InstallMark::installing)));
    return holder.empty() ? CopyPlace() : holder.front();
}

// Firebird 3 fails every read of its monitoring tables, "string right
// truncation", while any attachment's program path is longer than they hold.
bool monitoringUnreadable(const Failure& failure)
{
    return failure.errorCode() == isc_arith_except;
}

// How long a copy waits for a newer one claiming at the same time to decide. A
// newer copy that runs decides in the statement that marks it or gives way in
// the next: a round trip or two, milliseconds on a practice's network and well
// under a second over a slow link or to a busy server. One still undecided
// after five seconds is hung, its program frozen and its attachment open, and
// no wait helps with that: the refusal names where it runs, so that the
// practice can close it. A slow copy taken for hung gives way to this one's
// claim or goes on alone, so a mistake costs one more click, never two installs.
// The wait (othersWaitSeconds()) bounds the claim's round trips: one per pause at most.
constexpr unsigned long newerClaimPauseMs = 100;
} // namespace

// Of copies claiming together the older attachment (the lower id) goes on. A
// newer one that saw nothing has gone ahead, which this one cannot tell from
// one that has yet to see it: so it waits until the newer one has decided.
bool InstallMark::claim()
{
    const QDeadlineTimer newerClaimWait(othersWaitSeconds() * 1000);
    FbTransaction& transaction = m_connection.transaction();
    for (;;) {
        std::vector<std::optional<qint64>> counts; // installing, older claiming, newer claiming
        try {
            transaction.autoCommitted([&] { counts = m_connection.executeForRow(transaction, claimStatement(), 3); });
        } catch (const Failure& failure) {
            if (!monitoringUnreadable(failure))
                throw;
            m_connection.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE MARKED INTEGER; BEGIN MARKED = %1; END")
                                     .arg(setMark(quoted(installing))));
            m_marked = true;
            return true;
        }
        m_marked = true;
        const auto some = [](const std::optional<qint64>& count) { return count.value_or(0) > 0; };
        const bool newerUndecided = some(counts[2]);
        if (some(counts[0]) || some(counts[1]) || (newerUndecided && newerClaimWait.hasExpired())) {
            m_otherCopy = holderOfTheClaim(m_connection);
            clear();
            return false;
        }
        if (!newerUndecided)
            return true;
        QThread::msleep(newerClaimPauseMs);
        // The server's monitoring snapshot lasts as long as the transaction that took it.
        transaction.renew();
    }
}

void InstallMark::clear() noexcept
{
    if (!m_marked || !m_connection.connected())
        return;
    try {
        m_connection.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE CLEARED INTEGER; BEGIN CLEARED = %1; END")
                                 .arg(setMark(QStringLiteral("NULL"))));
        m_marked = false;
    } catch (...) {
        // A connection that cannot take the statement any more ends soon, and the mark with it.
    }
}
