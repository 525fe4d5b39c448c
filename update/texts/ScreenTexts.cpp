/*
 * Builds the sentences and box texts a user reads about an install, from counts, places, reasons
 * and paths that the callers supply; nothing is displayed, logged or stored here. Small file-local
 * helpers make the clauses that several messages share, and the public functions join them into
 * whole messages. Lines are parted by a bare CR. An optional clause brings its own leading CR or
 * is empty, so it can be appended without a test. Some functions take text that another one here
 * has made: the holder lines go into the holder lists, and the differences sentence into the
 * messages about a schedule that is not as published.
 */
#include "update/texts/ScreenTexts.h"

#include "Edition.h"
#include "db/AttachmentPlaces.h"
#include "db/InstallerCopies.h"
#include "db/PracticeDatabase.h"
#include "update/schedule/FeeScheduleScript.h"

#include <algorithm>

namespace {
// Every statement ran in one transaction that was not committed.
QString tablesUnchanged()
{
    // Fits only where the install's transaction was not committed. unknownWhetherInstalled leaves
    // this sentence out, because there the commit may have gone through.
    return QStringLiteral("\rNothing in the fee tables was changed.");
}

// "an open transaction", "25 open transactions", "25 other open transactions".
QString openTransactionCount(int count, const QString& kind = {})
{
    // With a kind the number is written out, since "an more" would not read: 1 and "more" give "1
    // more open transaction".
    if (count == 1)
        return kind.isEmpty() ? QStringLiteral("an open transaction") : QStringLiteral("1 %1 open transaction").arg(kind);
    // The kind brings its own trailing space, so the pattern has none before "open" and an empty
    // kind leaves no double space.
    return QStringLiteral("%1 %2open transactions").arg(count).arg(kind.isEmpty() ? QString() : kind + u' ');
}

// The program by its file name, as the computer's task list shows it: a path
// has no place to break a line at, and one as long as the server keeps (255
// characters) would widen the box past the screen. A name too long for a line
// keeps its start and end.
QString programShown(const QString& program)
{
    // The limit counts the dots too: a longer name becomes its first 23 characters, "..." and its
    // last 22, which is 48 again.
    constexpr qsizetype longest = 48;
    // Both kinds of slash count as separators, whichever comes last. With neither, both searches
    // give -1, so the cut starts at 0 and the whole text is the name.
    const QString name = program.mid(std::max(program.lastIndexOf(u'/'), program.lastIndexOf(u'\\')) + 1);
    return name.size() <= longest ? name : name.left(longest / 2 - 1) + QStringLiteral("...") + name.right(longest / 2 - 2);
}

// A line of the fee tables' holders: where the program runs, and how many of its transactions.
QString holderLine(CopyPlace place, int transactions)
{
    // The place is taken by value, so shortening the program changes only this copy. whereItRuns
    // prints the program as it gets it, so the shortening has to come first.
    place.program = programShown(place.program);
    return QStringLiteral("- ") + ScreenTexts::whereItRuns(place) + QStringLiteral(": ") + openTransactionCount(transactions);
}

// Qualifies tablesUnchanged, and so follows it directly wherever both are used: the column upgrade
// is kept even when the install is not. Empty when no column was added.
QString columnKept(bool columnAdded)
{
    return columnAdded ? QStringLiteral("\rThe column %1 was added to ITEMS, and stays.")
                             .arg(PracticeDatabase::nonFollowUpColumn)
                       : QString();
}
} // namespace

QStringList ScreenTexts::instructionLines()
{
    // Eight spaces set the text in from the edge; the empty strings in the list are blank lines.
    // The script's file name comes from the same constant as in installFailure, so the note and
    // the failure box name the same file.
    const QString indent(8, u' ');
    return {QString(),
            indent + Edition::installNote,
            QString(),
            indent + QStringLiteral("If the update fails for any reason, the fee update can be applied manually:"),
            QString(),
            indent + QStringLiteral("1.\tLog in to Tarlow as SYSDBA"),
            indent + QStringLiteral("2.\tSelect Database|Query"),
            indent + QStringLiteral("3.\tClick the Load SQL button"),
            indent + QStringLiteral("4.\tSelect the ..\\Quenby\\Tarlow\\Reports\\SQL\\") + Edition::scriptCopy
                + QStringLiteral(" file"),
            indent + QStringLiteral("5.\tClick the Execute SQL button, ignoring any error messages"),
            QString(),
            indent + QStringLiteral("and the update will be completed"),
            QString()};
}

