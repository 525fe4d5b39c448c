#include "Edition.h"
#include "InstallPractice.h"
#include "RecordingMessageBoxes.h"
#include "ScheduleRowsOf.h"
#include "SmallFileSystem.h"
#include "app/InstallReport.h"
#include "update/InstallTexts.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A practice that entered rows of its own with the schedule date before the
// install, in columns of every kind: its own tier, and a schedule item with
// other values, a tag, a note and a rate of five decimals; NULLs and
// apostrophes; blobs of text and of bytes; a column it computes; history of an older year.
QString practiceOwnRows()
{
    const QString item = rowsOf("ITEMS").front()["ITEM"];
    return upgraded
           + QStringLiteral("\nALTER TABLE ITEMS ADD NOTES BLOB SUB_TYPE 1;\n"
                            "ALTER TABLE TIERS ADD PICTURE BLOB SUB_TYPE 0;\n"
                            "ALTER TABLE ITEMS ADD SHOWN_AS COMPUTED BY (ITEM || ' ' || DESCRIPTION);\n"
                            "COMMIT;\n"
                            "INSERT INTO TIERS (SCHEDULE_DATE, TIER, DESCRIPTION, TIER_AMOUNT, TIER_TAX, IS_ACTIVE, "
                            "PICTURE) VALUES ('%1', 'OWN', 'Practice''s own tier', 100, NULL, 'T', x'C0FFEE');\n"
                            "INSERT INTO ITEMS (SCHEDULE_DATE, ITEM, DESCRIPTION, ITEM_AMOUNT, TAX_RATE, IS_ACTIVE, "
                            "TAG, NOTES) VALUES ('%1', '%2', 'O''Brien''s fitting', 99.99, 0.12345, 'T', 'favourite', "
                            "'A note, it''s ours');\n"
                            "INSERT INTO ITEMS (SCHEDULE_DATE, ITEM, DESCRIPTION, ITEM_AMOUNT, IS_ACTIVE) "
                            "VALUES ('2024-07-01', '600', 'First Assessment', 150.25, 'F');\n"
                            "COMMIT;\n")
                 .arg(Edition::scheduleDate, item);
}
const int practiceRowsOfTheDate = 2;

// Years of history: 20,000 older items over eight years, with descriptions
// as long as the column holds, those that `active` says still active.
QString history(const QString& active)
{
    return QStringLiteral("SET TERM ^;\n"
                          "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 20000) DO BEGIN "
                          "INSERT INTO ITEMS (SCHEDULE_DATE, ITEM, DESCRIPTION, ITEM_AMOUNT, IS_ACTIVE) VALUES ("
                          "DATEADD(-1 - MOD(:i, 8) YEAR TO DATE '2025-07-01'), 'H' || :i, "
                          "RPAD('History item ' || :i, 96, '.'), :i / 100.0, IIF(%1, 'T', 'F')); i = i + 1; END END^\n"
                          "SET TERM ;^\n"
                          "COMMIT;\n")
        .arg(active);
}
// One year's items all still active, and a third of another's.
const QString someHistoryActive = QStringLiteral("MOD(:i, 8) = 0 OR MOD(:i, 24) = 1");

QString read(const QString& path)
{
    return QString::fromLocal8Bit(TempFolder::read(path));
}

using WayBack = EngineTest;

TEST_P(WayBack, PutsBackRowForRowWhatTheInstallReplacedAndOnlyOnce)
{
    const struct {
        const char* what;
        QString schema;
        int practiceRows;
        PracticeDb::Dialect dialect;
    } cases[] = {
        {"rows of the practice's with the schedule date", practiceOwnRows(), practiceRowsOfTheDate,
         PracticeDb::Dialect::Three},
        {"the same in an older practice's dialect 1 database", practiceOwnRows(), practiceRowsOfTheDate,
         PracticeDb::Dialect::One},
        {"20,000 older rows", upgraded + history(someHistoryActive), 0, PracticeDb::Dialect::Three},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Practice practice(GetParam(), c.schema, c.dialect);
        const std::string before = feeTables(practice.db);

        const InstallOutcome outcome = practice.run();
        ASSERT_EQ(outcome.kind, InstallOutcome::Kind::Installed)
            << outcome.reason.toStdString() << outcome.wayBackFailure.toStdString();
        EXPECT_EQ(outcome.practiceRowsReplaced, c.practiceRows);
        EXPECT_EQ(QFileInfo(outcome.wayBackPath).dir(), QDir(practice.sqlDir));
        EXPECT_TRUE(QFileInfo(outcome.wayBackPath).fileName().startsWith(QFileInfo(Edition::scriptCopy).completeBaseName()
                                                                          + QStringLiteral("-before-")));
        const QString script = read(outcome.wayBackPath);
        if (!practice.db.password().isEmpty()) {
            EXPECT_FALSE(script.contains(practice.db.password()));
        }
        RecordingMessageBoxes boxes;
        reportInstall(outcome, practice.sqlDir, practice.logPath(), boxes);
        EXPECT_EQ(boxes.shown, c.practiceRows == 0 ? QStringList()
                                                   : QStringList{QStringLiteral("message: ")
                                                                 + InstallTexts::practiceRowsKept(c.practiceRows,
                                                                                                  outcome.wayBackPath)});

        const QString applied = practice.db.applyWithIsql(script);
        EXPECT_EQ(feeTables(practice.db), before) << applied.toStdString();
        // Back as before the install, the tables no longer hold what it left.
        const QString again = practice.db.applyWithIsql(script);
        EXPECT_EQ(feeTables(practice.db), before);
        EXPECT_TRUE(again.contains(QStringLiteral("Nothing was changed: the ITEMS rows dated %1 are not as the install")
                                       .arg(Edition::scheduleDay)))
            << again.toStdString();
    }
}

