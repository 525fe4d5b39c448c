#include "HostPath.h"
#include "HostProcess.h"
#include "PracticeDb.h"
#include "RecordingMessageBoxes.h"
#include "db/InstallerCopies.h"
#include "db/PracticeDatabase.h"
#include "platform/Failure.h"
#include "firebird/FbQuery.h"
#include "update/FeeScheduleData.h"
#include "update/FeeScheduleScript.h"
#include "update/InstallAction.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <thread>

namespace {
using namespace FeeSchedule;

// A decimal literal as the database shows it at a column's scale.
QString atScale(const char* literal, int scale)
{
    if (!literal)
        return QStringLiteral("Null");
    QString text = QString::fromLatin1(literal);
    if (!text.contains(u'.'))
        text += u'.';
    return text.leftJustified(text.indexOf(u'.') + 1 + scale, u'0');
}

// The rows the schedule must leave, in dump() form and order.
QStringList expectedRows(const QString& table)
{
    QStringList rows;
    const QString date = QString::fromLatin1(scheduleDate.data(), scheduleDate.size());
    if (table == QStringLiteral("ITEMS")) {
        for (const ItemRow& r : items) {
            QStringList cols{date, r.item, r.description, atScale(r.amount, 2), atScale(r.taxableAmount, 2),
                             atScale(r.tax, 2), atScale(r.total, 2), atScale(r.taxRate, 5)};
            for (size_t bit = 0; bit < itemFlagColumns.size(); ++bit)
                cols << ((r.flags & (1u << bit)) ? QStringLiteral("T") : QStringLiteral("F"));
            rows << (cols << QStringLiteral("T") << QStringLiteral("Null")).join(u'|');
        }
    } else if (table == QStringLiteral("TIERS")) {
        for (const TierRow& r : tiers)
            rows << QStringList{date, r.tier, r.description, atScale(r.amount, 2), atScale(r.tax, 2), "T", "Null"}.join(u'|');
    } else {
        for (const FeeRow& r : fees)
            rows << QStringList{date, r.fee, r.description, atScale(r.amount, 2), atScale(r.taxableAmount, 2),
                                atScale(r.tax, 2), atScale(r.total, 2), "T", "Null"}.join(u'|');
    }
    rows.sort();
    return rows;
}

const QStringList tables{QStringLiteral("ITEMS"), QStringLiteral("TIERS"), QStringLiteral("HSP_FEES")};

class Firebird : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (!PracticeDb::available(GetParam()))
            GTEST_SKIP() << PracticeDb::skipReason(GetParam()).toStdString();
    }

    // Connects, upgrades ITEMS and runs the whole script; returns the failures' messages.
    static QStringList install(const PracticeDb& db)
    {
        DataComponents data(db);
        QStringList failures;
        data.script.SQL = scriptLines();
        data.script.OnError = [&](const Failure& f) { failures << f.message(); };
        data.connection.setConnected(true);
        FbQuery probe(data.connection);
        PracticeDatabase::ensureNonFollowUpColumn(data.connection, probe);
        EXPECT_TRUE(data.script.ValidateAll());
        const bool succeeded = data.script.ExecuteAll();
        EXPECT_EQ(succeeded, failures.isEmpty());
        EXPECT_EQ(data.script.TotalErrors(), failures.size());
        data.connection.setConnected(false);
        return failures;
    }

    static void expectScheduleInstalled(const PracticeDb& db)
    {
        for (const QString& table : tables) {
            EXPECT_EQ(lines(db.dump(table, QStringLiteral("SCHEDULE_DATE = '2026-07-01'"))), lines(expectedRows(table)));
            EXPECT_EQ(db.rows(QStringLiteral("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM %1 WHERE IS_ACTIVE = 'T' AND "
                                             "SCHEDULE_DATE <> '2026-07-01'").arg(table)),
                      QStringList({"0"}));
        }
    }
};

TEST_P(Firebird, ProbeKnowsTheColumnsAndTheUpgradeAddsTheMissingOne)
{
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

        EXPECT_TRUE(PracticeDatabase::ensureNonFollowUpColumn(data.connection, probe));
        EXPECT_FALSE(PracticeDatabase::ensureNonFollowUpColumn(data.connection, probe)); // already there: nothing sent
        EXPECT_TRUE(probe.FindField(QStringLiteral("non_follow_up_item")));
        data.connection.setConnected(false);
        if (rows == PracticeDb::Rows::LastYear) {
            EXPECT_EQ(db.rows(QStringLiteral("SELECT DISTINCT NON_FOLLOW_UP_ITEM FROM ITEMS")), QStringList({"F"}));
        }
    }
}