// Gives a phrase without a closing stop, because callers go on after it or end the sentence
// themselves. Parts that are not known are left out: no program, process 812, computer DESK2, no
// address and user "reception" give "an unnamed program (process 812) on the computer DESK2, run
// by reception".
QString ScreenTexts::whereItRuns(const CopyPlace& place)
{
    QString where = place.program.isEmpty() ? QStringLiteral("an unnamed program") : place.program;
    // Zero stands for a process number that is not known.
    if (place.processId != 0)
        where += QStringLiteral(" (process %1)").arg(place.processId);
    // The computer's name comes first, with the address in brackets if there is one; the address
    // stands alone only when there is no name. With neither, the attachment is taken to be local.
    if (!place.computer.isEmpty())
        where += QStringLiteral(" on the computer ") + place.computer
                 + (place.address.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(place.address));
    else if (!place.address.isEmpty())
        where += QStringLiteral(" on the computer at ") + place.address;
    else
        where += QStringLiteral(" on the database's own computer"); // attached without a network
    if (!place.osUser.isEmpty())
        where += QStringLiteral(", run by ") + place.osUser;
    if (!place.databaseUser.isEmpty())
        where += QStringLiteral(" as database user ") + place.databaseUser;
    return where;
}

QString ScreenTexts::anotherCopyInstalling(const CopyPlace& otherCopy)
{
    // The place is appended after the fixed text and not put in through a marker, so a percent
    // sign in a program path stays as it is.
    return QStringLiteral("Another copy of ") + programName
           + QStringLiteral(" is installing the fee schedule into this database: ") + whereItRuns(otherCopy)
           + QStringLiteral(".\rWait until it has finished, then try again. If it has stopped responding, close it "
                            "on that computer first.");
}

QString ScreenTexts::feeTablesHeld(const QString& holders, const QString& message)
{
    // The table names are filled into the first literal before the rest is joined on, so percent
    // signs in `holders` or `message` are not taken for markers. `holders` has to be a full
    // sentence, since a new line follows it directly.
    return QStringLiteral("The fee tables (%1) are held by another open transaction, so the fee schedule could not "
                          "be installed. A transaction holds them from its first change to them (or from reading them "
                          "with table stability) until it ends, even where its program has saved that change. ")
               .arg(FeeSchedule::scheduleTableNames().join(QStringLiteral(", ")))
           + holders
           + QStringLiteral("\rFinish the work in that program or close it, then try again.\r") + message;
}

QString ScreenTexts::holderChanged(const CopyPlace& place, int transactions, const QStringList& tables)
{
    // The list of tables ends the line without a stop: holdersAt joins such lines and puts one
    // stop after the last.
    return holderLine(place, transactions) + QStringLiteral(" that changed ") + tables.join(QStringLiteral(", "));
}

QString ScreenTexts::holderOfTableStability(const CopyPlace& place, int transactions)
{
    return holderLine(place, transactions) + QStringLiteral(" that read with table stability");
}

QString ScreenTexts::holderChangedRows(const CopyPlace& place, int transactions)
{
    return holderLine(place, transactions) + QStringLiteral(" that changed rows (the server does not tell in which tables)");
}

QString ScreenTexts::holderUnknown(const CopyPlace& place, int transactions)
{
    // Names no cause, as nothing is known of what these transactions did; holdersUnknown's heading
    // says so for the whole list.
    return holderLine(place, transactions);
}

// Keeps the lines in the order given, so the caller must have sorted them likeliest first for the
// heading to be true. With moreLikely 3, others 1 and the tables known, the list ends "and 3 more
// open transactions like these", then "and 1 other open transaction that changed no fee table."
QString ScreenTexts::holdersAt(const QStringList& lines, int moreLikely, int others, bool tablesKnown)
{
    QString text = QStringLiteral("Open transactions that hold them, likeliest first:\r") + lines.join(u'\r');
    if (moreLikely > 0)
        text += QStringLiteral("\rand ") + openTransactionCount(moreLikely, QStringLiteral("more")) + QStringLiteral(" like these");
    // What can be said of the rest depends on what the server tells: without table names, only
    // transactions that changed no row at all can be ruled out.
    if (others > 0)
        text += QStringLiteral("\rand ") + openTransactionCount(others, QStringLiteral("other"))
                + (tablesKnown ? QStringLiteral(" that changed no fee table") : QStringLiteral(" that changed no row"));
    return text + u'.';
}

