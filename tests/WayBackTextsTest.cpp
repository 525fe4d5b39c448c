/*
 * Compares the wording of the way back, the file that undoes an install, with texts written out in
 * full. One test takes the refusals, the other the explanation that opens the file, and both
 * describe the same made-up install. File name, program, version and schedule date come from
 * Edition, so the expected texts follow a change there, while the rest of the wording has to be
 * changed here by hand. No database is opened: facts go in as plain values and texts come out.
 */
#include "Edition.h"
#include "update/schedule/FeeTablesShape.h"
#include "update/texts/ScreenTexts.h"
#include "update/wayback/WayBack.h"
#include "update/texts/WayBackTexts.h"

#include <gtest/gtest.h>

namespace {
// The day, hour, minute and second are single digits on purpose: the texts must give the day
// unpadded and the time padded, "3 July 2026 at 09:05:07".
const InstallFacts someInstall{QDateTime(QDate(2026, 7, 3), QTime(9, 5, 7)), QStringLiteral("surgery/3050:C:\\Tarlow\\TARLOW.FDB"),
                         QStringLiteral("FRONTDESK"), QStringLiteral("anna")};
// The phrase the refusals share. The opening can't use it, since there the program and version
// stand between the file name and the date.
const QString namedInstall = QStringLiteral("the install of ") + Edition::scriptCopy + QStringLiteral(" on 3 July 2026 at 09:05:07");
} // namespace

