#include "InstallTexts.h"

#include "Edition.h"
#include "FeeScheduleScript.h"
#include "db/InstallerCopies.h"

namespace {
const QString partlyInstalledHead = QStringLiteral("The fee schedule was only partly installed: ");

QString applyByHand(const QString& sqlDir)
{
    return QStringLiteral("\rUse the ") + Edition::scriptCopy + QStringLiteral(" script in ") + sqlDir
           + QStringLiteral(" to update in Tarlow!");
}

QString failedOf(int failed, int statements)
{
    return QStringLiteral("%1 of %2 statements failed.").arg(failed).arg(statements);
}
} // namespace

QString InstallTexts::anotherCopyInstalling(const CopyPlace& otherCopy)
{
    QString where = otherCopy.program.isEmpty() ? QStringLiteral("an unnamed program") : otherCopy.program;
    if (otherCopy.processId != 0)
        where += QStringLiteral(" (process %1)").arg(otherCopy.processId);
    if (!otherCopy.computer.isEmpty())
        where += QStringLiteral(" on the computer ") + otherCopy.computer
                 + (otherCopy.address.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(otherCopy.address));
    else if (!otherCopy.address.isEmpty())
        where += QStringLiteral(" on the computer at ") + otherCopy.address;
    else
        where += QStringLiteral(" on the database's own computer"); // attached without a network
    if (!otherCopy.osUser.isEmpty())
        where += QStringLiteral(", run by ") + otherCopy.osUser;
    if (!otherCopy.databaseUser.isEmpty())
        where += QStringLiteral(" as database user ") + otherCopy.databaseUser;
    return QStringLiteral("Another copy of ") + programName
           + QStringLiteral(" is installing the fee schedule into this database: ") + where
           + QStringLiteral(".\rWait until it has finished, then try again. If it has stopped responding, close it "
                            "on that computer first.");
}

QString InstallTexts::feeTablesInUse(const QString& message)
{
    return QStringLiteral("Another user or program is changing the fee tables (%1), so the fee schedule was not "
                          "installed and nothing was changed. Close that program or finish the work there, then try "
                          "again.\r")
               .arg(FeeSchedule::scheduleTableNames().join(QStringLiteral(", ")))
           + message;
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
    return partlyInstalledHead + failedOf(failed, statements) + QStringLiteral("\rThe reasons are in %1.").arg(logPath);
}

QString InstallTexts::partlyInstalledWithoutLog(int failed, int statements)
{
    return partlyInstalledHead + failedOf(failed, statements);
}

QString InstallTexts::runStopped(int stoppedAt, int statements, const QString& reason, const QString& holds,
                                 const QString& sqlDir)
{
    const QString where = stoppedAt == 0 ? QStringLiteral("the run stopped before its first statement")
                                         : QStringLiteral("the run stopped at statement %1 of %2").arg(stoppedAt).arg(statements);
    return partlyInstalledHead + where + QStringLiteral(" for this reason:\r") + reason + u'\r' + holds
           + applyByHand(sqlDir);
}

QString InstallTexts::goneInBefore(int goneIn)
{
    return (goneIn == 1 ? QStringLiteral("%1 statement had") : QStringLiteral("%1 statements had")).arg(goneIn)
           + QStringLiteral(" gone into the database before it stopped.");
}

QString InstallTexts::differencesFound(int differences, const QString& logPath)
{
    const QString found = QStringLiteral("The database differs from the schedule in %1 %2")
                              .arg(differences)
                              .arg(differences == 1 ? QStringLiteral("place") : QStringLiteral("places"));
    return logPath.isEmpty() ? found + u'.' : found + QStringLiteral(", listed in %1.").arg(logPath);
}

QString InstallTexts::installedWithDifferences(const QString& differencesFound)
{
    return QStringLiteral("The fee schedule was installed, but not as published:\r") + differencesFound;
}
