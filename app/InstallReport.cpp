#include "InstallReport.h"

#include "ErrorBoxText.h"
#include "MessageBoxes.h"
#include "update/FeeScheduleInstall.h"
#include "update/InstallTexts.h"

namespace {
// Where the failed statements' reasons are, when any failed.
QString logLine(const InstallOutcome& outcome, const QString& errorLogPath)
{
    if (outcome.logged)
        return InstallTexts::failuresLogged(errorLogPath);
    if (!outcome.logFailure.isEmpty())
        return InstallTexts::failuresNotLogged(outcome.logFailure);
    return QString();
}

QString stopReason(const InstallOutcome& outcome)
{
    return outcome.stoppedAt == 0 ? outcome.reason
                                  : InstallTexts::runStopped(outcome.stoppedAt, outcome.statements, outcome.reason);
}

void reportInstalled(const InstallOutcome& outcome, const QString& errorLogPath, MessageBoxes& boxes)
{
    if (!outcome.readBackFailure.isEmpty())
        boxes.showWarning(InstallTexts::installedUnchecked(outcome.readBackFailure));
    else if (!outcome.differences.empty())
        boxes.showWarning(InstallTexts::installedWithDifferences(InstallTexts::differencesFound(
            int(outcome.differences.size()), outcome.logged ? errorLogPath : QString(), outcome.logFailure)));
}
} // namespace

void reportInstall(const InstallOutcome& outcome, const QString& scriptCopyFolder, const QString& errorLogPath,
                   MessageBoxes& boxes)
{
    switch (outcome.kind) {
    case InstallOutcome::Kind::Refused:
        boxes.showError(errorBoxText(outcome.reason));
        return;
    case InstallOutcome::Kind::Installed:
        reportInstalled(outcome, errorLogPath, boxes);
        return;
    case InstallOutcome::Kind::AlreadyInstalled:
        boxes.showMessage(InstallTexts::alreadyInstalled());
        return;
    case InstallOutcome::Kind::NotInstalled:
        boxes.showWarning(InstallTexts::notInstalled(outcome.failed, outcome.statements, outcome.columnAdded,
                                                     logLine(outcome, errorLogPath)));
        return;
    case InstallOutcome::Kind::Stopped:
        boxes.showWarning(InstallTexts::installFailure(stopReason(outcome), outcome.columnAdded,
                                                       logLine(outcome, errorLogPath), scriptCopyFolder));
        return;
    }
}
