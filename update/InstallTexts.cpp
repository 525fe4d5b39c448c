/*
 * Builds the message texts of an install as single strings, in which \r starts a new line. Nothing
 * here shows a box or reads the database: callers pass in what they found. Some results are made
 * to be fed into others: whereItRuns() into holdersAt() and that into feeTablesHeld(), or
 * differencesFound() and goneInBefore() into runStopped(). Engine messages are joined with + and
 * not passed through arg(), so a percent sign in one is not taken for a placeholder.
 */
#include "InstallTexts.h"

#include "Edition.h"
#include "FeeScheduleScript.h"
#include "db/InstallerCopies.h"

namespace {
const QString partlyInstalledHead = QStringLiteral("The fee schedule was only partly installed: ");

QString applyByHand(const QString& sqlDir)
{
    // The leading \r gives the advice a line of its own after whatever text it is appended to.
    return QStringLiteral("\rUse the ") + Edition::scriptCopy + QStringLiteral(" script in ") + sqlDir
           + QStringLiteral(" to update in Tarlow!");
}

QString failedOf(int failed, int statements)
{
    return QStringLiteral("%1 of %2 statements failed.").arg(failed).arg(statements);
}
} // namespace

QString InstallTexts::whereItRuns(const CopyPlace& place)
{
    // Parts that are empty are left out, and so is process id 0. Program P, process 412, computer
    // FRONT and database user SYSDBA, with the rest empty, read: P (process 412) on the computer
    // FRONT as database user SYSDBA.
    QString where = place.program.isEmpty() ? QStringLiteral("an unnamed program") : place.program;
    if (place.processId != 0)
        where += QStringLiteral(" (process %1)").arg(place.processId);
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

QString InstallTexts::anotherCopyInstalling(const CopyPlace& otherCopy)
{
    return QStringLiteral("Another copy of ") + programName
           + QStringLiteral(" is installing the fee schedule into this database: ") + whereItRuns(otherCopy)
           + QStringLiteral(".\rWait until it has finished, then try again. If it has stopped responding, close it "
                            "on that computer first.");
}

QString InstallTexts::feeTablesHeld(const QString& holders, const QString& message)
{
    // arg() works on the first literal alone, before the other texts are appended. `holders` must
    // be a complete sentence, as only a line break follows it.
    return QStringLiteral("The fee tables (%1) are held by another open transaction, so the fee schedule was not "
                          "installed and nothing was changed. A transaction holds them from its first change to them "
                          "(or from reading them with table stability) until it ends, even where its program has "
                          "saved that change. ")
               .arg(FeeSchedule::scheduleTableNames().join(QStringLiteral(", ")))
           + holders
           + QStringLiteral("\rFinish the work in that program or close it, then try again.\r") + message;
}

QString InstallTexts::holdersAt(const QStringList& places)
{
    // Semicolons keep the places apart because whereItRuns() can put a comma inside one. The list
    // should not be empty; holdersNotFound() is the text for that case.
    return QStringLiteral("Open transactions that may hold them: ") + places.join(QStringLiteral("; ")) + u'.';
}

QString InstallTexts::holdersNotFound()
{
    return QStringLiteral("No other open transaction was left to name: the one that held them may have ended since.");
}

QString InstallTexts::holdersUnreadable(const QString& reason)
{
    return QStringLiteral("Where they are held could not be read from the server: ") + reason;
}

QString InstallTexts::runFailure(const QString& message)
{
    return QStringLiteral("Updating fees failed: ") + message;
}

QString InstallTexts::installFailure(const QString& message, const QString& sqlDir)
{
    return QStringLiteral("Updating could not be completed for this reason:\r") + message + applyByHand(sqlDir);
}

QString InstallTexts::partlyInstalled(int failed, int statements, const QString& logPath)
{
    // With 3 failures among 64 statements the first line ends: 3 of 64 statements failed. The
    // log's path follows on a second line.
    return partlyInstalledHead + failedOf(failed, statements) + QStringLiteral("\rThe reasons are in %1.").arg(logPath);
}

QString InstallTexts::partlyInstalledWithoutLog(int failed, int statements)
{
    return partlyInstalledHead + failedOf(failed, statements);
}

QString InstallTexts::runStopped(int stoppedAt, int statements, const QString& reason, const QString& holds,
                                 const QString& sqlDir)
{
    // Statements are counted from 1 here, which leaves 0 free to mean that none was reached.
    const QString where = stoppedAt == 0 ? QStringLiteral("the run stopped before its first statement")
                                         : QStringLiteral("the run stopped at statement %1 of %2").arg(stoppedAt).arg(statements);
    // `holds` gets the line between the reason and the advice to apply the script by hand, so it
    // has to be a full sentence.
    return partlyInstalledHead + where + QStringLiteral(" for this reason:\r") + reason + u'\r' + holds
           + applyByHand(sqlDir);
}

QString InstallTexts::goneInBefore(int goneIn)
{
    // Only 1 takes the singular; 0 gives "0 statements had". The closing "it" is the run, which
    // runStopped() has named by then.
    return (goneIn == 1 ? QStringLiteral("%1 statement had") : QStringLiteral("%1 statements had")).arg(goneIn)
           + QStringLiteral(" gone into the database before it stopped.");
}

QString InstallTexts::differencesFound(int differences, const QString& logPath)
{
    const QString found = QStringLiteral("The database differs from the schedule in %1 %2")
                              .arg(differences)
                              .arg(differences == 1 ? QStringLiteral("place") : QStringLiteral("places"));
    // Both branches end the sentence, so the result can stand as `holds` or after the line break
    // in installedWithDifferences(). One difference and no log read: The database differs from the
    // schedule in 1 place.
    return logPath.isEmpty() ? found + u'.' : found + QStringLiteral(", listed in %1.").arg(logPath);
}

QString InstallTexts::installedWithDifferences(const QString& differencesFound)
{
    return QStringLiteral("The fee schedule was installed, but not as published:\r") + differencesFound;
}
