/*
 * Runs the database code against real Firebird engines, from the connection and its queries up to
 * a whole install. The tests of the Firebird suite get an engine as parameter and build a practice
 * database on it; a few others need no database and check message texts. Results are read back as
 * text in dump() form or counted through a second connection, which shows what is committed and
 * not just sent. Where rows are read through the database helper after a connection was opened
 * here, that connection is closed first, as the embedded engine admits one process at a time.
 */
#include "Edition.h"
#include "FailureOf.h"
#include "HostPath.h"
#include "HostProcess.h"
#include "OutcomeOf.h"
#include "PracticeDb.h"
#include "ScheduleRowsOf.h"
#include "db/ConnectionSettings.h"
#include "db/InstallerCopies.h"
#include "db/PracticeDatabase.h"
#include "firebird/FbQuery.h"
#include "platform/Failure.h"
#include "update/schedule/FeeScheduleData.h"
#include "update/install/ErrorLog.h"
#include "update/install/FeeScheduleInstall.h"
#include "update/schedule/FeeScheduleScript.h"
#include "update/texts/ScreenTexts.h"

#include <QThread>
#include <iberror.h>
#include <thread>

namespace {
using namespace FeeSchedule;

// A script literal as dump() shows it: text unquoted, decimals at the column's scale.
QString dumped(std::string_view value, ValueKind kind)
{
    const QString literal = latin1(value);
    // Null stands without quotes, so it must be caught before the branch that strips the first and
    // last character.
    if (literal == QStringLiteral("Null"))
        return literal;
    // Text and dates are quoted in the script: the outer quotes go and doubled ones become single,
    // so 'it''s' turns into it's.
    if (kind != ValueKind::Amount && kind != ValueKind::Rate)
        return literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    const int scale = kind == ValueKind::Amount ? 2 : 5;
    // The point is added first so that whole numbers are padded the same way. An amount of 12
    // becomes "12." and is filled to 2 + 1 + 2 = 5 characters, giving 12.00; a rate gets five
    // decimals.
    QString text = literal.contains(u'.') ? literal : literal + u'.';
    return text.leftJustified(text.indexOf(u'.') + 1 + scale, u'0');
}

// The rows the schedule must leave, in dump() form and order.
QStringList expectedRows(const QString& table)
{
    QStringList rows;
    const ScheduleRows& data = scheduleOf(table.toStdString());
    for (std::size_t i = 0; i < data.rowCount(); ++i) {
        // The date leads and the active flag and a Null close the row, as in the script's INSERT
        // statements. The schedule's data holds just the columns between them.
        QStringList columns{Edition::scheduleDate};
        for (std::size_t column = 0; column < data.columns.size(); ++column)
            columns << dumped(data.row(i)[column], data.columns[column].kind);
        rows << (columns << QStringLiteral("T") << QStringLiteral("Null")).join(u'|');
    }
    // Sorted as finished text, to match the order of dump().
    rows.sort();
    return rows;
}

const QStringList tables{QStringLiteral("ITEMS"), QStringLiteral("TIERS"), QStringLiteral("HSP_FEES")};

// Takes the events of a run and does nothing with them, for tests that look at the outcome alone.
struct Quiet : ScriptRunEvents {
    void ScriptBeforeExecute() override {}
    void ScriptAfterExecute() override {}
};

// Installs the schedule as the program does, in LOCAL mode beside its settings file; returns how it went.
std::string install(const PracticeDb& db)
{
    // Made first, since the install is built on it and must not outlive it.
    Quiet events;
    FeeScheduleInstall install(events);
    db.configure(install.Connection, install.FBDriverLink);
    db.folder().write(settingsFileName, "");
    return kindOf(install.run({db.folder().path(), db.folder().path() + ErrorLog::fileName, db.folder().path()},
                              std::nullopt));
}

// Two halves: the rows of the schedule's date must be exactly the expected ones, and no row of
// another date may be active. Older rows may stay as long as they are inactive.
void expectScheduleInstalled(const PracticeDb& db)
{
    for (const QString& table : tables) {
        EXPECT_EQ(lines(db.dump(table, QStringLiteral("SCHEDULE_DATE = '%1'").arg(Edition::scheduleDate))), lines(expectedRows(table)));
        EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IS_ACTIVE = 'T' AND "
                                          "SCHEDULE_DATE <> '%2'").arg(table, Edition::scheduleDate)),
                  0);
    }
}

using Firebird = EngineTest;