// Every expected text begins with "Nothing was changed:", the very words the opening tells the
// reader to look for, so a new beginning here needs the same change there.
TEST(WayBackTexts, EachRefusalSaysNothingWasChangedAndWhy)
{
    // Only the two table names and the delete rule reach the message, as "rows of INVOICE_LINES
    // refer to ITEMS rows" and "(ON DELETE CASCADE)". The constraint's name and the columns don't
    // appear in it.
    const ActingReference reference{QStringLiteral("FK_LINES"), QStringLiteral("INVOICE_LINES"), {QStringLiteral("ITEM")},
                                    QStringLiteral("ITEMS"), {QStringLiteral("ITEM")}, QStringLiteral("CASCADE")};
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {WayBackTexts::otherDatabase(someInstall),
         "Nothing was changed: this is not the database " + namedInstall + " went into, or what that install kept is no "
         "longer in it."},
        {WayBackTexts::undoneAlready(someInstall),
         "Nothing was changed: the way back from " + namedInstall + " was applied to this database already."},
        {WayBackTexts::laterInstall(someInstall),
         "Nothing was changed: another install was made into this database after " + namedInstall + ". Apply the way back "
         "from that one first (the newest such file), then this one."},
        {WayBackTexts::changedSince(QStringLiteral("TIERS"), someInstall),
         "Nothing was changed: the TIERS rows dated " + Edition::scheduleDay + " are not as " + namedInstall + " left them. "
         "Fees were changed since, or another schedule was installed; the way back would undo that too."},
        {WayBackTexts::otherRowsActive(QStringLiteral("ITEMS"), someInstall),
         "Nothing was changed: other ITEMS rows are active than " + namedInstall + " left active. Another schedule was "
         "installed since, or rows were made active by hand; the way back would undo that too."},
        {WayBackTexts::notLeftInactive(QStringLiteral("HSP_FEES"), someInstall),
         "Nothing was changed: the HSP_FEES rows of other dates that " + namedInstall + " made inactive are not as it left "
         "them: rows were deleted or made active since; the way back would undo that too."},
        {WayBackTexts::referredBy(reference, someInstall),
         "Nothing was changed: rows of INVOICE_LINES refer to ITEMS rows dated " + Edition::scheduleDay + " that the "
         "way back would delete, and the database would change them with it (ON DELETE CASCADE); they were entered "
         "after " + namedInstall + ". The schedule stays."},
        {WayBackTexts::referredTo(someInstall),
         "Nothing was changed: invoices or other records refer to fee rows dated " + Edition::scheduleDay + " that the "
         "way back would delete; they were entered after " + namedInstall + ". The schedule stays."},
        {WayBackTexts::changedWhilePutBack(QStringLiteral("ITEMS"), someInstall),
         "Nothing was changed: a trigger of the practice's on ITEMS changed the rows the way back put back, so they "
         "would not be as they were before " + namedInstall + ". The schedule stays."},
    };
    // EXPECT rather than ASSERT, so one wrong text doesn't hide the others. A failure prints both
    // strings, which shows the refusal it belongs to.
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(WayBackTexts, TheOpeningNamesTheInstallWhatItKeptAndWhatApplyingTheFileDoes)
{
    const QString prefix = Edition::program.toUpper();
    // The 7 becomes "install number 7". The two groups run in the order ITEMS, TIERS, HSP_FEES:
    // {2, 0, 1} counts the kept rows of the schedule's date, {45, 4, 5} the rows made inactive.
    // The zero must be written out as "0 in TIERS", not left out.
    const KeptRows::Kept kept{7, 2, {2, 0, 1}, {45, 4, 5}};
    // One entry for each line, an empty QString for a blank one. The line breaks are therefore
    // tested too: moving a word to the next line fails the comparison even if the wording stays
    // the same.
    const QStringList withoutTriggers{
        "The way back from the install of " + Edition::scriptCopy + " by " + programName + " " + Edition::version,
        "on 3 July 2026 at 09:05:07, into the database surgery/3050:C:\\Tarlow\\TARLOW.FDB,",
        "from the computer FRONTDESK, run by anna:",
        "install number 7 of that database, under the key 0f3c-key.",
        QString(),
        "That install kept what it replaced in the database itself, in the tables",
        prefix + "_INSTALLS, " + prefix + "_KEPT_ITEMS, " + prefix + "_KEPT_TIERS and " + prefix + "_KEPT_HSP_FEES:",
        "the rows dated " + Edition::scheduleDate + " that were there (2 in ITEMS, 0 in TIERS, 1 in HSP_FEES),",
        "and the rows of other dates it made inactive (45 in ITEMS, 4 in TIERS, 5 in HSP_FEES).",
        "Keep those tables, and this file: together they are the way back.",
        QString(),
        "Applied to that database as the script copy is (with isql, or in Tarlow: Database|Query,",
        "Load SQL, Execute SQL), it returns ITEMS, TIERS and HSP_FEES to exactly the rows they",
        "held before that install: all of it, or nothing. It first checks that this is that",
        "database, that no later install is in place, and that the three tables still hold what",
        "the install left. Where anything is otherwise (fees changed since, a newer schedule",
        "installed, records that refer to a row it would delete), it changes nothing, and says",
        "why in an error message that begins \"Nothing was changed:\". Where no such message",
        "shows, the fee tables are back as they were.",
        QString(),
        "It does not undo the column NON_FOLLOW_UP_ITEM the install added to ITEMS: it stays.",
        "For its messages it creates the exception " + prefix + "_WAY_BACK, and drops it again.",
    };
    // Starts with an empty line because it is appended straight after the last paragraph above.
    const QStringList triggers{
        QString(),
        "The fee tables have triggers of the practice's; they fire as the way back deletes,",
        "puts back and makes active again. Where one changes a row put back, the way back",
        "changes nothing and says so; what a trigger does elsewhere is its own.",
    };
    // The same facts with the flag off and on: the paragraph on triggers must be absent in the
    // first, and in the second come last with nothing before it altered.
    EXPECT_EQ(WayBackTexts::opening(someInstall, QStringLiteral("0f3c-key"), kept, false), withoutTriggers);
    EXPECT_EQ(WayBackTexts::opening(someInstall, QStringLiteral("0f3c-key"), kept, true), withoutTriggers + triggers);
}
