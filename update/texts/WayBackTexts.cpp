/*
 * Words the refusals and the opening comment of the script that undoes an install. The refusals
 * are built while that script is composed, not while it runs: each is finished text by the time
 * raise() in WayBack.cpp quotes it into an EXCEPTION statement. They name the install through
 * installNamed, and opening takes its time from the same whenOf, so a reader can match a message
 * to the file's comment. Nothing here holds state or escapes anything: quoting for SQL and making
 * the facts fit for a comment are the caller's part.
 */
#include "update/texts/WayBackTexts.h"

#include "Edition.h"
#include "db/PracticeDatabase.h"
#include "update/schedule/FeeScheduleScript.h"
#include "update/texts/ScreenTexts.h"
#include "update/wayback/WayBack.h"

#include <QLocale>

namespace {
// The C locale keeps the month's name English whatever the computer's settings, to fit the English
// sentence around it.
QString whenOf(const InstallFacts& facts)
{
    return QLocale::c().toString(facts.when, QStringLiteral("d MMMM yyyy 'at' hh:mm:ss"));
}

QString installNamed(const InstallFacts& facts)
{
    return QStringLiteral("the install of %1 on %2").arg(Edition::scriptCopy, whenOf(facts));
}

// `rows` runs in the order of scheduleTableNames() and may have no more entries than it, since the
// position alone picks the name: {120, 0} gives "120 in" the first table, then "0 in" the second.
// An empty list gives empty text.
QString counted(const std::vector<int>& rows)
{
    QStringList parts;
    const QStringList tables = FeeSchedule::scheduleTableNames();
    for (size_t table = 0; table < rows.size(); ++table)
        parts << QStringLiteral("%1 in %2").arg(rows[table]).arg(tables[qsizetype(table)]);
    return parts.join(QStringLiteral(", "));
}
} // namespace

namespace WayBackTexts {
// Raised in two places: by the first block when the installs table or the key is not there, and by
// the second block when its own lookup finds no row.
QString otherDatabase(const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: this is not the database %1 went into, or what that install kept is "
                          "no longer in it.")
        .arg(installNamed(facts));
}

// Once UNDONE_AT is set, applying the same file again ends here.
QString undoneAlready(const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: the way back from %1 was applied to this database already.")
        .arg(installNamed(facts));
}

// Installs are undone newest first: with numbers 4 and 5 both in place, the file of 4 is refused
// until that of 5 has been applied.
QString laterInstall(const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: another install was made into this database after %1. Apply the way "
                          "back from that one first (the newest such file), then this one.")
        .arg(installNamed(facts));
}

// The message shows Edition::scheduleDay, while the queries behind it compare with
// Edition::scheduleDate; the two have to mean the same day.
QString changedSince(const QString& table, const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: the %1 rows dated %2 are not as %3 left them. Fees were changed "
                          "since, or another schedule was installed; the way back would undo that too.")
        .arg(table, Edition::scheduleDay, installNamed(facts));
}

QString otherRowsActive(const QString& table, const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: other %1 rows are active than %2 left active. Another schedule "
                          "was installed since, or rows were made active by hand; the way back would undo that too.")
        .arg(table, installNamed(facts));
}

// Serves both the check before anything is deleted and the count after the rows were made active
// again.
QString notLeftInactive(const QString& table, const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: the %1 rows of other dates that %2 made inactive are not as it left "
                          "them: rows were deleted or made active since; the way back would undo that too.")
        .arg(table, installNamed(facts));
}

QString referredBy(const ActingReference& reference, const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: rows of %1 refer to %2 rows dated %3 that the way back would delete, "
                          "and the database would change them with it (ON DELETE %4); they were entered after %5. "
                          "The schedule stays.")
        .arg(reference.table, reference.feeTable, Edition::scheduleDay, reference.deleteRule, installNamed(facts));
}

// Comes from the handler of the foreign key error, which does not know the table concerned, so
// unlike referredBy it names none.
QString referredTo(const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: invoices or other records refer to fee rows dated %1 that the way "
                          "back would delete; they were entered after %2. The schedule stays.")
        .arg(Edition::scheduleDay, installNamed(facts));
}

QString changedWhilePutBack(const QString& table, const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: a trigger of the practice's on %1 changed the rows the way back put "
                          "back, so they would not be as they were before %2. The schedule stays.")
        .arg(table, installNamed(facts));
}

QStringList opening(const InstallFacts& facts, const QString& installKey, const KeptRows::Kept& kept,
                    bool practiceTriggers)
{
    // tables() always begins with the installs table, so there is a last name to take; it is split
    // off to read "A, B and C".
    QStringList keptTables = KeptRows::tables();
    const QString lastKept = keptTables.takeLast();
    QStringList lines{
        QStringLiteral("The way back from the install of %1 by %2 %3").arg(Edition::scriptCopy, programName, Edition::version),
        QStringLiteral("on %1, into the database %2,").arg(whenOf(facts), facts.database),
        QStringLiteral("from the computer %1, run by %2:").arg(facts.computer, facts.user),
        QStringLiteral("install number %1 of that database, under the key %2.").arg(kept.installNumber).arg(installKey),
        QString(),
        QStringLiteral("That install kept what it replaced in the database itself, in the tables"),
        QStringLiteral("%1 and %2:").arg(keptTables.join(QStringLiteral(", ")), lastKept),
        QStringLiteral("the rows dated %1 that were there (%2),").arg(Edition::scheduleDate, counted(kept.replacedRows)),
        QStringLiteral("and the rows of other dates it made inactive (%1).").arg(counted(kept.madeInactiveRows)),
        QStringLiteral("Keep those tables, and this file: together they are the way back."),
        QString(),
        QStringLiteral("Applied to that database as the script copy is (with isql, or in Tarlow: Database|Query,"),
        QStringLiteral("Load SQL, Execute SQL), it returns ITEMS, TIERS and HSP_FEES to exactly the rows they"),
        QStringLiteral("held before that install: all of it, or nothing. It first checks that this is that"),
        QStringLiteral("database, that no later install is in place, and that the three tables still hold what"),
        QStringLiteral("the install left. Where anything is otherwise (fees changed since, a newer schedule"),
        QStringLiteral("installed, records that refer to a row it would delete), it changes nothing, and says"),
        QStringLiteral("why in an error message that begins \"Nothing was changed:\". Where no such message"),
        QStringLiteral("shows, the fee tables are back as they were."),
        QString(),
        QStringLiteral("It does not undo the column %1 the install added to ITEMS: it stays.").arg(PracticeDatabase::nonFollowUpColumn),
        QStringLiteral("For its messages it creates the exception %1, and drops it again.").arg(WayBack::exceptionName()),
    };
    if (practiceTriggers)
        lines << QString() << QStringLiteral("The fee tables have triggers of the practice's; they fire as the way back deletes,")
              << QStringLiteral("puts back and makes active again. Where one changes a row put back, the way back")
              << QStringLiteral("changes nothing and says so; what a trigger does elsewhere is its own.");
    return lines;
}
} // namespace WayBackTexts