QString ScreenTexts::holdersUnknown(const QStringList& lines, int notShown, bool tablesKnown)
{
    // The marker is filled before the lines are added, so a program name holding a percent sign is
    // not altered.
    QString text = QStringLiteral("No open transaction changed %1 or read with table stability, so one of these "
                                  "may hold them reserved:\r")
                       .arg(tablesKnown ? QStringLiteral("a fee table") : QStringLiteral("a row"))
                   + lines.join(u'\r');
    if (notShown > 0)
        text += QStringLiteral("\rand ") + openTransactionCount(notShown, QStringLiteral("other"));
    return text + u'.';
}

QString ScreenTexts::holdersNotFound()
{
    return QStringLiteral("No other open transaction was left to name: the one that held them may have ended since.");
}

QString ScreenTexts::holdersUnreadable(const QString& reason)
{
    return QStringLiteral("Where they are held could not be read from the server: ") + reason;
}

QString ScreenTexts::runFailure(const QString& message)
{
    // failuresNotLogged and listedIn use this same opening for a log that could not be written, so
    // a change of wording shows in those messages too.
    return QStringLiteral("Updating fees failed: ") + message;
}

QString ScreenTexts::installFailure(const QString& message, bool columnAdded, const QString& logLine,
                                     const QString& instead, const QString& scriptCopyFolder)
{
    // logLine is joined on without a separator because failuresLogged and failuresNotLogged both
    // begin with a CR. `instead` comes as a bare sentence and gets its CR below.
    QString text = QStringLiteral("Updating could not be completed for this reason:\r") + message + tablesUnchanged()
                   + columnKept(columnAdded) + logLine;
    if (!instead.isEmpty())
        text += u'\r' + instead;
    // An empty folder means that applying the script by hand would not help or that there is no
    // copy to point to, so the advice is dropped.
    if (!scriptCopyFolder.isEmpty())
        text += QStringLiteral("\rUse the ") + Edition::scriptCopy + QStringLiteral(" script in ") + scriptCopyFolder
                + QStringLiteral(" to update in Tarlow!");
    return text;
}

QString ScreenTexts::runStopped(int stoppedAt, int statements, const QString& reason)
{
    return QStringLiteral("The run stopped at statement %1 of %2: ").arg(stoppedAt).arg(statements) + reason;
}

QString ScreenTexts::runStoppedTogether(int statements, const QString& reason)
{
    // Gives only the total, because a failure in a joint run does not tell which statement it was.
    return QStringLiteral("The run stopped while its %1 statements ran together, at one of them: ").arg(statements)
           + reason;
}

QString ScreenTexts::notInstalled(int failed, int statements, bool columnAdded, const QString& logLine)
{
    // The figures go in before the clauses are added: 2 and 340 give "2 of 340 statements failed."
    return QStringLiteral("The fee schedule was not installed: %1 of %2 statements failed.").arg(failed).arg(statements)
           + tablesUnchanged() + columnKept(columnAdded) + logLine;
}

QString ScreenTexts::failuresLogged(const QString& logPath)
{
    return QStringLiteral("\rThe reasons are in %1.").arg(logPath);
}

QString ScreenTexts::failuresNotLogged(const QString& logFailure)
{
    return QStringLiteral("\rThe reasons could not be logged. ") + runFailure(logFailure);
}

QString ScreenTexts::alreadyInstalled()
{
    return QStringLiteral("The fee schedule of %1 is already installed in this database, exactly as published, so "
                          "nothing was changed.")
        .arg(Edition::scheduleDay);
}

namespace {
// Used in the middle of a sentence, so it has no stop: 1 gives "1 place", 3 gives "3 places".
QString places(int count)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("place") : QStringLiteral("places"));
}

// Ends a sentence about differences: where they are logged, or why they are not.
QString listedIn(const QString& logPath, const QString& logFailure)
{
    // The path decides: logFailure is read only when the path is empty. Both branches supply the
    // stop, so the text before must end without one.
    if (!logPath.isEmpty())
        return QStringLiteral(", listed in %1.").arg(logPath);
    return QStringLiteral(".\rThey could not be logged. ") + ScreenTexts::runFailure(logFailure);
}
} // namespace