TEST_P(Firebird, ACompleteRunLeavesExactlyTheScheduleActiveAndASecondRunTheSame)
{
    const PracticeDb db(GetParam());
    EXPECT_EQ(install(db), QStringList());
    expectScheduleInstalled(db);
    // Last year's rows stay, inactive.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT ITEM || IS_ACTIVE FROM ITEMS WHERE SCHEDULE_DATE = '2025-07-01' ORDER BY ITEM")),
              QStringList({"600F", "630F", "700F"}));

    QStringList first;
    for (const QString& table : tables)
        first << db.dump(table);
    EXPECT_EQ(install(db), QStringList());
    QStringList second;
    for (const QString& table : tables)
        second << db.dump(table);
    EXPECT_EQ(lines(second), lines(first));
}

TEST_P(Firebird, FailingStatementsAreRolledBackReportedAndTheRunGoesOn)
{
    const PracticeDb db(GetParam(), QStringLiteral("ALTER TABLE TIERS DROP TIER_TAX;\n"
                                                   "ALTER TABLE HSP_FEES ADD CONSTRAINT FEE_LIMIT CHECK (FEE_AMOUNT < 52);"));
    const QStringList failures = install(db);
    ASSERT_EQ(failures.size(), 4 + 2) << lines(failures); // every TIERS insert; the two HSP_FEES rows of 52.90
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(failures[i].startsWith(QStringLiteral("[FireDAC][Phys][FB]Dynamic SQL Error\r\n"))) << failures[i].toStdString();
        EXPECT_TRUE(failures[i].contains(QStringLiteral("\r\nColumn unknown\r\nTIER_TAX\r\n"))) << failures[i].toStdString();
    }
    EXPECT_TRUE(failures[4].startsWith(QStringLiteral("[FireDAC][Phys][FB]Operation violates CHECK constraint FEE_LIMIT on view or table HSP_FEES")))
        << failures[4].toStdString();

    EXPECT_EQ(lines(db.dump(QStringLiteral("ITEMS"), QStringLiteral("SCHEDULE_DATE = '2026-07-01'"))),
              lines(expectedRows("ITEMS")));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT TIER || IS_ACTIVE FROM TIERS ORDER BY TIER")), QStringList({"C1F", "C2F"}));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT FEE FROM HSP_FEES WHERE IS_ACTIVE = 'T' ORDER BY FEE")),
              QStringList({"DISPENSING_FEE", "FEE_DVA_TOPUP", "REPLACEMENT_FEE"}));
}

TEST_P(Firebird, ConnectFailuresCarryTheClientsMessage)
{
    const PracticeDb db(GetParam());
    DataComponents data(db);
    if (GetParam() == Engine::Embedded) {
        data.link.VendorLib = db.folder().path() + QStringLiteral("missing/libfbembed.so");
        try {
            data.connection.setConnected(true);
            FAIL();
        } catch (const Failure& f) {
            EXPECT_TRUE(f.message().startsWith(QStringLiteral("[FireDAC][Phys][FB]Cannot load the Firebird client library \"")
                                               + data.link.VendorLib + "\": "))
                << f.message().toStdString();
        }
        data.link.VendorLib = db.vendorLib();
        data.connection.Params().setValue(QStringLiteral("Database"), db.folder().path() + "absent.fdb");
    } else {
        data.connection.Params().setValue(QStringLiteral("Password"), QStringLiteral("wrong"));
    }
    try {
        data.connection.setConnected(true);
        FAIL();
    } catch (const Failure& f) {
        const QString expected = GetParam() == Engine::Embedded
                                     ? QStringLiteral("[FireDAC][Phys][FB]I/O error during \"open\" operation for file \"")
                                     : QStringLiteral("[FireDAC][Phys][FB]Your user name and password are not defined.");
        EXPECT_TRUE(f.message().startsWith(expected)) << f.message().toStdString();
    }
    EXPECT_FALSE(data.connection.connected());
}