TEST_P(Firebird, ProbeKnowsTheColumnsAndTheUpgradeAddsTheMissingOne)
{
    // Run on empty tables as well, because the columns must be known from the query itself even
    // when it returns no row.
    for (const PracticeDb::Rows rows : {PracticeDb::Rows::None, PracticeDb::Rows::LastYear}) {
        const PracticeDb db(GetParam(), QString(), rows);
        DataComponents data(db);
        data.connection.setConnected(true);
        FbQuery probe(data.connection);
        probe.SQL = PracticeDatabase::probeStatement;
        probe.Open();
        EXPECT_EQ(probe.fieldNames().size(), 22);
        EXPECT_TRUE(probe.FindField(QStringLiteral("description")));
        EXPECT_FALSE(probe.FindField(QStringLiteral("NON_FOLLOW_UP_ITEM")));

        // True means the column was added, false that it was there. The probe is used again
        // without being opened here, so the upgrade must leave it showing the new column.
        EXPECT_TRUE(PracticeDatabase::ensureNonFollowUpColumn(data.connection, probe));
        EXPECT_FALSE(PracticeDatabase::ensureNonFollowUpColumn(data.connection, probe)); // already there: nothing sent
        EXPECT_TRUE(probe.FindField(QStringLiteral("non_follow_up_item")));
        data.connection.setConnected(false);
        if (rows == PracticeDb::Rows::LastYear) {
            // Rows that existed before the upgrade get F in the new column, not Null.
            EXPECT_EQ(db.rows(QStringLiteral("SELECT DISTINCT NON_FOLLOW_UP_ITEM FROM ITEMS")), QStringList({"F"}));
        }
    }
}

TEST_P(Firebird, ACompleteRunLeavesExactlyTheScheduleActiveAndASecondRunTheSame)
{
    const PracticeDb db(GetParam());
    EXPECT_EQ(install(db), "Installed");
    expectScheduleInstalled(db);
    // Last year's rows stay, inactive.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT ITEM || IS_ACTIVE FROM ITEMS WHERE SCHEDULE_DATE = '2025-07-01' ORDER BY ITEM")),
              QStringList({"600F", "630F", "700F"}));

    // Rows of all dates are kept, so the comparison at the end also covers last year's.
    QStringList first;
    for (const QString& table : tables)
        first << db.dump(table);
    EXPECT_EQ(install(db), "AlreadyInstalled");
    // An earlier row made active again by hand: the whole script runs once more.
    db.isql(QStringLiteral("UPDATE ITEMS SET IS_ACTIVE = 'T' WHERE SCHEDULE_DATE = '2025-07-01' AND ITEM = '600';\nCOMMIT;"));
    // One active row of an earlier date is enough to make the schedule count as not installed.
    // Running the script again deletes and inserts the schedule's rows, so the dumps must match
    // the first ones without duplicates.
    EXPECT_EQ(install(db), "Installed");
    QStringList second;
    for (const QString& table : tables)
        second << db.dump(table);
    EXPECT_EQ(lines(second), lines(first));
}

TEST_P(Firebird, ConnectFailuresCarryTheClientsMessageAndCodes)
{
    const PracticeDb db(GetParam());
    DataComponents data(db);
    // The embedded case goes wrong by a library path and then by a database file that do not
    // exist; the other engines refuse a wrong password.
    if (GetParam() == Engine::Embedded) {
        data.link.VendorLib = db.folder().path() + QStringLiteral("missing/libfbembed.so");
        const Failure noLibrary = failureOf([&] { data.connection.setConnected(true); });
        EXPECT_TRUE(noLibrary.message().startsWith(
            QStringLiteral("[FireDAC][Phys][FB]Cannot load the Firebird client library \"") + data.link.VendorLib + "\": "))
            << noLibrary.message().toStdString();
        // The code is 0 because no client library was loaded that could have given one.
        EXPECT_EQ(noLibrary.errorCode(), 0);
        // The same connection is tried again with the right library, so a failed load must not
        // stay with it.
        data.link.VendorLib = db.vendorLib();
        data.connection.Params().setValue(QStringLiteral("Database"), db.folder().path() + "absent.fdb");
    } else {
        data.connection.Params().setValue(QStringLiteral("Password"), QStringLiteral("wrong"));
    }
    const Failure refused = failureOf([&] { data.connection.setConnected(true); });
    EXPECT_TRUE(refused.message().startsWith(QStringLiteral("[FireDAC][Phys][FB]"))) << refused.message().toStdString();
    EXPECT_EQ(refused.errorCode(), GetParam() == Engine::Embedded ? isc_io_error : isc_login);
    EXPECT_FALSE(data.connection.connected());
}