// The result is a complete sentence, or two when logging failed. installedWithDifferences,
// installedDiffering and installedDifferingReferred take it ready-made as their
// `differencesFound`.
QString ScreenTexts::differencesFound(int differences, const QString& logPath, const QString& logFailure)
{
    return QStringLiteral("The database differs from the schedule in ") + places(differences)
           + listedIn(logPath, logFailure);
}

QString ScreenTexts::installedWithDifferences(const QString& differencesFound)
{
    return QStringLiteral("The fee schedule was installed, but not as published:\r") + differencesFound;
}

QString ScreenTexts::installedUnchecked(const QString& reason)
{
    // Claims neither a match nor a difference: the install was committed, but reading it back
    // failed.
    return QStringLiteral("The fee schedule was installed, but whether the database holds it as published could not "
                          "be checked, for this reason:\r")
           + reason;
}

QString ScreenTexts::installedAgain(int replaced, const QString& logPath, const QString& logFailure)
{
    // The differences listed are those found before this install, hence the past tense. With 3
    // replaced and a log, the first line ends "in 3 places, listed in" and the path.
    return QStringLiteral("The fee schedule of %1 was already in this database, but differed from the published "
                          "schedule in %2")
               .arg(Edition::scheduleDay, places(replaced))
           + listedIn(logPath, logFailure) + QStringLiteral("\rThe install put the published values in their place.");
}

namespace {
// Ends with a colon and a space, so the caller must go on with the reason in the same sentence.
QString inPlaceButDiffering(const QString& differencesFound)
{
    return QStringLiteral("The fee schedule of %1 is in this database, but not as published:\r").arg(Edition::scheduleDay)
           + differencesFound + QStringLiteral("\rIt could not be installed again as published: ");
}

// `rows`: the fee rows they refer to.
QString othersChanged(const QString& rows, const QStringList& referring)
{
    // `rows` stands in mid-sentence and so starts in lower case. The referring lines, as
    // referringRows makes them, carry their own stops, so a clause that begins with a CR can
    // follow.
    return QStringLiteral("rows of other tables refer to %1, and deleting those would delete or change these too:\r")
               .arg(rows)
           + referring.join(u'\r');
}
} // namespace

QString ScreenTexts::installedDiffering(const QString& differencesFound, int stoppedAt, int statements,
                                         const QString& reason, bool columnAdded)
{
    return inPlaceButDiffering(differencesFound)
           + QStringLiteral("statement %1 of %2 failed: ").arg(stoppedAt).arg(statements) + reason + tablesUnchanged()
           + columnKept(columnAdded);
}

QString ScreenTexts::installedDifferingReferred(const QString& differencesFound, const QStringList& referring,
                                                 bool columnAdded)
{
    return inPlaceButDiffering(differencesFound) + othersChanged(QStringLiteral("its rows"), referring) + tablesUnchanged()
           + columnKept(columnAdded);
}

QString ScreenTexts::referredByOthers(const QStringList& referring, bool columnAdded)
{
    // The date is filled into the phrase first, and the finished phrase then goes into
    // othersChanged's own marker.
    return QStringLiteral("The fee schedule was not installed: ")
           + othersChanged(QStringLiteral("the fee rows dated %1 that it replaces").arg(Edition::scheduleDay), referring)
           + tablesUnchanged() + columnKept(columnAdded)
           + QStringLiteral("\rThe install changes no row outside the fee tables: those rows would have to refer "
                            "to other fee rows first.");
}

// `rows` counts the rows that refer, `codes` the fee rows referred to, so the two may differ: five
// rows can all refer to one code.
QString ScreenTexts::referringRows(const QString& table, int rows, const QString& feeTable, const QStringList& codes,
                                    const QString& deleteRule)
{
    // At most ten codes are written out, to keep the line readable. With 13 codes the list ends
    // "and 3 more"; with exactly 10 nothing is added.
    constexpr qsizetype named = 10;
    QString listed = codes.mid(0, named).join(QStringLiteral(", "));
    if (codes.size() > named)
        listed += QStringLiteral(" and %1 more").arg(codes.size() - named);
    // The rule is compared by its exact upper-case spelling, and whatever is neither of the first
    // two is described as setting the default. Callers must therefore pass only rules that change
    // the referring rows; one that merely forbids the delete would be described wrongly.
    const QString action = deleteRule == QStringLiteral("CASCADE") ? QStringLiteral("delete these rows too")
                           : deleteRule == QStringLiteral("SET NULL") ? QStringLiteral("clear their reference")
                                                                       : QStringLiteral("set their reference to its default");
    return QStringLiteral("%1: %2 %3 to the %4 rows %5; deleting those, the database would %6 (ON DELETE %7).")
        .arg(table)
        .arg(rows)
        .arg(rows == 1 ? QStringLiteral("row refers") : QStringLiteral("rows refer"), feeTable, listed, action, deleteRule);
}

