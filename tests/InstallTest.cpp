#include "Edition.h"
#include "HostProcess.h"
#ifndef _WIN32
#include "InstallingCopy.h"
#include "LinkRelay.h"
#endif
#include "InstallPractice.h"
#include "OutcomeOf.h"
#include "PracticeDb.h"
#include "ScheduleRowsOf.h"
#include "SmallFileSystem.h"
#include "OpenBox.h"
#include "SystemReasons.h"
#include "TestServer.h"
#include "app/InstallReport.h"
#include "app/QtMessageBoxes.h"
#include "db/InstallerCopies.h"
#include "db/PracticeDatabase.h"
#include "firebird/FbQuery.h"
#include "platform/Failure.h"
#include "update/schedule/FeeScheduleData.h"
#include "update/install/FeeScheduleInstall.h"
#include "update/schedule/FeeScheduleScript.h"
#include "update/texts/ScreenTexts.h"
#include "update/schedule/ScheduleComparison.h"
#include "update/texts/LogTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <iberror.h>
#include <thread>

namespace {
const QString separator(100, u'-');

int scheduleRowCount(std::string_view table)
{
    return int(scheduleOf(table).rowCount());
}

// A decimal literal in hundredths, rounded half up as a NUMERIC(15, 2) column keeps it.
long long cents(const QString& text)
{
    const qsizetype point = text.indexOf(u'.');
    const QString fraction = (point < 0 ? QString() : text.mid(point + 1)).leftJustified(3, u'0').left(3);
    return (text.left(point < 0 ? text.size() : point).toLongLong() * 1000 + fraction.toLongLong() + 5) / 10;
}

// A fresh outcome of a check or a failure before the run.
InstallOutcome before(Outcome::Kind kind)
{
    return InstallOutcome(std::move(kind));
}

// An outcome of a run that went through: installed, or with `failed` statements failed and logged.
std::string completeRun(int failed, bool columnAdded = true)
{
    const int statements = FeeSchedule::statementCount();
    if (failed == 0)
        return shape(InstallOutcome(Outcome::Installed{statements, {}, ScheduleDifferences(), Outcome::WayBackWritten{}},
                                    columnAdded, Outcome::NothingLogged{}));
    return shape(InstallOutcome(Outcome::NotInstalled{failed, statements}, columnAdded, Outcome::Logged{}));
}

// The read-back as a practice's connection would make it now.
std::vector<ScheduleDifference> readBackNow(const PracticeDb& db)
{
    DataComponents data(db);
    data.connection.setConnected(true);
    return readBackSchedule(data.connection);
}

std::string texts(const std::vector<ScheduleDifference>& differences)
{
    QStringList lines;
    for (const ScheduleDifference& d : differences)
        lines << LogTexts::difference(d);
    return lines.join(u'\n').toStdString();
}

using Install = EngineTest;

TEST_P(Install, AllStatementsSucceedQuietlyAndLeaveAnOldLogAlone)
{
    Practice practice(GetParam());
    const QString oldLog = practice.db.folder().write(QStringLiteral("Tables/") + ErrorLog::fileName, "earlier");
    EXPECT_EQ(shape(practice.run()), completeRun(0));
    EXPECT_EQ(practice.install->stage(), InstallStage::Finished);
    EXPECT_EQ(practice.events.events, QStringList({"before", "after", "before", "after"})); // validation, execution
    EXPECT_FALSE(practice.install->Connection.connected());
    EXPECT_EQ(practice.install->Qry, nullptr);
    EXPECT_EQ(TempFolder::read(oldLog), QByteArray("earlier"));
    EXPECT_EQ(practice.activeItems(), scheduleRowCount("ITEMS"));
    EXPECT_EQ(practice.db.rows(QStringLiteral("SELECT DISTINCT NON_FOLLOW_UP_ITEM FROM ITEMS WHERE SCHEDULE_DATE <> '%1'").arg(Edition::scheduleDate)),
              QStringList({"F"}));
}

TEST_P(Install, FailedStatementsAreAllLoggedExactlyAndNoneOfTheRunIsKept)
{
    Practice practice(GetParam(), QStringLiteral("ALTER TABLE TIERS DROP TIER_TAX;\n"
                                                 "ALTER TABLE HSP_FEES ADD CONSTRAINT FEE_LIMIT CHECK (FEE_AMOUNT < 52);"));
    // Every TIERS insert, then the HSP_FEES rows of 52 and more.
    const int tiers = scheduleRowCount("TIERS");
    const auto fees = rowsOf("HSP_FEES");
    const int failed = tiers + int(std::count_if(fees.begin(), fees.end(),
                                                 [](const ScheduleRow& fee) { return cents(fee["FEE_AMOUNT"]) >= 5200; }));
    const std::string feeTablesBefore = feeTables(practice.db);
    EXPECT_EQ(shape(practice.run()), completeRun(failed));
    EXPECT_EQ(practice.install->stage(), InstallStage::Finished);
    EXPECT_EQ(practice.events.events.join(u' '),
              QStringLiteral("before after before %1after").arg(QStringLiteral("error ").repeated(failed)));

    ASSERT_EQ(practice.events.failed.size(), size_t(failed));
    const int firstTierInsert = 2 + scheduleRowCount("ITEMS") + 2 + 1; // numbered from 1
    for (int i = 0; i < tiers; ++i) {
        const RecordingEvents::Failed& f = practice.events.failed[size_t(i)];
        EXPECT_EQ(f.number, firstTierInsert + i);
        EXPECT_TRUE(f.statement.startsWith(QStringLiteral("INSERT INTO TIERS "))) << f.statement.toStdString();
        EXPECT_EQ(f.errorCode, isc_dsql_error);
        EXPECT_EQ(f.sqlCode, -206); // column unknown
    }
    for (size_t i = size_t(tiers); i < size_t(failed); ++i) {
        EXPECT_TRUE(practice.events.failed[i].statement.startsWith(QStringLiteral("INSERT INTO HSP_FEES ")));
        EXPECT_EQ(practice.events.failed[i].errorCode, isc_check_constraint);
    }

    const QString tierEntry = separator + QStringLiteral(
        "\r\nError in statement:\r\r[FireDAC][Phys][FB]Dynamic SQL Error\r\nSQL error code = -206\r\n"
        "Column unknown\r\nTIER_TAX\r\nAt line 1, column 67\r\n");
    const QString feeEntry = separator + QStringLiteral(
        "\r\nError in statement:\r\r[FireDAC][Phys][FB]Operation violates CHECK constraint FEE_LIMIT on view or "
        "table HSP_FEES\r\nAt trigger 'CHECK_\\d+'\r\n");
    const QRegularExpression logForm(QStringLiteral("^(%1){%3}(%2){%4}$")
                                         .arg(QRegularExpression::escape(tierEntry),
                                              QRegularExpression::escape(feeEntry).replace(QStringLiteral("\\\\d\\+"),
                                                                                           QStringLiteral("\\d+")))
                                         .arg(tiers)
                                         .arg(failed - tiers));
    const QByteArray log = TempFolder::read(practice.logPath());
    EXPECT_TRUE(logForm.match(QString::fromLatin1(log)).hasMatch()) << log.toStdString();

    // Every statement was sent, and nothing of the run was kept but the column.
    EXPECT_EQ(feeTables(practice.db, PracticeDatabase::nonFollowUpColumn), feeTablesBefore);
    EXPECT_EQ(practice.db.rows(QStringLiteral("SELECT DISTINCT NON_FOLLOW_UP_ITEM FROM ITEMS")), QStringList({"F"}));
    EXPECT_EQ(practice.activeItems(), 3);

    // The next start replaces the log with its own run's failures only.
    practice.restart();
    EXPECT_EQ(shape(practice.run()), completeRun(failed, false));
    EXPECT_EQ(TempFolder::read(practice.logPath()), log);
}

// What an open transaction did that holds the fee tables.
enum class HeldBy { Changing, TableStability, Reserving };

// The refusal's account of one open transaction of this test program holding
// the fee tables, on this engine.
QString heldByThisProgram(HeldBy heldBy, const QStringList& changed, const PracticeDb& db)
{
    const CopyPlace place = thisProgramsPlace(db);
    const bool tablesKnown = db.engineMajorVersion() >= 3;
    switch (heldBy) {
    case HeldBy::Changing:
        return ScreenTexts::holdersAt({tablesKnown ? ScreenTexts::holderChanged(place, 1, changed)
                                                    : ScreenTexts::holderChangedRows(place, 1)},
                                       0, 0, tablesKnown);
    case HeldBy::TableStability:
        return ScreenTexts::holdersAt({ScreenTexts::holderOfTableStability(place, 1)}, 0, 0, tablesKnown);
    case HeldBy::Reserving:
        break;
    }
    return ScreenTexts::holdersUnknown({ScreenTexts::holderUnknown(place, 1)}, 0, tablesKnown);
}

// The fee tables' refusal: it names where the holders run (`holders`),
// then gives the engine's words.
void expectHeldBy(const InstallOutcome& outcome, const QString& holders)
{
    ASSERT_EQ(kindOf(outcome), "Stopped") << shape(outcome);
    const QString& reason = factsOf<Outcome::Stopped>(outcome).reason;
#ifdef _WIN32 // the bridge's Linux client names the Wine loader
    const QString kind = holders.mid(holders.lastIndexOf(QStringLiteral(": ")));
    EXPECT_TRUE(reason.contains(QStringLiteral(" as database user SYSDBA") + kind)) << reason.toStdString();
#else
    const QString head = ScreenTexts::feeTablesHeld(holders, QString());
    EXPECT_TRUE(reason.startsWith(head)) << reason.toStdString();
#endif
    EXPECT_TRUE(reason.mid(reason.lastIndexOf(u'\r') + 1).startsWith(QStringLiteral("[FireDAC][Phys][FB]lock")))
        << reason.toStdString();
}

TEST_P(Install, AnOpenTransactionHoldingTheFeeTablesStopsItBeforeAnythingChangesAndIsNamed)
{
    // The practice program at the front desk, its transaction still open: it
    // saved an edit but kept its transaction, read the fees with table
    // stability, has a change not yet saved, undid one, or holds a table for itself.
    using Isolation = OtherProgram::Isolation;
    struct Holding {
        const char* what;
        Isolation isolation;
        QByteArray reserved;
        QStringList sql;
        HeldBy heldBy;
        QStringList changed;
        PracticeDb::Dialect dialect = PracticeDb::Dialect::Three;
    };
    const Holding cases[] = {
        {"an edit committed with COMMIT RETAIN", Isolation::Snapshot, {},
         {QStringLiteral("UPDATE HSP_FEES SET FEE_AMOUNT = 31 WHERE FEE = 'FEE'"), QStringLiteral("COMMIT RETAIN")},
         HeldBy::Changing, {"HSP_FEES"}},
        {"table stability that only read ITEMS", Isolation::TableStability, {},
         {QStringLiteral("EXECUTE BLOCK AS DECLARE N INTEGER; BEGIN SELECT COUNT(*) FROM ITEMS INTO N; END")},
         HeldBy::TableStability, {}},
        {"a changed row", Isolation::Snapshot, {}, {QStringLiteral("UPDATE ITEMS SET DESCRIPTION = 'in use' WHERE ITEM = '600'")},
         HeldBy::Changing, {"ITEMS"}},
        {"an added row of an older schedule", Isolation::Snapshot, {},
         {QStringLiteral("INSERT INTO TIERS (SCHEDULE_DATE, TIER, TIER_AMOUNT, IS_ACTIVE) VALUES ('2025-07-01', 'C9', 1, 'T')")},
         HeldBy::Changing, {"TIERS"}},
        {"a write undone by a savepoint", Isolation::Snapshot, {},
         {QStringLiteral("SAVEPOINT EDIT"), QStringLiteral("UPDATE TIERS SET TIER_AMOUNT = 1"),
          QStringLiteral("ROLLBACK TO SAVEPOINT EDIT")},
         HeldBy::Changing, {"TIERS"}},
        {"a table held for itself", Isolation::Snapshot, "HSP_FEES", {}, HeldBy::Reserving, {}},
        {"an edit committed with COMMIT RETAIN, in a dialect 1 database", Isolation::Snapshot, {},
         {QStringLiteral("UPDATE TIERS SET TIER_AMOUNT = 1 WHERE TIER = 'C1'"), QStringLiteral("COMMIT RETAIN")},
         HeldBy::Changing, {"TIERS"}, PracticeDb::Dialect::One},
    };
    // Each install waits for its holder before it is refused: all of them at once.
    struct Held {
        Held(Engine engine, const Holding& c) : practice(engine, upgraded, c.dialect)
        {
            other.emplace(practice.db, c.reserved, c.isolation);
            for (const QString& sql : c.sql)
                other->execute(sql);
        }
        Practice practice;
        std::optional<OtherProgram> other;
        InstallOutcome outcome;
    };
    std::vector<std::unique_ptr<Held>> held;
    for (const auto& c : cases)
        held.push_back(std::make_unique<Held>(GetParam(), c));
    std::vector<std::thread> installs;
    for (const auto& h : held)
        installs.emplace_back([&h] { h->outcome = h->practice.run(); });
    for (std::thread& install : installs)
        install.join();
    for (size_t i = 0; i < held.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        Practice& practice = held[i]->practice;
        EXPECT_TRUE(practice.events.events.isEmpty());
        practice.install.reset(); // the window closed: its connection with it
        held[i]->other.reset(); // so is the other program's, before isql reads the embedded engine's file
        expectHeldBy(held[i]->outcome, heldByThisProgram(cases[i].heldBy, cases[i].changed, practice.db));
        // Nothing of the schedule went in, and last year's rows are still active.
        for (const QString& table : FeeSchedule::scheduleTableNames()) {
            EXPECT_EQ(practice.db.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SCHEDULE_DATE = '%2'").arg(table, Edition::scheduleDate)), 0);
            EXPECT_EQ(practice.db.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IS_ACTIVE = 'F'").arg(table)), 0);
        }
    }
}

TEST_P(Install, AShortEditThatEndsWhileItWaitsLetsItGoOn)
{
    // The practice's own wait, which the other tests shorten.
    const QByteArray shortened = qgetenv("TALLOWMARK_OTHERS_WAIT_SECONDS");
    qunsetenv("TALLOWMARK_OTHERS_WAIT_SECONDS");
    const auto restore = qScopeGuard([&] { qputenv("TALLOWMARK_OTHERS_WAIT_SECONDS", shortened); });
    Practice practice(GetParam());
    InstallOutcome outcome;
    {
        OtherProgram other(practice.db);
        other.execute(QStringLiteral("UPDATE ITEMS SET DESCRIPTION = 'saving' WHERE ITEM = '600'"));
        std::thread saving([&] {
            QThread::msleep(1500);
            other.commit();
        });
        outcome = practice.run();
        saving.join();
    }
    EXPECT_EQ(kindOf(outcome), "Installed") << shape(outcome);
    EXPECT_EQ(practice.activeItems(), scheduleRowCount("ITEMS"));
}

TEST_P(Install, TheHolderOfAFeeRowIsNamedFirstAmongIdleTransactionsInABoxThatFitsTheScreen)
{
    Practice practice(GetParam());
    const bool tablesKnown = practice.db.engineMajorVersion() >= 3;
    const CopyPlace place = thisProgramsPlace(practice.db);
    const QString holder = tablesKnown ? ScreenTexts::holderChanged(place, 1, {"TIERS"})
                                       : ScreenTexts::holderChangedRows(place, 1);
    // Workstations with a read-write transaction open that changed nothing,
    // and among them the one that changed a TIERS row and kept its transaction.
    std::vector<std::unique_ptr<OtherProgram>> others;
    const auto openIdle = [&](int count) {
        for (int i = 0; i < count; ++i)
            others.push_back(std::make_unique<OtherProgram>(practice.db));
    };
    openIdle(12);
    others.push_back(std::make_unique<OtherProgram>(practice.db));
    others.back()->execute(QStringLiteral("UPDATE TIERS SET TIER_AMOUNT = 2 WHERE TIER = 'C1'"));
    openIdle(13);
    expectHeldBy(practice.run(), ScreenTexts::holdersAt({holder}, 0, 25, tablesKnown));

    openIdle(24);
    practice.restart();
    const InstallOutcome outcome = practice.run();
    expectHeldBy(outcome, ScreenTexts::holdersAt({holder}, 0, 49, tablesKnown));
    // The box the user gets fits on the screen, a 1024x768 one at most.
    QtMessageBoxes boxes(programName);
    const SeenBox box = whileOpen([&] {
        reportInstall(outcome, QStringLiteral("C:\\Quenby\\Tarlow\\Reports\\SQL\\"), practice.logPath(), boxes);
    });
    const QSize room = box.screen.intersected(QRect(0, 0, 1024, 768)).size();
    EXPECT_TRUE(box.size.width() <= room.width() && box.size.height() <= room.height())
        << box.size.width() << "x" << box.size.height() << " on " << room.width() << "x" << room.height();
}

TEST_P(Install, AnyTableThatRefusesPartOfTheScheduleLeavesEveryFeeTableAsItWas)
{
    int longestTierDescription = 0;
    for (const ScheduleRow& tier : rowsOf("TIERS"))
        longestTierDescription = std::max(longestTierDescription, int(tier["DESCRIPTION"].size()));
    const struct {
        const char* what;
        QString sql;
    } cases[] = {
        {"a column of the practice's own that must be filled",
         QStringLiteral("ALTER TABLE TIERS ADD REGION VARCHAR(10) DEFAULT 'ALL' NOT NULL;\n"
                        "ALTER TABLE TIERS ALTER REGION DROP DEFAULT;")},
        {"descriptions shorter than the schedule's longest",
         QStringLiteral("ALTER TABLE TIERS DROP DESCRIPTION;\nALTER TABLE TIERS ADD DESCRIPTION VARCHAR(%1);")
             .arg(longestTierDescription - 1)},
        {"a column the script writes, dropped", QStringLiteral("ALTER TABLE HSP_FEES DROP FEE_TAX;")},
        {"an item refused by a trigger",
         QStringLiteral("SET TERM ^;\nCREATE EXCEPTION NOT_HERE 'not here'^\nCREATE TRIGGER REFUSE_LAST FOR ITEMS BEFORE "
                        "INSERT AS BEGIN IF (NEW.ITEM = '%1') THEN EXCEPTION NOT_HERE; END^\nSET TERM ;^")
             .arg(rowsOf("ITEMS").back()["ITEM"])},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Practice practice(GetParam(), upgraded + c.sql);
        const std::string before = feeTables(practice.db);
        const InstallOutcome outcome = practice.run();
        EXPECT_EQ(kindOf(outcome), "NotInstalled") << shape(outcome);
        EXPECT_GT(factsOf<Outcome::NotInstalled>(outcome).failed, 0) << shape(outcome);
        EXPECT_TRUE(logged(outcome)) << shape(outcome);
        EXPECT_EQ(feeTables(practice.db), before);
    }
}

// A trigger's work can reach beyond the transaction (here a sequence, which no
// rollback steps back): where one fires on the fee tables, the statements never
// run in a block that a failure would undo only for them to run again.
TEST_P(Install, ATriggerOfThePracticesFiresOnceForEachRowWhereTheRunFails)
{
    Practice practice(GetParam(), upgraded
                                      + QStringLiteral("CREATE SEQUENCE TIERS_WRITTEN;\n"
                                                       "SET TERM ^;\nCREATE TRIGGER COUNT_TIERS FOR TIERS BEFORE INSERT AS "
                                                       "BEGIN IF (GEN_ID(TIERS_WRITTEN, 1) < 0) THEN EXIT; END^\n"
                                                       "SET TERM ;^\n"
                                                       "ALTER TABLE HSP_FEES ADD CONSTRAINT NO_NEW_FEES CHECK "
                                                       "(SCHEDULE_DATE <> '%1');")
                                            .arg(Edition::scheduleDate));
    const InstallOutcome outcome = practice.run();
    EXPECT_EQ(kindOf(outcome), "NotInstalled") << shape(outcome);
    EXPECT_EQ(factsOf<Outcome::NotInstalled>(outcome).failed, scheduleRowCount("HSP_FEES")) << shape(outcome);
    EXPECT_EQ(practice.db.count(QStringLiteral("SELECT GEN_ID(TIERS_WRITTEN, 0) FROM RDB$DATABASE")),
              scheduleRowCount("TIERS"));
}

// Invoices refer to the schedule's items from the day it is installed.
TEST_P(Install, TheScriptCopyAppliedByHandAgainAndAgainLeavesTheScheduleActive)
{
    const QString copy = FeeSchedule::scriptLines().join(QStringLiteral("\r\n"));
    for (const bool invoiced : {false, true}) {
        SCOPED_TRACE(invoiced ? "invoices refer to the schedule" : "no invoice");
        Practice practice(GetParam(), upgraded + invoiceLines);
        for (int applied = 1; applied <= 3; ++applied) {
            practice.db.applyByHand(copy);
            EXPECT_EQ(texts(readBackNow(practice.db)), "") << "applied " << applied << " times";
            if (invoiced && applied == 1)
                invoice(practice.db, rowsOf("ITEMS").front()["ITEM"]);
        }
        // Last year's rows are still there, inactive.
        EXPECT_EQ(practice.db.count(QStringLiteral("SELECT COUNT(*) FROM ITEMS WHERE SCHEDULE_DATE <> '%1'").arg(Edition::scheduleDate)), 3);
    }
}

TEST_P(Install, RunAgainOverAScheduleThePracticeChangedItTellsWhatTheDatabaseHoldsAndBreaksNothing)
{
    const QString item = rowsOf("ITEMS").front()["ITEM"];
    const QString editPrice = QStringLiteral("UPDATE ITEMS SET ITEM_AMOUNT = ITEM_AMOUNT + 1 WHERE ITEM = '%1';\nCOMMIT;").arg(item);
    // The practice's own trigger marks every item it is given.
    const QString markingTrigger = QStringLiteral("SET TERM ^;\nCREATE TRIGGER MARK_ITEMS FOR ITEMS BEFORE INSERT AS "
                                                  "BEGIN NEW.DESCRIPTION = LEFT(NEW.DESCRIPTION, 89) || ' (ours)'; END^\n"
                                                  "SET TERM ;^\n");
    const struct {
        const char* what;
        QString schema;   // before the first install
        QString edit;     // after it
        bool invoiced;
        std::string kind;
        int differences;  // the schedule found in place differs in as many
    } cases[] = {
        {"a price edited by hand, invoiced", QString(), editPrice, true, "InPlaceNotInstalledAgain", 1},
        {"a price edited by hand, not invoiced", QString(), editPrice, false, "Installed", 1},
        {"a row made inactive by hand, invoiced", QString(),
         QStringLiteral("UPDATE ITEMS SET IS_ACTIVE = 'F' WHERE ITEM = '%1';\nCOMMIT;").arg(rowsOf("ITEMS")[1]["ITEM"]),
         true, "InPlaceNotInstalledAgain", 1},
        {"a marking trigger, invoiced", markingTrigger, QString(), true, "InPlaceNotInstalledAgain",
         scheduleRowCount("ITEMS")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Practice practice(GetParam(), upgraded + invoiceLines + c.schema);
        ASSERT_EQ(kindOf(practice.run()), "Installed");
        if (c.invoiced)
            invoice(practice.db, item);
        if (!c.edit.isEmpty())
            practice.db.isql(c.edit);
        const QStringList invoices = practice.db.dump(QStringLiteral("INVOICE_LINES"));
        const std::string edited = feeTables(practice.db);
        QFile::remove(practice.logPath());

        practice.restart();
        const InstallOutcome outcome = practice.run();
        EXPECT_EQ(kindOf(outcome), c.kind) << shape(outcome);
        const bool installed = c.kind == "Installed";
        const ScheduleDifferences& foundBefore = installed ? factsOf<Outcome::Installed>(outcome).replaced
                                                           : factsOf<Outcome::InPlaceNotInstalledAgain>(outcome).differing;
        EXPECT_EQ(int(foundBefore.size()), c.differences) << texts(foundBefore);
        EXPECT_TRUE(logged(outcome)) << shape(outcome);
        const QString log = QString::fromLatin1(TempFolder::read(practice.logPath()));
        EXPECT_EQ(practice.db.dump(QStringLiteral("INVOICE_LINES")), invoices);
        if (!installed) {
            // Only the delete was sent to fail: every statement after it could only fail too.
            ASSERT_EQ(practice.events.failed.size(), size_t(1));
            EXPECT_EQ(practice.events.failed.front().number, 1);
            EXPECT_EQ(practice.events.failed.front().errorCode, isc_foreign_key);
            EXPECT_EQ(factsOf<Outcome::InPlaceNotInstalledAgain>(outcome).failedAt, 1);
            EXPECT_EQ(feeTables(practice.db), edited);
            EXPECT_EQ(log.count(QStringLiteral("Difference from the schedule:")), c.differences) << log.toStdString();
            EXPECT_EQ(log.count(QStringLiteral("Error in statement:")), 1) << log.toStdString();
        } else {
            EXPECT_EQ(practice.activeItems(), scheduleRowCount("ITEMS"));
            EXPECT_EQ(texts(readBackNow(practice.db)), "");
            EXPECT_TRUE(log.contains(QStringLiteral("Replaced by the schedule:\r\r") + LogTexts::difference(foundBefore[0])))
                << log.toStdString();
        }
    }
}

TEST_P(Install, WhileItRunsOthersSeeTheEarlierScheduleWholeAndCannotChangeIt)
{
    Practice practice(GetParam(), upgraded + slowInserts(QStringLiteral("ITEMS"), 100000));
    // What another user sees, each time in a snapshot of its own: per table,
    // the active rows and of them those of the new schedule.
    static constexpr char snapshot[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};
    DataComponents reader(practice.db, QByteArray(snapshot, sizeof snapshot));
    reader.connection.setConnected(true);
    QStringList counts;
    for (const QString& table : FeeSchedule::scheduleTableNames()) {
        counts << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE IS_ACTIVE = 'T') || '/' || (SELECT COUNT(*) FROM %1 "
                                 "WHERE IS_ACTIVE = 'T' AND SCHEDULE_DATE = '%2')")
                      .arg(table, Edition::scheduleDate);
    }
    FbQuery read(reader.connection);
    read.SQL = QStringLiteral("SELECT %1 AS SEEN FROM RDB$DATABASE").arg(counts.join(QStringLiteral(" || ' ' || ")));
    const auto seen = [&read] {
        read.Open();
        return read.textField(QStringLiteral("SEEN")).value_or(QString());
    };
    const QString earlier = seen();
    const QString schedule = QStringLiteral("%1/%1 %2/%2 %3/%3")
                                 .arg(scheduleRowCount("ITEMS"))
                                 .arg(scheduleRowCount("TIERS"))
                                 .arg(scheduleRowCount("HSP_FEES"));
    ASSERT_EQ(earlier, QStringLiteral("3/0 2/0 2/0"));

    DataComponents writer(practice.db);
    writer.connection.setConnected(true);
    QString written;
    practice.events.onBeforeExecute = [&] {
        try {
            writer.connection.ExecSQL(QStringLiteral("UPDATE TIERS SET DESCRIPTION = 'changed'"));
            written = QStringLiteral("written");
        } catch (const Failure& failure) {
            written = failure.message();
        }
    };
    std::atomic<bool> done{false};
    QStringList states;
    std::thread watching([&] {
        while (!done) {
            states << seen();
            QThread::msleep(5);
        }
    });
    const InstallOutcome outcome = practice.run();
    done = true;
    watching.join();
    EXPECT_EQ(shape(outcome), completeRun(0, false));
    states.removeDuplicates();
    EXPECT_EQ(states.first(), earlier);
    for (const QString& state : states)
        EXPECT_TRUE(state == earlier || state == schedule) << state.toStdString();
    EXPECT_EQ(seen(), schedule);
    EXPECT_TRUE(written.startsWith(QStringLiteral("[FireDAC][Phys][FB]lock conflict"))) << written.toStdString();
    reader.connection.setConnected(false);
    writer.connection.setConnected(false);
    EXPECT_EQ(practice.db.count(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE DESCRIPTION = 'changed'")), 0);
}

TEST_P(Install, WhatTheDatabaseHoldsOtherwiseIsReadBackToldAndLogged)
{
    // A TAX_RATE column that keeps two decimals, not five.
    Practice practice(GetParam(), QStringLiteral("ALTER TABLE ITEMS ALTER TAX_RATE TYPE NUMERIC(15, 2);"));
    const InstallOutcome outcome = practice.run();
    EXPECT_EQ(kindOf(outcome), "Installed") << shape(outcome);
    const Outcome::ReadBack& readBack = factsOf<Outcome::Installed>(outcome).readBack;
    ASSERT_TRUE(std::holds_alternative<ScheduleDifferences>(readBack)) << shape(outcome);
    ASSERT_TRUE(logged(outcome));
    // Every rate of more than two decimals, rounded half up to two, in the schedule's order.
    std::vector<ScheduleDifference> expected;
    for (const ScheduleRow& item : rowsOf("ITEMS")) {
        const QString rate = item["TAX_RATE"];
        if (!rate.contains(u'.') || rate.section(u'.', 1).size() <= 2)
            continue;
        const long long kept = cents(rate); // shown as the column gives it
        expected.push_back({QStringLiteral("ITEMS"), item["ITEM"], QStringLiteral("TAX_RATE"), rate,
                            QStringLiteral("%1.%2").arg(kept / 100).arg(kept % 100, 2, 10, QChar(u'0'))});
    }
    ASSERT_FALSE(expected.empty()) << "the schedule has no rate of more than two decimals";
    EXPECT_EQ(texts(std::get<ScheduleDifferences>(readBack)), texts(expected));
    QFile log(practice.logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().startsWith(separator.toLatin1() + "\r\nDifference from the schedule:\r\r"
                                         + LogTexts::difference(expected[0]).toLatin1() + "\r\n"));
}

TEST_P(Install, ADialectOneDatabaseInstallsReadsBackCleanAndLogsNothing)
{
    // Its DATE columns are timestamps and its NUMERIC(15, x) columns doubles;
    // the claim, the reservation and every statement run there as on dialect 3.
    Practice practice(GetParam(), QString(), PracticeDb::Dialect::One);
    ASSERT_EQ(practice.db.count(QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")), 1);
    EXPECT_EQ(shape(practice.run()), completeRun(0));
    EXPECT_FALSE(QFile::exists(practice.logPath()));
    EXPECT_EQ(texts(readBackNow(practice.db)), "");
    EXPECT_EQ(practice.activeItems(), scheduleRowCount("ITEMS"));
}

TEST_P(Install, TheReadBackComparesValuesOfAnyLengthAndTellsAMissingColumn)
{
    const QString stars(130, u'*');
    std::vector<ScheduleDifference> lengthened;
    for (const ScheduleRow& item : rowsOf("ITEMS")) {
        const QString description = item["DESCRIPTION"];
        lengthened.push_back({QStringLiteral("ITEMS"), item["ITEM"], QStringLiteral("DESCRIPTION"), description,
                              description + u' ' + stars});
    }
    const struct {
        const char* what;
        QString beforeInstall;
        QString afterInstall;
        std::vector<ScheduleDifference> differences;
    } cases[] = {
        {"a trigger that makes every description longer than 120 characters",
         QStringLiteral("ALTER TABLE ITEMS ALTER DESCRIPTION TYPE VARCHAR(300);\nSET TERM ^;\nCREATE TRIGGER LONGER FOR "
                        "ITEMS BEFORE INSERT AS BEGIN NEW.DESCRIPTION = NEW.DESCRIPTION || ' ' || LPAD('', 130, '*'); "
                        "END^\nSET TERM ;^"),
         {},
         lengthened},
        {"a column the script writes dropped", {}, QStringLiteral("ALTER TABLE TIERS DROP TIER_TAX;"),
         {{QStringLiteral("TIERS"), {}, QStringLiteral("TIER_TAX"), QStringLiteral("present"), QStringLiteral("missing")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Practice practice(GetParam(), c.beforeInstall);
        practice.run();
        practice.install.reset();
        if (!c.afterInstall.isEmpty())
            practice.db.isql(c.afterInstall + QStringLiteral("\nCOMMIT;"));
        EXPECT_EQ(texts(readBackNow(practice.db)), texts(c.differences));
    }
}

TEST_P(Install, AReadBackThatCannotReadTheTablesThrowsTheReason)
{
    Practice practice(GetParam());
    practice.run();
    practice.install.reset();
    // A column the practice computes fails on every row it is read in.
    practice.db.isql(QStringLiteral("ALTER TABLE ITEMS DROP DESCRIPTION;\n"
                                    "ALTER TABLE ITEMS ADD DESCRIPTION COMPUTED BY (CAST(1 / (ITEM_AMOUNT - ITEM_AMOUNT) AS VARCHAR(96)));\n"
                                    "COMMIT;"));
    try {
        readBackNow(practice.db);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_TRUE(failure.hasCode(isc_arith_except)) << failure.message().toStdString();
    }
}

TEST_P(Install, AReadOnlyDatabaseChangesNothingAndIsToldWhatToDoInstead)
{
    Practice practice(GetParam());
    const std::string before = feeTables(practice.db);
    practice.db.gfix({QStringLiteral("-mode"), QStringLiteral("read_only")});
    const InstallOutcome outcome = practice.run();
    EXPECT_EQ(kindOf(outcome), "Stopped") << shape(outcome);
    // Applied by hand, the script copy would be refused the same way.
    const Outcome::Stopped& stopped = factsOf<Outcome::Stopped>(outcome);
    EXPECT_FALSE(stopped.advice.scriptCopyMayHelp);
    EXPECT_TRUE(stopped.advice.instead.contains(QStringLiteral("read-only")))
        << stopped.reason.toStdString() << stopped.advice.instead.toStdString();
    practice.install.reset();
    EXPECT_EQ(feeTables(practice.db), before);
}

TEST_P(Install, RefusedChecksChangeNothingAndTheNextTryGoesOn)
{
    Practice practice(GetParam());
    const QString settings = practice.db.folder().path() + settingsFileName;
    QFile::remove(settings);
    EXPECT_EQ(shape(practice.run()), shape(before(Outcome::Refused{ScreenTexts::settingsMissing})));
    EXPECT_EQ(practice.install->stage(), InstallStage::Ready);
    practice.db.folder().write(settingsFileName, "");
    EXPECT_EQ(shape(practice.runTyping(QString())), shape(before(Outcome::Refused{ScreenTexts::passwordMissing})));
    EXPECT_EQ(practice.install->stage(), InstallStage::Ready);
    EXPECT_TRUE(practice.events.events.isEmpty());
    EXPECT_EQ(practice.db.count(QStringLiteral("SELECT COUNT(*) FROM ITEMS")), 3);

    EXPECT_EQ(shape(practice.run()), completeRun(0));
}

TEST_P(Install, AConnectionFailureEndsTheInstall)
{
    Practice practice(GetParam());
    QFile::remove(practice.db.path());
    const InstallOutcome outcome = practice.run();
    EXPECT_EQ(kindOf(outcome), "Stopped");
    EXPECT_TRUE(reasonOf(outcome).startsWith(QStringLiteral("[FireDAC][Phys][FB]"))) << shape(outcome);
    EXPECT_TRUE(std::holds_alternative<Outcome::OutsideTheStatements>(factsOf<Outcome::Stopped>(outcome).point));
    EXPECT_EQ(practice.install->stage(), InstallStage::Ended);
    EXPECT_TRUE(practice.events.events.isEmpty());
}

TEST_P(Install, ALogThatCannotBeWrittenIsToldAndTheRunIsNotKept)
{
    const struct {
        const char* blocker;
        void (*block)(const Practice&);
        QString (*reason)();
    } cases[] = {
        {"no table folder", [](const Practice& p) { QDir(p.db.folder().path() + "Tables").removeRecursively(); },
         missingFolderReason},
        {"a folder at the log's name", [](const Practice& p) { QDir().mkpath(p.logPath()); }, folderAtNameReason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocker);
        Practice practice(GetParam(), upgraded + QStringLiteral("ALTER TABLE TIERS DROP TIER_TAX;"));
        c.block(practice);
        const std::string before = feeTables(practice.db);
        const InstallOutcome outcome = practice.run();
        const InstallOutcome expected(
            Outcome::NotInstalled{scheduleRowCount("TIERS") /* every TIERS insert */, FeeSchedule::statementCount()},
            false,
            Outcome::LogNotWritten{QStringLiteral("Cannot create file \"%1\". %2").arg(practice.logPath(), c.reason())});
        EXPECT_EQ(shape(outcome), shape(expected));
        EXPECT_EQ(practice.install->stage(), InstallStage::Finished);
        EXPECT_EQ(practice.events.events.last(), QStringLiteral("after"));
        EXPECT_EQ(feeTables(practice.db), before);
    }
}

TEST(InstallOnServer, AClosedPortEndsTheInstall)
{
    SKIP_UNLESS_TEST_SERVER();
    Practice practice(Engine::Server);
    practice.install->Connection.Params().setValue(QStringLiteral("Server"), QStringLiteral("127.0.0.1/1"));
    const InstallOutcome outcome = practice.run();
    EXPECT_EQ(kindOf(outcome), "Stopped");
    EXPECT_TRUE(reasonOf(outcome).contains(QStringLiteral("\"127.0.0.1\"")) && reasonOf(outcome).contains(u'\n'))
        << shape(outcome);
}

TEST(InstallOnServer, LocalModeOnADatabaseOfTheOtherMajorVersionFailsWithTheEnginesWords)
{
    SKIP_UNLESS_TEST_SERVER();
    // The file the server wrote, opened in LOCAL mode by the embedded engine of this client.
    Practice practice(Engine::Server);
    const QString ods = QStringLiteral("SELECT MON$ODS_MAJOR || '.' || MON$ODS_MINOR FROM MON$DATABASE");
    const QString serverOds = practice.db.rows(ods).value(0);
    const QString embeddedOds = PracticeDb(Engine::Embedded, QString(), PracticeDb::Rows::None).rows(ods).value(0);
    if (serverOds == embeddedOds)
        GTEST_SKIP() << "the server's on-disk structure is the embedded engine's, " << serverOds.toStdString();
    practice.db.openWithoutServer();
    practice.restart();
    const InstallOutcome outcome = practice.run();
    EXPECT_EQ(kindOf(outcome), "Stopped");
    // The engine names the newest minor version it supports, not the one it writes.
    const QString embeddedMajor = embeddedOds.section(u'.', 0, 0);
    EXPECT_TRUE(reasonOf(outcome).contains(QStringLiteral("unsupported on-disk structure for file %1; found %2, support %3.")
                                            .arg(practice.db.path(), serverOds, embeddedMajor)))
        << shape(outcome);
    EXPECT_EQ(practice.install->stage(), InstallStage::Ended);
}

#ifndef _WIN32 // mounts a file system of its own, and starts a server of its own
TEST_P(Install, AFullDiskStopsTheRunAndLeavesTheFeeTablesAsTheyWere)
{
    // The active rows and the new schedule's rows: 20,000 rows are too many to dump.
    const QString activeRows = QStringLiteral("SELECT IS_ACTIVE || SCHEDULE_DATE || ' ' || COUNT(*) FROM ITEMS WHERE "
                                              "IS_ACTIVE = 'T' OR SCHEDULE_DATE = '%1' GROUP BY IS_ACTIVE, SCHEDULE_DATE")
                                   .arg(Edition::scheduleDate);
    // A server of the test's own: a full disk may take the server down with it (Firebird 5's does).
    std::optional<TestServer> server;
    if (GetParam() == Engine::Server)
        server.emplace();
    // Pages filled to the brim, so marking the earlier rows inactive needs new ones.
    Practice practice = server ? Practice(*server, upgraded) : Practice(GetParam(), upgraded);
    if (GetParam() == Engine::Embedded && practice.db.engineMajorVersion() >= 4)
        GTEST_SKIP() << "Firebird 4's and 5's embedded engines can end the whole process on a full disk (an "
                        "exception of their own escapes them: 5's every time, 4's about one run in fifteen), "
                        "which no program that loads them can handle";
    practice.db.gfix({QStringLiteral("-use"), QStringLiteral("full")});
    practice.db.isql(QStringLiteral("SET TERM ^;\nEXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
                                    "WHILE (I < 20000) DO BEGIN I = I + 1; INSERT INTO ITEMS (SCHEDULE_DATE, ITEM, "
                                    "DESCRIPTION, IS_ACTIVE) VALUES ('2020-07-01', :I, UUID_TO_CHAR(GEN_UUID()), 'T'); END\n"
                                    "END^\nSET TERM ;^\nCOMMIT;"));
    // The database on a disk with no room for it to grow.
    const SmallFileSystem disk(QFileInfo(practice.db.path()).size() + 64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason();
    const QString onDisk = disk.path() + QStringLiteral("Tarlow.fdb");
    ASSERT_TRUE(QFile::copy(practice.db.path(), onDisk));
    disk.fill();
    practice.install->Connection.Params().setValue(QStringLiteral("Database"), onDisk);

    const QStringList activeBefore = practice.db.rows(activeRows);
    const InstallOutcome outcome = practice.run();
    // The engine gave the transaction up: the run stopped there, and nothing of it is kept.
    EXPECT_EQ(kindOf(outcome), "Stopped") << shape(outcome);
    EXPECT_FALSE(std::holds_alternative<Outcome::OutsideTheStatements>(factsOf<Outcome::Stopped>(outcome).point))
        << shape(outcome);
    practice.install.reset();
    if (server)
        server->kill();
    practice.db.openWithoutServer();
    QFile::remove(practice.db.path());
    ASSERT_TRUE(QFile::copy(onDisk, practice.db.path()));
    EXPECT_EQ(practice.db.rows(activeRows), activeBefore);
}
#endif

#ifndef _WIN32 // kills a server of its own: Linux processes, which Wine cannot give the tests
TEST(InstallOnServer, AServerKilledMidRunLeavesTheFeeTablesAsTheyWere)
{
    TestServer server;
    ASSERT_TRUE(server.running());
    // Rows slow enough that the run lasts seconds on any machine, so that the kill comes mid-run.
    Practice practice(server, upgraded + slowInserts(QStringLiteral("ITEMS"), 2000000));
    const std::string before = feeTables(practice.db);
    std::thread killer;
    practice.events.onBeforeExecute = [&] {
        killer = std::thread([&] {
            QThread::msleep(300);
            server.kill();
        });
    };
    const InstallOutcome outcome = practice.run();
    killer.join();

    EXPECT_EQ(kindOf(outcome), "Stopped") << shape(outcome);
    EXPECT_TRUE(reasonOf(outcome).startsWith(QStringLiteral("[FireDAC][Phys][FB]"))) << shape(outcome);
    const auto& at = std::get<Outcome::AtStatement>(factsOf<Outcome::Stopped>(outcome).point);
    EXPECT_GT(at.number, 2) << shape(outcome);
    EXPECT_LT(at.number, 2 + scheduleRowCount("ITEMS")) << shape(outcome);
    EXPECT_EQ(practice.install->stage(), InstallStage::Finished);
    practice.db.openWithoutServer();
    EXPECT_EQ(feeTables(practice.db), before);
}

// The connection lost as the statements go together, through a relay that
// cuts it once the server has run them all and answered: no statement can be
// run again to tell where the run stopped, and nothing of it is kept.
TEST(InstallOnServer, AConnectionLostWhileTheStatementsRunTogetherIsToldSoAndChangesNothing)
{
    SKIP_UNLESS_TEST_SERVER();
    Practice practice(Engine::Server, upgraded);
    const std::string before = feeTables(practice.db);
    LinkRelay relay(practice.db.server().section(u'/', 1).toInt());
    practice.install->Connection.Params().setValue(QStringLiteral("Server"), relay.address());
    practice.events.onBeforeExecute = [&] { relay.cutNextRequest(LinkRelay::Cut::AfterTheAnswer, false); };
    const InstallOutcome outcome = practice.run();
    EXPECT_TRUE(relay.cutDone());
    EXPECT_EQ(kindOf(outcome), "Stopped") << shape(outcome);
    EXPECT_TRUE(std::holds_alternative<Outcome::AmongThoseSentTogether>(factsOf<Outcome::Stopped>(outcome).point))
        << shape(outcome);
    EXPECT_EQ(feeTables(practice.db), before);
}

// The connection lost at the commit, through a relay that cuts it: before the
// server has the commit, or after it committed and answered. The program reads
// the database anew and tells what it holds, or that it cannot tell.
TEST(InstallOnServer, ACommitWhoseAnswerIsLostIsToldAsTheDatabaseHoldsIt)
{
    SKIP_UNLESS_TEST_SERVER();
    using Cut = LinkRelay::Cut;
    const struct {
        const char* what;
        Cut cut;
        bool outOfReach;
        std::string kind;
        bool installed;
    } cases[] = {
        {"cut before the server has the commit", Cut::BeforeTheServer, false, "Stopped", false},
        {"cut after the server committed", Cut::AfterTheAnswer, false, "Installed", true},
        {"cut after the server committed, the server out of reach", Cut::AfterTheAnswer, true, "Unknown", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Practice practice(Engine::Server, upgraded);
        const std::string before = feeTables(practice.db);
        LinkRelay relay(practice.db.server().section(u'/', 1).toInt());
        practice.install->Connection.Params().setValue(QStringLiteral("Server"), relay.address());
        // The run's commit is the first after its statements.
        bool ran = false;
        practice.events.onAfterExecute = [&] { ran = true; };
        practice.install->FDTransaction.BeforeCommit = [&] {
            if (ran && !relay.cutDone())
                relay.cutNextRequest(c.cut, c.outOfReach);
        };
        const InstallOutcome outcome = practice.run();
        EXPECT_TRUE(relay.cutDone());
        EXPECT_EQ(kindOf(outcome), c.kind) << shape(outcome);
        EXPECT_EQ(practice.install->stage(), InstallStage::Finished);
        // The way back stays where the schedule may be in (its checks tell), and only there.
        EXPECT_EQ(QDir(practice.sqlDir).entryList(QDir::Files).size(), c.installed ? 1 : 0);
        if (c.installed) {
            EXPECT_EQ(texts(readBackNow(practice.db)), "");
        } else {
            EXPECT_EQ(feeTables(practice.db), before);
            EXPECT_FALSE(reasonOf(outcome).isEmpty());
        }
        if (c.outOfReach) {
            practice.restart(); // the next run tells
            EXPECT_EQ(kindOf(practice.run()), "AlreadyInstalled");
        }
    }
}

// The test program started again as a copy of the program that installs into
// the practice's folder, and killed mid-run.
TEST_P(Install, AProgramKilledMidRunLeavesTheFeeTablesAsTheyWere)
{
    // Rows slow enough that the run lasts seconds on any machine, so that the kill comes mid-run.
    Practice practice(GetParam(), upgraded + slowInserts(QStringLiteral("ITEMS"), 2000000));
    const std::string before = feeTables(practice.db);
    QProcess copy;
    copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const ConnectionSettings settings = practice.db.settings();
    copy.start(QCoreApplication::applicationFilePath(),
               {installingCopyArgument, practice.db.folder().path(), practice.logPath(), settings.vendorLib,
                settings.server, settings.database, practice.db.password()});
    while (!copy.readAllStandardOutput().contains(installingCopyRunning) && copy.waitForReadyRead(30000)) {
    }
    ASSERT_EQ(copy.state(), QProcess::Running) << "the copy never began its run";
    QThread::msleep(300);
    copy.kill(); // SIGKILL: no destructor, no rollback of its own
    copy.waitForFinished();
    ASSERT_EQ(copy.exitStatus(), QProcess::CrashExit) << "the copy ended before it was killed";
    EXPECT_EQ(feeTables(practice.db), before);
    // Nothing of it holds the next copy back.
    practice.db.isql(QStringLiteral("DROP TRIGGER SLOW_ITEMS;\nCOMMIT;"));
    practice.restart();
    EXPECT_EQ(shape(practice.run()), completeRun(0, false));
}
#endif

#ifndef _WIN32 // starts a Linux program of its own, which Wine cannot give the tests
// A program that has nothing to do with installing but the name: a copy of
// isql-fb, attached while its input stays open, after it ran `sql`. The name
// may be a path of folders below the test's own.
class IdleProgramNamed {
public:
    IdleProgramNamed(const PracticeDb& db, const QString& fileName, const QByteArray& sql = {})
        : m_file(m_folder.path() + fileName)
    {
        QDir().mkpath(QFileInfo(m_file).absolutePath());
        QFile::copy(machineIsql(), m_file); // a program that runs from any folder
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::ExeOwner);
        m_isql.start(m_file, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                              QStringLiteral("-password"), db.password(), db.hostAttachString()});
        m_isql.write(sql + "SELECT 'attached' FROM RDB$DATABASE;\n");
        QByteArray output;
        while (!(output += m_isql.readAllStandardOutput()).contains("attached") && m_isql.waitForReadyRead(10000)) {
        }
        m_attached = output.contains("attached");
    }
    ~IdleProgramNamed()
    {
        m_isql.closeWriteChannel();
        m_isql.waitForFinished(10000);
    }

    // Firebird 2.5 refuses an attachment whose program path is longer than 255 bytes.
    bool attached() const { return m_attached; }

private:
    TempFolder m_folder;
    QString m_file;
    QProcess m_isql;
    bool m_attached = false;
};

TEST(InstallOnServer, AnIdleProgramUnderTheProgramsNameHoldsNoInstallBack)
{
    SKIP_UNLESS_TEST_SERVER();
    Practice practice(Engine::Server);
    const IdleProgramNamed idle(practice.db, programName);
    EXPECT_EQ(shape(practice.run()), completeRun(0));
}

TEST(InstallOnServer, AProgramOfAnyPathLengthOrCharactersHoldsNoInstallBackAndIsNamedWhereTheServerCanTell)
{
    SKIP_UNLESS_TEST_SERVER();
    const struct {
        const char* what;
        QString fileName;
        bool longerThanTheServerKeeps; // than 255 bytes
    } cases[] = {
        {"a path of more than 255 characters",
         QString(90, u'd') + u'/' + QString(90, u'e') + u'/' + QString(60, u'f') + QStringLiteral("/front desk"), true},
        {"characters beyond ASCII", QStringLiteral("Réception – Zürich ✓"), false},
    };
    const QByteArray markInstalling = QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', '%1', '%2') FROM RDB$DATABASE;\n")
                                          .arg(InstallMark::name, InstallMark::installing)
                                          .toUtf8();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Practice practice(Engine::Server);
        {
            // The program holds the claim, as a copy installing would.
            const IdleProgramNamed holder(practice.db, c.fileName, markInstalling);
            if (!holder.attached()) {
                // The server refused it: nothing to name, nothing held back. Only a path too long for it is refused.
                EXPECT_TRUE(c.longerThanTheServerKeeps);
                continue;
            }
            DataComponents copy(practice.db);
            copy.connection.setConnected(true);
            InstallMark claimer(copy.connection);
            bool monitoringReadable = true;
            try {
                installMarks(copy.connection, InstallMark::installing);
            } catch (const Failure& failure) {
                // Firebird 3 cannot read its monitoring tables at all while such a path is attached.
                EXPECT_TRUE(failure.message().contains(QStringLiteral("string right truncation"))) << failure.message().toStdString();
                monitoringReadable = false;
            }
            if (monitoringReadable) {
                EXPECT_FALSE(claimer.claim());
                // A server may cut a path longer than its monitoring tables hold.
                const QString named = claimer.otherCopy().program;
                if (!c.longerThanTheServerKeeps || named.size() != 255) {
                    EXPECT_TRUE(named.endsWith(c.fileName.right(10))) << named.toStdString();
                }
            } else {
                EXPECT_TRUE(claimer.claim()); // no copy can see another: the reservation keeps a second one out
                // Nor can a refused reservation say who holds the tables; it says why.
                const OtherProgram other(practice.db, "ITEMS");
                const InstallOutcome refused = practice.run();
                EXPECT_TRUE(reasonOf(refused).contains(ScreenTexts::holdersUnreadable(
                    QStringLiteral("[FireDAC][Phys][FB]arithmetic exception, numeric overflow, or string truncation"))))
                    << shape(refused);
                practice.restart();
            }
        }
        const IdleProgramNamed idle(practice.db, c.fileName);
        EXPECT_EQ(shape(practice.run()), completeRun(0));
    }
}

TEST(InstallOnServer, ThisProgramRunFromAPathOfMoreThan255CharactersInstalls)
{
    SKIP_UNLESS_TEST_SERVER();
    // A copy of this test program, deep in folders, runs an install test.
    const TempFolder folder;
    const QString program = folder.path() + QString(90, u'd') + u'/' + QString(90, u'e') + u'/' + QString(60, u'f')
                            + QStringLiteral("/tallowmark_tests");
    QDir().mkpath(QFileInfo(program).absolutePath());
    ASSERT_TRUE(QFile::copy(QStringLiteral("/proc/self/exe"), program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    const HostRun run = runHostProgram(
        program, {QStringLiteral("--gtest_filter=Engines/Install.AllStatementsSucceedQuietlyAndLeaveAnOldLogAlone/Server")});
    EXPECT_EQ(run.exitCode, 0) << (run.output + run.errors).toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << run.output.toStdString();
}
#endif

TEST_P(Install, ACopyWhoseInstallFailedHoldsNoOtherBackWhileItsBoxIsOpen)
{
    Practice practice(GetParam());
    InstallOutcome failed;
    {
        // The practice program keeps ITEMS to itself: the install cannot reserve it.
        OtherProgram other(practice.db, "ITEMS");
        failed = practice.run();
    }
    ASSERT_EQ(kindOf(failed), "Stopped") << shape(failed);
    std::unique_ptr<FeeScheduleInstall> failedCopy = std::move(practice.install);
    ASSERT_TRUE(failedCopy->Connection.connected()); // as the failure left it, until the window closes

    practice.restart();
    EXPECT_EQ(shape(practice.run()), completeRun(0));
    failedCopy.reset();
    EXPECT_EQ(practice.activeItems(), scheduleRowCount("ITEMS"));
}

TEST(InstallOnServer, OfTwoInstallsStartedTogetherOneInstallsTheScheduleAndTheOtherIsRefused)
{
    SKIP_UNLESS_TEST_SERVER();
    // Both copies attach first, in this order; then they install at once, each
    // taking about a second, with a head start for one or the other.
    for (const bool olderStartsFirst : {true, false}) {
        SCOPED_TRACE(olderStartsFirst ? "the older copy starts first" : "the newer copy starts first");
        Practice older(Engine::Server, slowInserts(QStringLiteral("ITEMS"), 4900000 / scheduleRowCount("ITEMS")));
        Practice newer(Engine::Server);
        newer.db.folder().write(settingsFileName, "");
        for (Practice* p : {&older, &newer}) {
            applyConnectionSettings(older.db.settings(), older.db.password(), p->install->Connection,
                                    p->install->FBDriverLink);
            p->install->Connection.setConnected(true);
        }
        Practice& early = olderStartsFirst ? older : newer;
        Practice& late = olderStartsFirst ? newer : older;
        InstallOutcome earlyOutcome;
        std::thread earlyThread([&] { earlyOutcome = early.run(); });
        DataComponents watcher(older.db);
        watcher.connection.setConnected(true);
        for (int wait = 0; wait < 3000 && installMarks(watcher.connection, InstallMark::installing) == 0; ++wait)
            QThread::msleep(10);
        const InstallOutcome lateOutcome = late.run();
        earlyThread.join();

        EXPECT_EQ(kindOf(earlyOutcome), "Installed") << shape(earlyOutcome);
        const Outcome::Stopped& refused = factsOf<Outcome::Stopped>(lateOutcome);
        EXPECT_EQ(shape(lateOutcome), shape(before(Outcome::Stopped{refused.reason, refused.advice, {}})));
        expectRefusalNamesThisProgram(refused.reason, older.db);
        EXPECT_EQ(older.activeItems(), scheduleRowCount("ITEMS"));
        for (const FeeSchedule::ScheduleRows& rows : FeeSchedule::scheduleRows) {
            for (const QString& which : {QStringLiteral("IS_ACTIVE = 'T'"), "SCHEDULE_DATE = '" + Edition::scheduleDate + "'"}) {
                EXPECT_EQ(older.db.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(latin1(rows.table), which)),
                          int(rows.rowCount()));
            }
        }
    }
}

INSTANTIATE_ON_EVERY_ENGINE(Install);
} // namespace