TEST_P(Firebird, TheCopyOnDiskAppliedByIsqlLeavesTheSameRows)
{
    const PracticeDb ours(GetParam());
    install(ours);

    const PracticeDb theirs(GetParam(), PracticeDatabase::upgradeStatement + u';');
    writeScriptCopy(theirs.folder().path(), scriptLines().join(QStringLiteral("\r\n")));
    theirs.isql(QString(), {QStringLiteral("-i"), hostPath(theirs.folder().path() + scriptCopyFileName)});
    for (const QString& table : tables)
        EXPECT_EQ(lines(theirs.dump(table)), lines(ours.dump(table)));
}

// Connections from this process count as copies of the program under this name.
QString thisProgramsName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

TEST_P(Firebird, OfCopiesAttachedTogetherOnlyTheFirstGoesOn)
{
#ifdef _WIN32
    GTEST_SKIP() << ownProcessesSkipReason;
#endif
    if (GetParam() == Engine::Embedded)
        GTEST_SKIP() << "copies are processes of their own, and the embedded engine admits one process at a time";
    const PracticeDb db(GetParam());
    DataComponents first(db);
    DataComponents second(db);
    first.connection.setConnected(true);
    second.connection.setConnected(true);
    FbQuery firstQuery(first.connection);
    FbQuery secondQuery(second.connection);
    // Whichever looks first: the attachment order decides.
    EXPECT_TRUE(InstallerCopies::olderCopyAttached(secondQuery, thisProgramsName()));
    EXPECT_FALSE(InstallerCopies::olderCopyAttached(firstQuery, thisProgramsName()));
    EXPECT_FALSE(InstallerCopies::olderCopyAttached(firstQuery, QStringLiteral("Tallowmark26")));
    first.connection.setConnected(false);
    EXPECT_FALSE(InstallerCopies::olderCopyAttached(secondQuery, thisProgramsName()));
}

// An install as the window runs it, without the window, so it can run on a thread of its own.
struct HeadlessInstall : InstallWindow {
    explicit HeadlessInstall(const PracticeDb& practice) : db(practice), data(practice)
    {
        db.folder().write(QStringLiteral("Firebird.ini"), "[Connection]\n");
        data.script.SQL = scriptLines();
    }
    void run()
    {
        InstallContext context{thisProgramsName(), db.folder().path(), db.folder().path(),
                               db.folder().path() + QStringLiteral("errors.log"), data.connection, probe, data.script,
                               boxes};
        installClick(*this, context);
    }

    QString buttonCaption() const override { return caption; }
    void setButtonCaption(const QString& text) override { caption = text; }
    bool passwordBoxVisible() const override { return false; } // the connection has it already
    QString passwordText() const override { return QString(); }
    void closeWindow() override {}

    const PracticeDb& db;
    DataComponents data;
    std::unique_ptr<FbQuery> probe = std::make_unique<FbQuery>(data.connection);
    RecordingMessageBoxes boxes;
    QString caption = QStringLiteral("Install Update");
};

TEST_P(Firebird, TwoInstallsStartedTogetherLeaveOneScheduleAndOneRefusal)
{
#ifdef _WIN32
    GTEST_SKIP() << ownProcessesSkipReason;
#endif
    if (GetParam() == Engine::Embedded)
        GTEST_SKIP() << "copies are processes of their own, and the embedded engine admits one process at a time";
    // Two copies attached at the same moment, in this order; then both install
    // at once, each taking about a second.
    const PracticeDb db(GetParam(), slowInserts(QStringLiteral("ITEMS"), 100000));
    HeadlessInstall first(db);
    HeadlessInstall second(db);
    first.data.connection.setConnected(true);
    second.data.connection.setConnected(true);
    std::thread secondThread([&] { second.run(); });
    first.run();
    secondThread.join();

    EXPECT_EQ(first.caption, QStringLiteral("Finish"));
    EXPECT_EQ(first.boxes.shown, QStringList());
    EXPECT_EQ(second.caption, QStringLiteral("Install Update"));
    EXPECT_EQ(lines(second.boxes.shown),
              lines({QStringLiteral("warning: ")
                     + InstallTexts::installFailure(InstallTexts::anotherCopyInstalling, db.folder().path())}));
    expectScheduleInstalled(db);
}

INSTANTIATE_TEST_SUITE_P(Engines, Firebird, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const ::testing::TestParamInfo<Engine>& info) { return std::string(engineName(info.param)); });
} // namespace
