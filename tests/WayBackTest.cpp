/*
 * Runs whole installs into Firebird databases and checks that the script each one leaves, the way
 * back, restores the fee tables exactly or changes nothing. A test takes the tables as text with
 * feeTables, runs the install, reads the script from the path in the outcome, applies it with isql
 * and compares the text again. The order matters: the text to compare with has to be taken just
 * before the step that is to be undone or refused. A refusal is known by unchanged tables and by
 * isql output that begins its reason with "Nothing was changed:".
 */
#include "Edition.h"
#include "InstallPractice.h"
#include "OutcomeOf.h"
#include "RecordingMessageBoxes.h"
#include "ScheduleRowsOf.h"
#include "SmallFileSystem.h"
#include "app/InstallReport.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A practice that entered rows of its own with the schedule date before the
// install, in columns of every kind: its own tier, and a schedule item with
// other values, a tag, a note and a rate of five decimals; NULLs and
// apostrophes; blobs of text and of bytes; a column it computes; history of an older year.
QString practiceOwnRows()
{
    // A code the schedule has too, so that the practice's row stands under the same date and code
    // as a published one and the install has to replace it.
    const QString item = rowsOf("ITEMS").front()["ITEM"];
    // The two-text arg fills %1 and %2 in one pass, so a percent sign inside the date or the code
    // would not be taken for a place marker.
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
// The tier OWN and the item under the schedule's code. The third row inserted, item 600, is dated
// 2024-07-01 and does not count. The messages expected below spell this 2 out, so a row added
// above with the schedule date changes them too.
const int practiceRowsOfTheDate = 2;

// Years of history: 20,000 older items over eight years, with descriptions
// as long as the column holds, those that `active` says still active.
QString history(const QString& active)
{
    // MOD(:i, 8) picks the year: item H0 is dated 2024-07-01, H7 2017-07-01 and H8 2024-07-01
    // again, which makes 2,500 items a year. The codes differ by :i, so no two rows share a key.
    // The terminator is changed to ^ because the block has semicolons of its own. `active` is an
    // SQL condition that may use :i.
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

using WayBack = EngineTest;

// Applies the same script twice: the first time must give back the tables as they were, the second
// must be refused and leave them so.
TEST_P(WayBack, PutsBackRowForRowWhatTheInstallReplacedAndOnlyOnce)
{
    // practiceRows is how many replaced rows the install should report. The history case expects
    // 0, since its rows have other dates: the install makes them inactive but does not replace
    // them.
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
        // A new practice for each case, as the one before has had an install and a way back
        // applied.
        Practice practice(GetParam(), c.schema, c.dialect);
        const std::string before = feeTables(practice.db);

        const InstallOutcome outcome = practice.run();
        // An ASSERT, because what follows needs the way back's path; a failure here ends the whole
        // test, later cases included.
        ASSERT_EQ(kindOf(outcome), "Installed")
            << shape(outcome);
        EXPECT_EQ(practiceRowsOf(outcome), c.practiceRows);
        EXPECT_EQ(QFileInfo(wayBackPathOf(outcome)).dir(), QDir(practice.sqlDir));
        // completeBaseName drops only the last suffix, so a script copy named a.b.sql would give a
        // way back beginning "a.b-before-".
        EXPECT_TRUE(QFileInfo(wayBackPathOf(outcome)).fileName().startsWith(QFileInfo(Edition::scriptCopy).completeBaseName()
                                                                          + QStringLiteral("-before-")));
        const QString script = systemText(wayBackPathOf(outcome));
        // Every text contains the empty one, so without this condition the check would fail
        // wherever the server needs no password.
        if (!practice.db.password().isEmpty()) {
            EXPECT_FALSE(script.contains(practice.db.password()));
        }
        RecordingMessageBoxes boxes;
        reportInstall(outcome, practice.sqlDir, practice.logPath(), boxes);
        // The user is told only when rows of the practice's own were replaced. With none, the
        // report must stay silent, even though 20,000 older rows were there and a way back was
        // written.
        EXPECT_EQ(boxes.shown, c.practiceRows == 0
                                   ? QStringList()
                                   : QStringList{"message: The install replaced 2 rows of the fee tables that were not "
                                                 "the published schedule's (rows dated " + Edition::scheduleDay
                                                 + " with other codes or values, or with the practice's own columns "
                                                   "filled).\rWhat the fee tables held before the install is kept in "
                                                   "the database, and the way back to it in " + wayBackPathOf(outcome)
                                                 + ". Applied as the script copy is, it puts them back, as long as they "
                                                   "have not been changed since; where it cannot, it changes nothing, "
                                                   "and its error message, beginning \"Nothing was changed:\", says "
                                                   "why."});

        const QString applied = practice.db.applyWithIsql(script);
        // The output of isql is shown on failure, as it holds the reason when the script refused.
        EXPECT_EQ(feeTables(practice.db), before) << applied.toStdString();
        // Once back, it is not applied again.
        const QString again = practice.db.applyWithIsql(script);
        EXPECT_EQ(feeTables(practice.db), before);
        // The message is checked in two pieces, here and below, because what stands between them,
        // after "on", is not known to the test.
        EXPECT_TRUE(again.contains(QStringLiteral("Nothing was changed: the way back from the install of %1 on ")
                                       .arg(Edition::scriptCopy)))
            << again.toStdString();
        EXPECT_TRUE(again.contains(QStringLiteral(" was applied to this database already."))) << again.toStdString();
    }
}

// MOD(:i, 16) < 8 takes every other item of a year: H0 and H8 are both of 2024, and only H0 is
// active. That is 8 in each 16, or 10,000 of the 20,000. The size limit of 32 KB leaves about 3
// bytes for each of these rows, too few to list them, so a script that named row by row what it
// restores would fail here.
TEST_P(WayBack, MakesActiveAgainTenThousandOlderRowsFromAFileOfAFewKilobytes)
{
    // Half of each year's older items still active: 10,000 to make active again.
    Practice practice(GetParam(), upgraded + history(QStringLiteral("MOD(:i, 16) < 8")));
    const std::string before = feeTables(practice.db);

    const InstallOutcome outcome = practice.run();
    ASSERT_EQ(kindOf(outcome), "Installed") << shape(outcome);
    // Makes sure that the install did make the older items inactive. Otherwise the comparison at
    // the end would pass with nothing put back.
    ASSERT_EQ(practice.db.count(QStringLiteral("SELECT COUNT(*) FROM ITEMS WHERE IS_ACTIVE = 'T' AND SCHEDULE_DATE <> '%1'")
                                    .arg(Edition::scheduleDate)),
              0);
    // What it puts back is in the database; the file only names it.
    EXPECT_LT(QFileInfo(wayBackPathOf(outcome)).size(), 32 * 1024);
    const QString applied = practice.db.applyWithIsql(systemText(wayBackPathOf(outcome)));
    EXPECT_EQ(feeTables(practice.db), before) << applied.toStdString();
}

// Each case makes one change after the install and expects the way back to notice it, give the
// matching reason and leave the change in place.
TEST_P(WayBack, RefusesAndChangesNothingWhereTheTablesChangedSinceTheInstall)
{
    const QString item = rowsOf("ITEMS").front()["ITEM"];
    // `told` is only the start of the expected message. The trigger case differs from the rest: it
    // alters no fee row by itself, but fires when the way back inserts the item tagged
    // 'favourite'. The refusal therefore comes after rows were written, and those writes have to
    // be undone as well.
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
        {"a row the install made inactive deleted since",
         QStringLiteral("DELETE FROM TIERS WHERE SCHEDULE_DATE = '2025-07-01' AND TIER = 'C1';"),
         QStringLiteral("Nothing was changed: the TIERS rows of other dates that the install")},
        {"a trigger of the practice's that changes what is put back",
         QStringLiteral("SET TERM ^;\nCREATE TRIGGER RETAG FOR ITEMS BEFORE INSERT AS BEGIN "
                        "IF (NEW.TAG = 'favourite') THEN NEW.TAG = 'ours'; END^\nSET TERM ;^"),
         QStringLiteral("Nothing was changed: a trigger of the practice's on ITEMS changed the rows")},
        {"an invoice of the schedule",
         QStringLiteral("INSERT INTO INVOICE_LINES VALUES (1, '%1', '%2');").arg(Edition::scheduleDate, item),
         QStringLiteral("Nothing was changed: invoices or other records refer to fee rows dated")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The invoice table is laid down in every case, though only the last one puts a line in
        // it.
        Practice practice(GetParam(), practiceOwnRows() + invoiceLines);
        const InstallOutcome outcome = practice.run();
        ASSERT_EQ(kindOf(outcome), "Installed") << shape(outcome);
        practice.db.isql(c.change + QStringLiteral("\nCOMMIT;"));
        // Taken after the change, not before the install: a refusal must keep what the practice
        // has now, its own change included.
        const std::string changed = feeTables(practice.db);

        const QString applied = practice.db.applyWithIsql(systemText(wayBackPathOf(outcome)));
        EXPECT_EQ(feeTables(practice.db), changed);
        EXPECT_TRUE(applied.contains(c.told)) << applied.toStdString();
    }
}

// Tries two places that cannot be written, each with and without rows of the practice's own.
// Losing such rows for good must stop the install, while a schedule that replaces none of them may
// go in without a way back.
TEST_P(WayBack, WhereItCannotBeWrittenOnlyAnInstallThatReplacesNothingOfThePracticesGoesOn)
{
    const SmallFileSystem disk;
    if (disk.mounted())
        disk.fill();
    // The missing folder comes first on purpose. GTEST_SKIP leaves the whole test, so where no
    // small disk can be mounted, both missing folder cases have still run.
    for (const bool fullDisk : {false, true}) {
        if (fullDisk && !disk.mounted())
            GTEST_SKIP() << disk.skipReason();
        for (const bool ownRows : {true, false}) {
            SCOPED_TRACE(fullDisk ? "the disk full" : "the folder missing");
            SCOPED_TRACE(ownRows ? "rows of the practice's with the schedule date" : "none");
            Practice practice(GetParam(), ownRows ? practiceOwnRows() : upgraded);
            // Set after the practice is built and before run, so the database itself is sound and
            // only the place for the script is not.
            practice.sqlDir = fullDisk ? disk.path() + u'/' : practice.sqlDir + QStringLiteral("missing/");
            const std::string before = feeTables(practice.db);

            const InstallOutcome outcome = practice.run();
            EXPECT_TRUE(wayBackPathOf(outcome).isEmpty());
            // The reason has to name the folder, since the warning below passes it on to the user
            // as the place to put right.
            EXPECT_TRUE(wayBackFailureOf(outcome).contains(practice.sqlDir)) << wayBackFailureOf(outcome).toStdString();
            RecordingMessageBoxes boxes;
            reportInstall(outcome, QString(), practice.logPath(), boxes);
            if (ownRows) {
                EXPECT_EQ(kindOf(outcome), "WayBackNotWritten");
                // The refusal has to come before the first change to the fee tables, or be rolled
                // back in full.
                EXPECT_EQ(feeTables(practice.db), before);
                EXPECT_EQ(boxes.shown,
                          QStringList{"warning: The fee schedule was not installed: it would replace 2 rows of the fee "
                                      "tables that are not the published schedule's (rows dated " + Edition::scheduleDay
                                      + " with other codes or values, or with the practice's own columns filled), and "
                                        "what they hold could not be kept first:\r" + wayBackFailureOf(outcome)
                                      + "\rNothing in the fee tables was changed.\rOnce it can be kept there (the "
                                        "folder writable, space on its disk), run the program again."});
            } else {
                // The failure to write is still in the outcome, as checked above, but the user
                // gets no message, for nothing of the practice's was lost.
                EXPECT_EQ(kindOf(outcome), "Installed");
                EXPECT_EQ(boxes.shown, QStringList());
            }
        }
    }
}

// Follows one database through two installs with an edit by hand between them. The ways back must
// be applied newest first, and each only to the state its own install left. The states compared
// are original, edited (one price set to 1) and reinstalled.
TEST_P(WayBack, FitsOnlyTheInstallItCameFromAndGoesBackInstallByInstall)
{
    const QString item = rowsOf("ITEMS").front()["ITEM"];
    Practice practice(GetParam(), practiceOwnRows());
    const std::string original = feeTables(practice.db);
    const InstallOutcome first = practice.run();
    ASSERT_EQ(kindOf(first), "Installed") << shape(first);
    const QString firstWayBack = systemText(wayBackPathOf(first));

    // Another practice's database, with and without an install of its own.
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "another database, installed into" : "another database, never installed into");
        // Built from the same script as the first practice, so the fee rows cannot tell the two
        // databases apart. The refusal has to rest on which install the database has had.
        Practice other(GetParam(), practiceOwnRows());
        if (installed) {
            ASSERT_EQ(kindOf(other.run()), "Installed");
        }
        const std::string before = feeTables(other.db);
        const QString applied = other.db.applyWithIsql(firstWayBack);
        EXPECT_EQ(feeTables(other.db), before);
        EXPECT_TRUE(applied.contains(QStringLiteral("Nothing was changed: this is not the database the install of")))
            << applied.toStdString();
    }

    // A price edited by hand, and the schedule installed again: a second way back.
    practice.db.isql(QStringLiteral("UPDATE ITEMS SET ITEM_AMOUNT = 1 WHERE SCHEDULE_DATE = '%1' AND ITEM = '%2';\nCOMMIT;")
                         .arg(Edition::scheduleDate, item));
    // The second way back must lead here, with the price of 1, and not to the original rows.
    const std::string edited = feeTables(practice.db);
    practice.restart();
    const InstallOutcome second = practice.run();
    ASSERT_EQ(kindOf(second), "Installed") << shape(second);
    // A file of its own for each install; with one name for both, the second would overwrite the
    // way back to the original.
    EXPECT_NE(wayBackPathOf(second), wayBackPathOf(first));
    const std::string reinstalled = feeTables(practice.db);

    // Out of turn: the second install is still in place, so the first way back must refuse and
    // leave its rows alone.
    QString applied = practice.db.applyWithIsql(firstWayBack);
    EXPECT_EQ(feeTables(practice.db), reinstalled);
    EXPECT_TRUE(applied.contains(QStringLiteral("Nothing was changed: another install was made into this database after")))
        << applied.toStdString();
    applied = practice.db.applyWithIsql(systemText(wayBackPathOf(second)));
    EXPECT_EQ(feeTables(practice.db), edited) << applied.toStdString();
    // The first would undo the edit too; once it is undone by hand, the first goes back.
    applied = practice.db.applyWithIsql(firstWayBack);
    EXPECT_EQ(feeTables(practice.db), edited);
    // The reason is another one now. The second install is undone and no longer in the way, but
    // the price of 1 is not what the first install left.
    EXPECT_TRUE(applied.contains(QStringLiteral("Nothing was changed: the ITEMS rows dated"))) << applied.toStdString();
    // The schedule's own price, written in as the number literal it is, makes the rows again what
    // the first install left. The refusals above must not have used the script up, as it is now
    // expected to work.
    practice.db.isql(QStringLiteral("UPDATE ITEMS SET ITEM_AMOUNT = %1 WHERE SCHEDULE_DATE = '%2' AND ITEM = '%3';\nCOMMIT;")
                         .arg(rowsOf("ITEMS").front()["ITEM_AMOUNT"], Edition::scheduleDate, item));
    applied = practice.db.applyWithIsql(firstWayBack);
    EXPECT_EQ(feeTables(practice.db), original) << applied.toStdString();
}

