/*
 * Checks that neither an install nor its way back deletes ITEMS rows when a foreign key's delete
 * rule would then change rows of another table. Each test adds INVOICE_LINES with such a rule,
 * records the tables with seen(), runs the step under test and compares with expectSame(). A
 * generator stepped by a trigger also betrays a delete that was tried and rolled back, because
 * Firebird does not undo generator steps on rollback.
 */
#include "Edition.h"
#include "InstallPractice.h"
#include "OutcomeOf.h"
#include "RecordingMessageBoxes.h"
#include "ScheduleRowsOf.h"
#include "app/InstallReport.h"
#include "update/texts/ScreenTexts.h"

#include <QFile>

namespace {

// Invoice lines that refer to ITEMS through a key whose delete rule acts on
// them, and an audit of what happens to them: a generator stepped by a
// trigger of theirs, which the deletes would reach.
QString actingInvoiceLines(const QString& rule)
{
    // REFERENCES ITEMS names no columns, so it means the primary key of ITEMS, which must be the
    // date and the item. The trigger's IF is there only to evaluate GEN_ID, which steps the
    // generator; both outcomes then end the trigger. It does not fire on inserts, so entering
    // invoice lines leaves the count at 0.
    return QStringLiteral("CREATE TABLE INVOICE_LINES (LINE INTEGER NOT NULL PRIMARY KEY, "
                          "SCHEDULE_DATE DATE DEFAULT '2025-07-01', ITEM VARCHAR(15) DEFAULT '600', "
                          "FOREIGN KEY (SCHEDULE_DATE, ITEM) REFERENCES ITEMS ON DELETE %1);\n"
                          "CREATE GENERATOR INVOICE_AUDIT;\n"
                          "SET TERM ^;\n"
                          "CREATE TRIGGER AUDIT_INVOICE_LINES FOR INVOICE_LINES AFTER UPDATE OR DELETE AS BEGIN "
                          "IF (GEN_ID(INVOICE_AUDIT, 1) = 0) THEN EXIT; END^\n"
                          "SET TERM ;^\n")
        .arg(rule);
}

QString itemOf(std::size_t row)
{
    return rowsOf("ITEMS")[row]["ITEM"];
}

// What must stay the same: the fee tables, the invoice lines as text, and the generator's value.
struct Seen {
    std::string feeTables;
    QStringList invoices;
    int audited;
};

Seen seen(const PracticeDb& db)
{
    // GEN_ID with a step of 0 reads the generator without moving it. A reference cleared by SET
    // NULL would show as Null in the dump.
    return {feeTables(db), db.dump(QStringLiteral("INVOICE_LINES")),
            db.count(QStringLiteral("SELECT GEN_ID(INVOICE_AUDIT, 0) FROM RDB$DATABASE"))};
}

void expectSame(const Seen& now, const Seen& before)
{
    EXPECT_EQ(now.feeTables, before.feeTables);
    EXPECT_EQ(now.invoices, before.invoices);
    // Compared with 0, not with the earlier value, so an update or delete of invoice lines before
    // the recording fails the test as well.
    EXPECT_EQ(now.audited, 0);
}

using References = EngineTest;

TEST_P(References, RowsThatADeleteWouldChangeElsewhereStopTheInstallAndNothingChanges)
{
    const QString item = itemOf(0);
    // The edit is to row 1 while the invoice lines refer to row 0, so the edited row and the one
    // referred to differ.
    const QString priceEdited = QStringLiteral("UPDATE ITEMS SET ITEM_AMOUNT = ITEM_AMOUNT + 1 WHERE SCHEDULE_DATE = "
                                               "'%1' AND ITEM = '%2';\nCOMMIT;")
                                    .arg(Edition::scheduleDate, itemOf(1));
    // Three rules, each with and without an earlier install, make six fresh databases per engine.
    for (const QString& rule : {QStringLiteral("CASCADE"), QStringLiteral("SET NULL"), QStringLiteral("SET DEFAULT")}) {
        for (const bool installedBefore : {false, true}) {
            SCOPED_TRACE(rule.toStdString());
            SCOPED_TRACE(installedBefore ? "run again after invoicing, a price edited by hand"
                                         : "a first install, an invoice of the practice's own row of the date");
            Practice practice(GetParam(), upgraded + actingInvoiceLines(rule));
            if (installedBefore) {
                ASSERT_EQ(kindOf(practice.run()), "Installed");
                practice.db.isql(priceEdited);
                practice.restart();
            } else {
                // Before a first install the lines need a row to refer to. This one has the date
                // and item number of a row the schedule brings, so the install would have to
                // replace it.
                practice.db.isql(QStringLiteral("INSERT INTO ITEMS (SCHEDULE_DATE, ITEM, DESCRIPTION, IS_ACTIVE) "
                                                "VALUES ('%1', '%2', 'Our own', 'T');\nCOMMIT;")
                                     .arg(Edition::scheduleDate, item));
            }
            practice.db.isql(QStringLiteral("INSERT INTO INVOICE_LINES VALUES (1, '%1', '%2');\n"
                                            "INSERT INTO INVOICE_LINES VALUES (2, '%1', '%2');\nCOMMIT;")
                                 .arg(Edition::scheduleDate, item));
            const Seen before = seen(practice.db);
            // Two lines must really be there, or the install would have nothing to refuse for; the
            // expected text below counts them as 2 rows.
            ASSERT_EQ(before.invoices.size(), 2);

            const InstallOutcome outcome = practice.run();
            ASSERT_EQ(kindOf(outcome), "Referred") << shape(outcome);
            expectSame(seen(practice.db), before);
            EXPECT_TRUE(practice.events.failed.empty());
            // For SET NULL the end reads: the database would clear their reference (ON DELETE SET
            // NULL).
            const QString line = QStringLiteral("INVOICE_LINES: 2 rows refer to the ITEMS rows %1; deleting those, the "
                                                "database would %2 (ON DELETE %3).")
                                     .arg(item,
                                          rule == QStringLiteral("CASCADE")    ? QStringLiteral("delete these rows too")
                                          : rule == QStringLiteral("SET NULL") ? QStringLiteral("clear their reference")
                                                                               : QStringLiteral("set their reference to its default"),
                                          rule);
            EXPECT_EQ(factsOf<Outcome::Referred>(outcome).referring, QStringList{line});
            RecordingMessageBoxes boxes;
            reportInstall(outcome, practice.sqlDir, practice.logPath(), boxes);
            ASSERT_EQ(boxes.shown.size(), 1);
            // The opening depends on what the database held: after an earlier install the schedule
            // is there but differs by the edited price; otherwise it was not installed at all.
            EXPECT_TRUE(boxes.shown.front().startsWith(
                installedBefore ? QStringLiteral("warning: The fee schedule of %1 is in this database, but not as published:")
                                      .arg(Edition::scheduleDay)
                                : QStringLiteral("warning: The fee schedule was not installed: rows of other tables "
                                                 "refer to the fee rows dated %1 that it replaces")
                                      .arg(Edition::scheduleDay)))
                << boxes.shown.front().toStdString();
            // Carriage returns part the box's lines, so this also checks that the reason stands on
            // a line of its own, directly before the closing sentence.
            EXPECT_TRUE(boxes.shown.front().contains(u'\r' + line + QStringLiteral("\rNothing in the fee tables was changed.")))
                << boxes.shown.front().toStdString();
        }
    }
}

TEST_P(References, TheWayBackChangesNothingWhereRowsEnteredSinceWouldChangeWithIt)
{
    for (const QString& rule : {QStringLiteral("CASCADE"), QStringLiteral("SET NULL")}) {
        SCOPED_TRACE(rule.toStdString());
        Practice practice(GetParam(), upgraded + actingInvoiceLines(rule));
        const InstallOutcome outcome = practice.run();
        ASSERT_EQ(kindOf(outcome), "Installed") << shape(outcome);
        ASSERT_FALSE(wayBackPathOf(outcome).isEmpty());
        // The lines are entered only after the install, which therefore succeeds; it is the way
        // back that meets them. The state is recorded after this, so they count as part of what
        // must stay.
        invoice(practice.db, itemOf(0));
        const Seen before = seen(practice.db);

        // applyWithIsql() does not throw on errors, so the script's refusal comes back as text and
        // can be checked below.
        const QString applied = practice.db.applyWithIsql(systemText(wayBackPathOf(outcome)));
        expectSame(seen(practice.db), before);
        EXPECT_TRUE(applied.contains(QStringLiteral("Nothing was changed: rows of INVOICE_LINES refer to ITEMS rows dated %1 "
                                                    "that the way back would delete")
                                         .arg(Edition::scheduleDay)))
            << applied.toStdString();
    }
}

// A TEST_P suite runs only once it is given its values; here each test runs for both engines, and
// the server's are skipped where there is none.
INSTANTIATE_ON_EVERY_ENGINE(References);
} // namespace
