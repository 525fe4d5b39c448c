#include "InstallerCopies.h"

#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

namespace {
QString quoted(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString setMark(const QString& value)
{
    return QStringLiteral("RDB$SET_CONTEXT('USER_SESSION', %1, %2)").arg(quoted(InstallMark::name), value);
}

// One round trip: mark this attachment as claiming, count the other marks, and
// when there are none, go on as the installing copy at once. Marking comes
// before looking, so of two copies claiming together at least one sees the other.
// When there are others, the same statement says where the one that holds the
// database runs: the installing copy, else the oldest claiming. The client's
// host name and user on its computer came with Firebird 3, so the block reads
// them through a statement it puts together only where the engine has them.
QString claimStatement()
{
    const QString text = QStringLiteral("VARCHAR(255) CHARACTER SET UTF8");
    return QStringLiteral(
               "EXECUTE BLOCK RETURNS (INSTALLING INTEGER, OLDER_CLAIMING INTEGER, NEWER_CLAIMING INTEGER, "
               "OTHER_USER %6, OTHER_ADDRESS %6, OTHER_PROCESS %6, OTHER_PID INTEGER, OTHER_HOST %6, OTHER_OS_USER %6) "
               "AS "
               "DECLARE MARKED INTEGER; "
               "DECLARE OTHER BIGINT; "
               "DECLARE HOST_COLUMNS VARCHAR(100); "
               "BEGIN "
               "MARKED = %1; "
               "SELECT COUNT(CASE WHEN MON$VARIABLE_VALUE = %3 THEN 1 END), "
               "COUNT(CASE WHEN MON$VARIABLE_VALUE = %4 AND MON$ATTACHMENT_ID < CURRENT_CONNECTION THEN 1 END), "
               "COUNT(CASE WHEN MON$VARIABLE_VALUE = %4 AND MON$ATTACHMENT_ID > CURRENT_CONNECTION THEN 1 END) "
               "FROM MON$CONTEXT_VARIABLES "
               "WHERE MON$VARIABLE_NAME = %5 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
               "INTO INSTALLING, OLDER_CLAIMING, NEWER_CLAIMING; "
               "IF (INSTALLING + OLDER_CLAIMING + NEWER_CLAIMING = 0) THEN MARKED = %2; "
               "ELSE BEGIN "
               "SELECT FIRST 1 MON$ATTACHMENT_ID FROM MON$CONTEXT_VARIABLES "
               "WHERE MON$VARIABLE_NAME = %5 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
               "ORDER BY IIF(MON$VARIABLE_VALUE = %3, 0, 1), MON$ATTACHMENT_ID "
               "INTO OTHER; "
               "HOST_COLUMNS = 'CAST(NULL AS VARCHAR(1)), CAST(NULL AS VARCHAR(1))'; "
               "IF (EXISTS (SELECT * FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'MON$ATTACHMENTS' "
               "AND RDB$FIELD_NAME = 'MON$REMOTE_HOST')) THEN HOST_COLUMNS = 'MON$REMOTE_HOST, MON$REMOTE_OS_USER'; "
               "EXECUTE STATEMENT 'SELECT TRIM(MON$USER), MON$REMOTE_ADDRESS, MON$REMOTE_PROCESS, MON$REMOTE_PID, ' "
               "|| HOST_COLUMNS || ' FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ' || OTHER "
               "INTO OTHER_USER, OTHER_ADDRESS, OTHER_PROCESS, OTHER_PID, OTHER_HOST, OTHER_OS_USER; "
               "OTHER_PID = COALESCE(OTHER_PID, 0); "
               "END "
               "SUSPEND; "
               "END")
        .arg(setMark(quoted(InstallMark::claiming)), setMark(quoted(InstallMark::installing)),
             quoted(InstallMark::installing), quoted(InstallMark::claiming), quoted(InstallMark::name), text);
}

CopyPlace otherCopyIn(const FbQuery& claim)
{
    const auto text = [&claim](const char* field) {
        return claim.textField(QString::fromLatin1(field)).value_or(QString());
    };
    // From Firebird 3 on the address ends in the client's port, which changes with every connection.
    static const QRegularExpression port(QStringLiteral("/[0-9]+$"));
    CopyPlace place;
    place.computer = text("OTHER_HOST");
    place.address = text("OTHER_ADDRESS").remove(port);
    place.program = text("OTHER_PROCESS");
    place.processId = claim.integerField(QStringLiteral("OTHER_PID"));
    place.osUser = text("OTHER_OS_USER");
    place.databaseUser = text("OTHER_USER");
    return place;
}

// How long a copy waits for a newer one claiming at the same time to decide. A
// newer copy that runs decides in the statement that marks it or gives way in
// the next: a round trip or two, milliseconds on a practice's network and well
// under a second over a slow link or to a busy server. One still undecided
// after five seconds is hung, its program frozen and its attachment open, and
// no wait helps with that: the refusal names where it runs, so that the
// practice can close it. A slow copy taken for hung gives way to this one's
// claim or goes on alone, so a mistake costs one more click, never two installs.
// The wait bounds the claim's round trips: one per pause at most.
constexpr int newerClaimWaitMs = 5000;
constexpr unsigned long newerClaimPauseMs = 100;
} // namespace

// Of copies claiming together the older attachment (the lower id) goes on. A
// newer one that saw nothing has gone ahead, which this one cannot tell from
// one that has yet to see it: so it waits until the newer one has decided.
bool InstallMark::claim()
{
    FbQuery query(m_connection);
    query.SQL = claimStatement();
    const QDeadlineTimer newerClaimWait(newerClaimWaitMs);
    for (;;) {
        query.Open();
        m_marked = true;
        const bool newerUndecided = query.integerField(QStringLiteral("NEWER_CLAIMING")) > 0;
        if (query.integerField(QStringLiteral("INSTALLING")) > 0
            || query.integerField(QStringLiteral("OLDER_CLAIMING")) > 0 || (newerUndecided && newerClaimWait.hasExpired())) {
            m_otherCopy = otherCopyIn(query);
            clear();
            return false;
        }
        if (!newerUndecided)
            return true;
        QThread::msleep(newerClaimPauseMs);
        // The server's monitoring snapshot lasts as long as the transaction that took it.
        m_connection.transaction().renew();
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
