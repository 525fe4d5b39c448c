#include "InstallTexts.h"

#include "FeeScheduleScript.h"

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