QString ScreenTexts::unknownWhetherInstalled(const QString& reason, bool columnAdded)
{
    // Neither success nor failure may be claimed here, so only the kept column is reported as
    // certain. Running again settles it, because an install that did go through is then recognised
    // as already there.
    return QStringLiteral("Whether the fee schedule was installed could not be told: the connection to the database "
                          "was lost while the install was being committed, and the database could not be reached "
                          "again.\r")
           + reason + columnKept(columnAdded)
           + QStringLiteral("\rRun the install again once the database can be reached: it will either say that the "
                            "schedule is already installed, or install it.");
}

namespace {
// The rows an install replaces (or would) that are not the schedule's; `were` in the past.
QString practiceRows(int rows, bool past)
{
    // The verb agrees with both the count and the tense: 1 row gives "was" or "is", more give
    // "were" or "are". The phrase ends without a stop, for the caller to continue.
    const QString verb = past ? (rows == 1 ? QStringLiteral("was") : QStringLiteral("were"))
                              : (rows == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    return QStringLiteral("%1 %2 of the fee tables that %3 not the published schedule's (rows dated %4 with other "
                          "codes or values, or with the practice's own columns filled)")
        .arg(rows)
        .arg(rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"), verb, Edition::scheduleDay);
}
} // namespace

QString ScreenTexts::practiceRowsKept(int rows, const QString& wayBackPath)
{
    // The quoted words "Nothing was changed:" have to match how the way back's own error message
    // begins; if one is reworded, the other must be too, or the user cannot recognise it.
    return QStringLiteral("The install replaced ") + practiceRows(rows, true)
           + QStringLiteral(".\rWhat the fee tables held before the install is kept in the database, and the way back to "
                            "it in %1. Applied as the script copy is, it puts them back, as long as they have not been "
                            "changed since; where it cannot, it changes nothing, and its error message, beginning "
                            "\"Nothing was changed:\", says why.")
                 .arg(wayBackPath);
}

QString ScreenTexts::wayBackNotWritten(const std::optional<int>& rows, const QString& reason, bool columnAdded)
{
    // Tests whether a count exists, not whether it is zero: a count of 0 would go on to the second
    // message. Without a count the number of rows cannot be named, and the advice about folder and
    // disk space is left out, as the failure was not one of writing there.
    if (!rows)
        return QStringLiteral("The fee schedule was not installed: what it would replace in the fee tables could not "
                              "be kept first:\r")
               + reason + tablesUnchanged() + columnKept(columnAdded);
    return QStringLiteral("The fee schedule was not installed: it would replace ") + practiceRows(*rows, false)
           + QStringLiteral(", and what they hold could not be kept first:\r") + reason + tablesUnchanged()
           + columnKept(columnAdded)
           + QStringLiteral("\rOnce it can be kept there (the folder writable, space on its disk), run the program "
                            "again.");
}

QString ScreenTexts::cannotBeKeptWithoutKey(const QString& table, const QString& codeColumn)
{
    // Names all three columns without saying which is missing. The date and active columns are the
    // same for each table; only the code column varies, so the caller passes it.
    return QStringLiteral("The table %1 lacks one of the columns %2, %3 and %4.")
        .arg(table, FeeSchedule::dateColumn, codeColumn, FeeSchedule::activeColumn);
}

QString ScreenTexts::cannotBeKeptOfItsType(const QString& column, const QString& table)
{
    return QStringLiteral("The column %1 of %2 is of a type that cannot be kept (an array).").arg(column, table);
}

QString ScreenTexts::keptAsAnotherType(const QString& keptTable, const QString& column, const QString& keptType,
                                        const QString& table, const QString& type)
{
    // Gives both types, the kept one first, so that the reader can see which column changed since
    // the program's table was made.
    return QStringLiteral("%1 keeps the column %2 as %3, and %4 has it as %5 now.")
        .arg(keptTable, column, keptType, table, type);
}