// An older row still active after the install usually means a later change, which the way back
// refuses. Here the install itself left tier C1 active, so the way back must compare with what the
// install really achieved and not with what it asked for.
TEST_P(WayBack, PutsBackWhatATriggerKeptActiveAsTheInstallLeftIt)
{
    // The practice keeps one of last year's tiers active, whatever is sent.
    Practice practice(GetParam(), practiceOwnRows()
                                      + QStringLiteral("SET TERM ^;\nCREATE TRIGGER KEEP_C1 FOR TIERS BEFORE UPDATE AS BEGIN "
                                                       "IF (OLD.TIER = 'C1') THEN NEW.IS_ACTIVE = OLD.IS_ACTIVE; END^\n"
                                                       "SET TERM ;^\n"));
    const std::string before = feeTables(practice.db);
    const InstallOutcome outcome = practice.run();
    ASSERT_EQ(kindOf(outcome), "Installed") << shape(outcome);
    // Confirms that the trigger held: one older C1 row is still active. With 0 the test would only
    // repeat the plain case.
    ASSERT_EQ(practice.db.count(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TIER = 'C1' AND IS_ACTIVE = 'T' "
                                               "AND SCHEDULE_DATE <> '%1'")
                                    .arg(Edition::scheduleDate)),
              1);
    const QString applied = practice.db.applyWithIsql(systemText(wayBackPathOf(outcome)));
    // C1 was active before and stays so, hence the trigger, which is still there, does not hinder
    // the way back.
    EXPECT_EQ(feeTables(practice.db), before) << applied.toStdString();
}

// A TEST_P runs only once it is instantiated; this gives each test above its engines, which
// GetParam hands to Practice.
INSTANTIATE_ON_EVERY_ENGINE(WayBack);
} // namespace
