#pragma once

#include "ProductVersion.h"

#include <QString>
#include <QStringList>
#include <optional>

struct CopyPlace;

// The program's name, as the user knows it.
inline const QString programName = QStringLiteral(TALLOWMARK_PRODUCT);

// What the user is told of an install, word for word: the window's words and every box's.
namespace ScreenTexts {
// The boxes' captions: the program's own boxes, its warnings, and the style's.
inline const QString boxCaption = QStringLiteral("Tallowmark");
inline const QString warningCaption = QStringLiteral("Warning");
inline const QString styleErrorCaption = QStringLiteral("Error");
inline const QString styleErrorClose = QStringLiteral("&Close");
inline QString styleNotFound(const QString& name) { return QStringLiteral("Style '%1' not found").arg(name); }
inline const QString passwordLabel = QStringLiteral("Enter SYSDBA password");
inline const QString installUpdate = QStringLiteral("Install Update");
inline const QString finish = QStringLiteral("Finish");
// The window's note: the edition's, then how to apply the script copy by hand.
QStringList instructionLines();
inline const QString settingsMissing = QStringLiteral(
    "Cannot find Firebird.ini in the current folder!\r\rThis program must be run from the \\Quenby\\Tarlow folder...");
inline const QString passwordMissing = QStringLiteral("You must enter the SYSDBA password!");
inline const QString passwordNotAccepted =
    QStringLiteral("The SYSDBA password was not accepted. Type it again, then click ") + installUpdate + u'.';
// What to do about a failure, where applying the script copy by hand would not help either.
inline const QString readOnlyAdvice = QStringLiteral("The database is read-only: have it made writable, then try again.");
inline const QString shutDownAdvice = QStringLiteral("The database is shut down: try again once it is back online.");
inline const QString unreachableAdvice =
    QStringLiteral("Check that the database server is running and can be reached from this computer, then try again.");
inline const QString databaseFileAdvice = QStringLiteral(
    "Check that the Database setting in Firebird.ini names the practice database, and that its file can be read and "
    "written.");
inline const QString tryLaterAdvice =
    QStringLiteral("Try again later; if it fails the same way, show this message to your support person.");
// Where a program attached to the database runs, as far as the server knows it.
QString whereItRuns(const CopyPlace& place);
// Names where the other copy runs, so that one that hangs can be closed.
QString anotherCopyInstalling(const CopyPlace& otherCopy);
// Another open transaction holds the fee tables, so the install cannot keep
// them to itself. `holders` says where the transactions that may hold them
// run (holdersAt) or why that is not known; the engine's own words follow.
QString feeTablesHeld(const QString& holders, const QString& message);
// The holders' lines: where a group of `transactions` open transactions of
// one program runs, and what they did that holds the tables.
QString holderChanged(const CopyPlace& place, int transactions, const QStringList& tables);
QString holderOfTableStability(const CopyPlace& place, int transactions);
QString holderChangedRows(const CopyPlace& place, int transactions); // where the server does not tell which tables
QString holderUnknown(const CopyPlace& place, int transactions);
// The likeliest holders' lines, how many more such transactions there are,
// and how many other open transactions changed no fee table (where
// tablesKnown, else no row).
QString holdersAt(const QStringList& lines, int moreLikely, int others, bool tablesKnown);
// No open transaction did what holds a table but reserve it; `lines` name the
// first of them, `notShown` counts the rest.
QString holdersUnknown(const QStringList& lines, int notShown, bool tablesKnown);
QString holdersNotFound();
QString holdersUnreadable(const QString& reason);
QString runFailure(const QString& message);
// A failure stopped the install before anything was committed but the column
// upgrade (columnAdded); logLine tells of failed statements' log (empty when
// none), `instead` what to do about it (empty when the message says so),
// scriptCopyFolder where this start wrote the script copy, where applying it
// by hand could help (else empty).
QString installFailure(const QString& message, bool columnAdded, const QString& logLine, const QString& instead,
                       const QString& scriptCopyFolder);
// The reason a failure gave for stopping the run at statement `stoppedAt`.
QString runStopped(int stoppedAt, int statements, const QString& reason);
// The same where the statements ran together: any of them may have been running.
QString runStoppedTogether(int statements, const QString& reason);
// Statements failed, so none was kept.
QString notInstalled(int failed, int statements, bool columnAdded, const QString& logLine);
// Where the failed statements' reasons are: the log, or why it could not be written.
QString failuresLogged(const QString& logPath);
QString failuresNotLogged(const QString& logFailure);
QString alreadyInstalled();
// The read-back found the database differing from the schedule; logPath is
// empty when the differences could not be written to the log, logFailure says why.
QString differencesFound(int differences, const QString& logPath, const QString& logFailure);
QString installedWithDifferences(const QString& differencesFound);
// The schedule was in the database before, but differed from it in `replaced`
// places, which the install replaced; logPath and logFailure as above.
QString installedAgain(int replaced, const QString& logPath, const QString& logFailure);
// The schedule is in the database but differs from it, and could not be
// installed again: statement `stoppedAt` failed for `reason`.
QString installedDiffering(const QString& differencesFound, int stoppedAt, int statements, const QString& reason,
                           bool columnAdded);
// The same, where it could not be installed again because rows of other
// tables refer to it through references that would change them (`referring`, referringRows).
QString installedDifferingReferred(const QString& differencesFound, const QStringList& referring, bool columnAdded);
// Rows of other tables refer to the fee rows the install would replace, through
// references whose delete rule would change them: it changed nothing.
QString referredByOthers(const QStringList& referring, bool columnAdded);
// One referring table's line: `rows` rows of it refer to `codes` of feeTable.
QString referringRows(const QString& table, int rows, const QString& feeTable, const QStringList& codes,
                      const QString& deleteRule);
// The commit's answer was lost, and the database could not be read again.
QString unknownWhetherInstalled(const QString& reason, bool columnAdded);
QString installedUnchecked(const QString& reason);
// The install replaced `rows` rows of the schedule date that were not the
// published schedule's; what the tables held before is kept at wayBackPath.
QString practiceRowsKept(int rows, const QString& wayBackPath);
// Why what a fee table's rows hold cannot be kept in the database: a column that
// tells its rows apart is missing, a column is of a type no table holds again,
// or the program's table keeps it as another type than the fee table has now.
QString cannotBeKeptWithoutKey(const QString& table, const QString& codeColumn);
QString cannotBeKeptOfItsType(const QString& column, const QString& table);
QString keptAsAnotherType(const QString& keptTable, const QString& column, const QString& keptType, const QString& table,
                          const QString& type);
// The install would replace `rows` such rows (nothing: what it replaces could
// not be kept in the database), and the way back could not be kept, for `reason`: it was not committed.
QString wayBackNotWritten(const std::optional<int>& rows, const QString& reason, bool columnAdded);
} // namespace ScreenTexts
