#include "InstallTexts.h"

#include "FeeScheduleScript.h"
#include "db/InstallerCopies.h"

namespace {
const QString partlyInstalledHead = QStringLiteral("The fee schedule was only partly installed: ");

QString applyByHand(const QString& sqlDir)
{
    return QStringLiteral("\rUse the ") + FeeSchedule::scriptCopyFileName + QStringLiteral(" script in ") + sqlDir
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

QString InstallTexts::runStopped(int finished, int statements, const QString& sqlDir)
{
    return partlyInstalledHead
           + QStringLiteral("the run stopped after %1 of %2 statements.").arg(finished).arg(statements)
           + applyByHand(sqlDir);
}