TEST_P(Firebird, EachStatementIsCommittedAsItSucceedsWhileTheRunGoesOn)
{
    const PracticeDb db(GetParam());
    DataComponents run(db);
    DataComponents other(db);
    run.connection.setConnected(true);
    other.connection.setConnected(true);
    // Inserting a tier a second time fails, which the cases use as a statement that is valid but
    // refused for its row.
    const auto insert = [](const char* tier) {
        return QStringLiteral("INSERT INTO TIERS (SCHEDULE_DATE, TIER, DESCRIPTION, TIER_AMOUNT, TIER_TAX, IS_ACTIVE) "
                              "VALUES ('2030-01-01', '%1', 'x', 1, 0, 'T');")
            .arg(QLatin1String(tier));
    };
    const QString bad = QStringLiteral("SELECT * FROM NO_SUCH_TABLE;");
    // Counts through the other connection, which sees committed rows alone. A new query is made
    // for each call, so the count is fresh.
    const auto tiersSeenByAnother = [&] {
        FbQuery query(other.connection);
        query.SQL = QStringLiteral("SELECT COUNT(*) AS SEEN FROM TIERS WHERE SCHEDULE_DATE = '2030-01-01'");
        query.Open();
        return query.integerField(QStringLiteral("SEEN"));
    };
    using Sending = FbScript::Sending;
    // In the first case A is committed when statement 2 fails, so 1 row is seen. B follows, the
    // second A fails as statement 4 with 2 rows seen, and C still goes in, which makes 3 at the
    // end. Sending together first must tell the same failures, with the same numbers, as sending
    // one by one.
    const struct {
        const char* what;
        QStringList statements;
        Sending sending;
        QList<int> failed;   // the statements told as failing
        QList<qint64> seen;  // at each failure
    } cases[] = {
        {"one by one", {insert("A"), bad, insert("B"), insert("A"), insert("C")}, Sending::OneByOne, {2, 4}, {1, 2}},
        // A block that cannot even be prepared, then one by one.
        {"together first, a statement no block holds", {insert("A"), bad, insert("B"), insert("A"), insert("C")},
         Sending::TogetherFirst, {2, 4}, {1, 2}},
        // The block's A and B undone with it, so that only the second A fails one by one.
        {"together first, a failing row", {insert("A"), insert("B"), insert("A"), insert("C")}, Sending::TogetherFirst,
         {3}, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the rows of the case before, which would otherwise make the first insert fail.
        run.connection.ExecSQL(QStringLiteral("DELETE FROM TIERS WHERE SCHEDULE_DATE = '2030-01-01'"));
        FbScript script(run.connection, c.statements);
        // Seen from another connection at each failure, while the run still goes on.
        QList<int> failed;
        QList<qint64> seen;
        script.OnError = [&](const StatementFailure& failure) {
            failed << failure.number;
            seen << tiersSeenByAnother();
            // A block that failed is tried again in single statements, and what is told must be
            // the statement's own failure, not the block's.
            EXPECT_FALSE(failure.failure.message().contains(QStringLiteral("block"))) << failure.failure.message().toStdString();
        };
        EXPECT_FALSE(script.ExecuteAll(FbScript::OnFailure::GoOn, c.sending));
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(script.TotalErrors(), c.failed.size());
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(tiersSeenByAnother(), 3); // A, B and C
        // After the last statement no transaction may stay open, whether that statement succeeded
        // or not.
        EXPECT_FALSE(run.transaction.active());
    }
}

TEST_P(Firebird, AScriptSentTogetherRunsItsStatementsInOrder)
{
    const PracticeDb db(GetParam());
    DataComponents run(db);
    run.connection.setConnected(true);
    QStringList statements;
    for (const char* tier : {"A", "B", "C"}) {
        // The literal holds a doubled quote and a semicolon, so a script divided at every
        // semicolon would break here.
        statements << QStringLiteral("INSERT INTO TIERS (SCHEDULE_DATE, TIER, DESCRIPTION, IS_ACTIVE) "
                                     "VALUES ('2030-01-01', '%1', 'it''s; x', 'T')")
                          .arg(QLatin1String(tier));
    }
    statements << QStringLiteral("UPDATE TIERS SET DESCRIPTION = DESCRIPTION || '!' WHERE SCHEDULE_DATE = '2030-01-01'");
    // All four statements go in as one string. The finished count of 4 shows that it was divided,
    // and the exclamation marks show that the update ran last.
    FbScript script(run.connection, {statements.join(QStringLiteral(";\r\n")) + u';'});
    // In order: the update sees every insert ahead of it.
    EXPECT_TRUE(script.ExecuteAll(FbScript::OnFailure::GoOn, FbScript::Sending::TogetherFirst));
    EXPECT_EQ(script.finishedCount(), 4);
    run.connection.setConnected(false); // the embedded engine lets one process at a time in
    EXPECT_EQ(db.rows(QStringLiteral("SELECT TIER || ' ' || DESCRIPTION FROM TIERS WHERE SCHEDULE_DATE = '2030-01-01' "
                                     "ORDER BY 1")),
              QStringList({"A it's; x!", "B it's; x!", "C it's; x!"}));
}

TEST_P(Firebird, AQueryOpenedAgainRunsAgainAlsoOnANewAttachment)
{
    const PracticeDb db(GetParam());
    DataComponents data(db);
    data.connection.setConnected(true);
    FbQuery query(data.connection);
    query.SQL = QStringLiteral("SELECT COUNT(*) AS N FROM TIERS");
    query.Open();
    const qint64 before = query.integerField(QStringLiteral("N"));
    data.connection.ExecSQL(QStringLiteral("INSERT INTO TIERS (SCHEDULE_DATE, TIER, DESCRIPTION, IS_ACTIVE) "
                                           "VALUES ('2030-01-01', 'A', 'x', 'T')"));
    // Opening an open query must run it again; a kept result would still give the old count.
    query.Open();
    EXPECT_EQ(query.integerField(QStringLiteral("N")), before + 1);
    // A statement prepared on the old attachment is worth nothing on the new one, so the query has
    // to prepare itself again.
    data.connection.setConnected(false);
    data.connection.setConnected(true);
    query.Open();
    EXPECT_EQ(query.integerField(QStringLiteral("N")), before + 1);
    // New text set while the query is open takes effect at the next Open(), which the new column
    // name shows.
    query.SQL = QStringLiteral("SELECT COUNT(*) AS M FROM ITEMS");
    query.Open();
    EXPECT_TRUE(query.FindField(QStringLiteral("M")));
}

TEST_P(Firebird, WhateverEscapesAStatementEndsItsTransaction)
{
    const PracticeDb db(GetParam());
    DataComponents data(db);
    data.connection.setConnected(true);
    const QString insert = QStringLiteral("INSERT INTO TIERS (SCHEDULE_DATE, TIER, DESCRIPTION, TIER_AMOUNT, TIER_TAX, "
                                          "IS_ACTIVE) VALUES ('2030-01-01', 'X', 'x', 1, 0, 'T')");
    // The exception comes from the caller's code after the insert went through. It must reach the
    // caller unchanged and still leave no transaction open.
    EXPECT_THROW(data.transaction.autoCommitted([&] {
        data.connection.executeImmediate(data.transaction, insert);
        throw std::runtime_error("not a database failure");
    }),
                 std::runtime_error);
    EXPECT_FALSE(data.transaction.active());

    // An error handler that throws stops the script, and the failed statement's transaction ends.
    FbScript script(data.connection, {QStringLiteral("SELECT * FROM NO_SUCH_TABLE;"), insert + u';'});
    script.OnError = [](const StatementFailure&) { throw std::runtime_error("handler"); };
    EXPECT_THROW(script.ExecuteAll(), std::runtime_error);
    EXPECT_FALSE(data.transaction.active());
    data.connection.setConnected(false); // refused while a transaction is still open
    // The first insert succeeded, so the engine committed it; the script's never ran.
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TIER = 'X'")), 1);
}

TEST(FirebirdClient, EachLibraryTriedIsOneSentenceOfTheLoadFailure)
{
    // Each reason loses its closing full stop and the sentence gets exactly one at the end,
    // whether the system's text had one or not. Two libraries are joined by a semicolon, and a
    // full stop inside a reason stays.
    const struct {
        QList<LibraryLoadError> errors;
        QString text;
    } cases[] = {
        {{{"fbclient.dll", "Module not found."}, {"fbembed.dll", "Module not found."}},
         "Cannot load the Firebird client library \"fbclient.dll\": Module not found; \"fbembed.dll\": Module not found."},
        {{{"/opt/fb/libfbclient.so", "cannot open shared object file: No such file or directory"}},
         "Cannot load the Firebird client library \"/opt/fb/libfbclient.so\": cannot open shared object file: No such "
         "file or directory."},
        {{{"C:\\Tarlow\\fbclient.dll", "it is a 32-bit library. Use the 32-bit one instead."}},
         "Cannot load the Firebird client library \"C:\\Tarlow\\fbclient.dll\": it is a 32-bit library. Use the 32-bit "
         "one instead."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(libraryLoadFailure(c.errors), fbFailureTag + c.text);
}

TEST(FirebirdClient, AServerMessageLongerThanTheFirstBufferIsReadWhole)
{
    const FbClientApi& api = FbClientApi::load(clientLibrary());
    // isc_random's text is its one argument, as long as the server sends it.
    for (const int length : {100, 1023, 1024, 5000, 40000}) {
        // The status vector holds just the address of the text, so the array must live until the
        // message has been read.
        const QByteArray text(length, 'x');
        // Laid out as the client library returns it: pairs of a kind and its value, closed by the
        // end mark.
        const ISC_STATUS status[] = {isc_arg_gds, isc_random, isc_arg_string, ISC_STATUS(text.constData()),
                                     isc_arg_end};
        const QString message = statusMessage(api, status);
        // Compared inside EXPECT_TRUE so that a mismatch prints two lengths and not tens of
        // thousands of letters.
        EXPECT_TRUE(message == fbFailureTag + QString::fromLatin1(text)) << length << ": " << message.size();
    }
}

TEST_P(Firebird, TheCopyOnDiskAppliedByIsqlLeavesTheSameRows)
{
    const PracticeDb ours(GetParam());
    EXPECT_EQ(install(ours), "Installed");

    // The upgrade is applied as the database is made, because the script copy holds no statement
    // that adds the column, while the program adds it itself.
    const PracticeDb theirs(GetParam(), PracticeDatabase::upgradeStatement + u';');
    writeScriptCopy(theirs.folder().path(), scriptLines().join(QStringLiteral("\r\n")));
    // isql gets the path in the form its own system knows, which need not be the one used here.
    theirs.isql(QString(), {QStringLiteral("-i"), hostPath(theirs.folder().path() + Edition::scriptCopy)});
    for (const QString& table : tables)
        EXPECT_EQ(lines(theirs.dump(table)), lines(ours.dump(table)));
}

// Copies of the program on one database, each on a connection of its own: the
// first attached is the older.
struct Copies {
    explicit Copies(const PracticeDb& db) : older(db), newer(db), watcher(db)
    {
        // The loop's order is what makes one copy older than the other: the attachment is made
        // here, not when the members are built.
        for (DataComponents* copy : {&older, &newer, &watcher})
            copy->connection.setConnected(true);
    }

    // Counted through a connection that claims nothing, so the watcher adds no mark of its own.
    qint64 marked(const QString& value) { return installMarks(watcher.connection, value); }

    DataComponents older;
    DataComponents newer;
    DataComponents watcher;
};

TEST_P(Firebird, OfCopiesClaimingADatabaseExactlyOneInstallsAndItsMarkEndsWithIt)
{
    const PracticeDb db(GetParam());
    // One after the other, the first to claim installs: the attachment order does not decide.
    for (const bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst ? "the older claims first" : "the newer claims first");
        // Fresh connections for each round: the marks of the round before end with its
        // attachments.
        Copies copies(db);
        InstallMark older(copies.older.connection);
        InstallMark newer(copies.newer.connection);
        InstallMark& first = olderFirst ? older : newer;
        InstallMark& second = olderFirst ? newer : older;
        EXPECT_TRUE(first.claim());
        EXPECT_FALSE(second.claim());
        EXPECT_EQ(copies.marked(InstallMark::installing), 1);
        EXPECT_EQ(copies.marked(InstallMark::claiming), 0); // the refused copy's mark is gone
    }
    {
        SCOPED_TRACE("both claim together: the older waits until the newer has seen it and given way");
        Copies copies(db);
        InstallMark newer(copies.newer.connection);
        // The newer copy has marked itself but not yet looked at the others.
        copies.newer.connection.ExecSQL(
            QStringLiteral("EXECUTE BLOCK AS DECLARE M INTEGER; BEGIN M = RDB$SET_CONTEXT('USER_SESSION', '%1', '%2'); END")
                .arg(InstallMark::name, InstallMark::claiming));
        bool olderInstalls = false;
        // The older copy claims on a thread of its own because claim() waits here until the newer
        // one has given way. The mark is made inside the thread, and no other thread uses that
        // connection meanwhile.
        std::thread older([&] { olderInstalls = InstallMark(copies.older.connection).claim(); });
        // Without this wait the newer copy could look around before the older has marked itself,
        // find nobody and go on to install.
        while (copies.marked(InstallMark::claiming) < 2)
            QThread::msleep(10);
        EXPECT_FALSE(newer.claim());
        // The result is written by the thread, so it may be read only after the join.
        older.join();
        EXPECT_TRUE(olderInstalls);
    }
    {
        SCOPED_TRACE("a cleared mark and a closed connection's mark hold nobody back");
        Copies copies(db);
        InstallMark older(copies.older.connection);
        EXPECT_TRUE(older.claim());
        older.clear();
        InstallMark newer(copies.newer.connection);
        EXPECT_TRUE(newer.claim());
        // Closing the connection ends the mark without a call to clear(), as when a program is
        // closed. The older copy, which had cleared its own, can then claim again.
        copies.newer.connection.setConnected(false);
        EXPECT_TRUE(older.claim());
    }
}

// A copy whose program froze while it claimed keeps its mark as long as its
// attachment lives. Another copy refuses, at once when the frozen one is older
// (it would go on) and after a wait when it is newer (it never decides), and
// says where it runs so that the practice can close it.
TEST_P(Firebird, ACopyFrozenWhileClaimingIsNamedInTheRefusal)
{
    const PracticeDb db(GetParam());
    for (const bool frozenIsOlder : {true, false}) {
        SCOPED_TRACE(frozenIsOlder ? "the frozen copy is the older" : "the frozen copy is the newer");
        Copies copies(db);
        // The statement below leaves the mark that claim() would set first and then does nothing
        // more, which is how a frozen copy looks to the others.
        FbConnection& frozen = (frozenIsOlder ? copies.older : copies.newer).connection;
        frozen.ExecSQL(
            QStringLiteral("EXECUTE BLOCK AS DECLARE M INTEGER; BEGIN M = RDB$SET_CONTEXT('USER_SESSION', '%1', '%2'); END")
                .arg(InstallMark::name, InstallMark::claiming));
        InstallMark claimer((frozenIsOlder ? copies.newer : copies.older).connection);
        // Refused whichever copy is older. The claimer has then recorded the place of the copy in
        // its way, which the refusal's text is made from.
        EXPECT_FALSE(claimer.claim());
        expectRefusalNamesThisProgram(ScreenTexts::anotherCopyInstalling(claimer.otherCopy()), db);
        EXPECT_EQ(copies.marked(InstallMark::claiming), 1); // the frozen copy's alone
        EXPECT_EQ(copies.marked(InstallMark::installing), 0);
    }
}

TEST(InstallMark, TheRefusalSaysWhereTheOtherCopyRunsAsFarAsTheServerKnows)
{
    const QString head =
        QStringLiteral("Another copy of ") + programName + QStringLiteral(" is installing the fee schedule into this database: ");
    const QString tail =
        QStringLiteral(".\rWait until it has finished, then try again. If it has stopped responding, close it on that "
                       "computer first.");
    const QString exe = QStringLiteral("C:\\Quenby\\Tarlow\\") + programName + QStringLiteral(".exe");
    // What the server does not tell is left out together with its words. Without a computer name
    // the address stands alone, a process number of 0 is not printed, and with neither name nor
    // address it is the database's own computer.
    const struct {
        const char* engine;
        CopyPlace place;
        QString where;
    } cases[] = {
        {"Firebird 3 on, over the network",
         {QStringLiteral("FRONTDESK"), QStringLiteral("192.168.1.20"), exe,
          4242, QStringLiteral("anna"), QStringLiteral("SYSDBA")},
         exe + QStringLiteral(" (process 4242) on the computer FRONTDESK (192.168.1.20), "
                        "run by anna as database user SYSDBA")},
        {"Firebird 2.5, over the network",
         {QString(), QStringLiteral("192.168.1.20"), exe, 4242,
          QString(), QStringLiteral("SYSDBA")},
         exe + QStringLiteral(" (process 4242) on the computer at 192.168.1.20 "
                        "as database user SYSDBA")},
        {"embedded", {QString(), QString(), QString(), 0, QString(), QStringLiteral("SYSDBA")},
         QStringLiteral("an unnamed program on the database's own computer as database user SYSDBA")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenTexts::anotherCopyInstalling(c.place), head + c.where + tail) << c.engine;
}

// Tests written with TEST_P run only through such an instantiation, which hands them the engines
// one by one.
INSTANTIATE_ON_EVERY_ENGINE(Firebird);
} // namespace