TEST_P(WayBack, LongerThanFirebird25ReadsItIsKeptWhereTheEngineReadsIt)
{
    // Half of each year's older items still active: 10,000 to make active again by their codes.
    Practice practice(GetParam(), upgraded + history(QStringLiteral("MOD(:i, 16) < 8")));
    const std::string before = feeTables(practice.db);

    const InstallOutcome outcome = practice.run();
    ASSERT_EQ(outcome.kind, InstallOutcome::Kind::Installed) << outcome.reason.toStdString();
    if (practice.db.engineMajorVersion() < 3) {
        // Nothing of the practice's was replaced, so the install went on without it.
        EXPECT_TRUE(outcome.wayBackPath.isEmpty());
        EXPECT_TRUE(outcome.wayBackFailure.endsWith(QStringLiteral("and the database's engine reads none longer than 65535.")))
            << outcome.wayBackFailure.toStdString();
        return;
    }
    EXPECT_GT(QFileInfo(outcome.wayBackPath).size(), 64 * 1024);
    const QString applied = practice.db.applyWithIsql(read(outcome.wayBackPath));
    EXPECT_EQ(feeTables(practice.db), before) << applied.toStdString();
}

TEST_P(WayBack, RefusesAndChangesNothingWhereTheTablesChangedSinceTheInstall)
{
    const QString item = rowsOf("ITEMS").front()["ITEM"];
    const struct {
        const char* what;
        QString change;
        QString told;
    } cases[] = {
        {"a fee changed by hand",
         QStringLiteral("UPDATE ITEMS SET ITEM_AMOUNT = ITEM_AMOUNT + 1 WHERE SCHEDULE_DATE = '%1' AND ITEM = '%2';")
             .arg(Edition::scheduleDate, item),
         QStringLiteral("Nothing was changed: the ITEMS rows dated")},
        {"an older row made active again",
         QStringLiteral("UPDATE TIERS SET IS_ACTIVE = 'T' WHERE SCHEDULE_DATE = '2025-07-01' AND TIER = 'C1';"),
         QStringLiteral("Nothing was changed: other TIERS rows are active")},
        {"a row of last year's added since, inactive",
         QStringLiteral("INSERT INTO TIERS (SCHEDULE_DATE, TIER, DESCRIPTION, IS_ACTIVE) VALUES ('2025-07-01', 'C9', "
                        "'Added since', 'F');"),
         QStringLiteral("Nothing was changed: the TIERS rows dated 2025-07-01 that the install")},
        {"an invoice of the schedule",
         QStringLiteral("INSERT INTO INVOICE_LINES VALUES (1, '%1', '%2');").arg(Edition::scheduleDate, item),
         QStringLiteral("Nothing was changed: invoices or other records refer to fee rows dated")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Practice practice(GetParam(), practiceOwnRows() + invoiceLines);
        const InstallOutcome outcome = practice.run();
        ASSERT_EQ(outcome.kind, InstallOutcome::Kind::Installed) << outcome.reason.toStdString();
        practice.db.isql(c.change + QStringLiteral("\nCOMMIT;"));
        const std::string changed = feeTables(practice.db);

        const QString applied = practice.db.applyWithIsql(read(outcome.wayBackPath));
        EXPECT_EQ(feeTables(practice.db), changed);
        EXPECT_TRUE(applied.contains(c.told)) << applied.toStdString();
    }
}

TEST_P(WayBack, WhereItCannotBeWrittenOnlyAnInstallThatReplacesNothingOfThePracticesGoesOn)
{
    const SmallFileSystem disk;
    if (disk.mounted())
        disk.fill();
    for (const bool fullDisk : {false, true}) {
        if (fullDisk && !disk.mounted())
            GTEST_SKIP() << disk.skipReason();
        for (const bool ownRows : {true, false}) {
            SCOPED_TRACE(fullDisk ? "the disk full" : "the folder missing");
            SCOPED_TRACE(ownRows ? "rows of the practice's with the schedule date" : "none");
            Practice practice(GetParam(), ownRows ? practiceOwnRows() : upgraded);
            practice.sqlDir = fullDisk ? disk.path() + u'/' : practice.sqlDir + QStringLiteral("missing/");
            const std::string before = feeTables(practice.db);

            const InstallOutcome outcome = practice.run();
            EXPECT_TRUE(outcome.wayBackPath.isEmpty());
            EXPECT_TRUE(outcome.wayBackFailure.contains(practice.sqlDir)) << outcome.wayBackFailure.toStdString();
            RecordingMessageBoxes boxes;
            reportInstall(outcome, QString(), practice.logPath(), boxes);
            if (ownRows) {
                EXPECT_EQ(outcome.kind, InstallOutcome::Kind::WayBackNotWritten);
                EXPECT_EQ(feeTables(practice.db), before);
                EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("warning: ")
                                                   + InstallTexts::wayBackNotWritten(practiceRowsOfTheDate,
                                                                                     outcome.wayBackFailure, false)});
            } else {
                EXPECT_EQ(outcome.kind, InstallOutcome::Kind::Installed);
                EXPECT_EQ(boxes.shown, QStringList());
            }
        }
    }
}

INSTANTIATE_ON_EVERY_ENGINE(WayBack);
} // namespace
