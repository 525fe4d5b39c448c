#include "InstallerCopies.h"

#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"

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
QString claimStatement()
{
    return QStringLiteral(
               "EXECUTE BLOCK RETURNS (INSTALLING INTEGER, OLDER_CLAIMING INTEGER, NEWER_CLAIMING INTEGER) AS "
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

// How long a copy waits for a newer one that claims at the same time to decide:
// it yields at once when it sees this one, so a wait this long means it hangs.
constexpr int newerClaimChecks = 50;
constexpr unsigned long newerClaimPauseMs = 100;
} // namespace

// Of copies claiming together the older attachment (the lower id) goes on. A
// newer one that saw nothing has gone ahead, which this one cannot tell from
// one that has yet to see it: so it waits until the newer one has decided.
bool InstallMark::claim()
{
    FbQuery query(m_connection);
    query.SQL = claimStatement();
    for (int check = 1;; ++check) {
        query.Open();
        m_marked = true;
        if (query.integerField(QStringLiteral("INSTALLING")) > 0
            || query.integerField(QStringLiteral("OLDER_CLAIMING")) > 0 || check == newerClaimChecks) {
            clear();
            return false;
        }
        if (query.integerField(QStringLiteral("NEWER_CLAIMING")) == 0)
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
