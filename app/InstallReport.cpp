#include "InstallReport.h"

#include "ErrorBoxText.h"
#include "MessageBoxes.h"
#include "update/FeeScheduleInstall.h"
#include "update/InstallTexts.h"

namespace {
void reportRun(const InstallOutcome& run, const QString& sqlDir, const QString& errorLogPath, MessageBoxes& boxes)
{
    if (!run.runFailure.isEmpty())
        boxes.showMessage(InstallTexts::runFailure(run.runFailure));
    if (run.finished < run.statements)
        boxes.showWarning(InstallTexts::runStopped(run.finished, run.statements, sqlDir));
    else if (run.failed > 0 && run.runFailure.isEmpty())
        boxes.showWarning(InstallTexts::partlyInstalled(run.failed, run.statements, errorLogPath));
    else if (run.failed > 0)
        boxes.showWarning(InstallTexts::partlyInstalledWithoutLog(run.failed, run.statements));
}
} // namespace

void reportInstall(const InstallOutcome& outcome, const QString& sqlDir, const QString& errorLogPath,
                   MessageBoxes& boxes)
{
    if (outcome.kind == InstallOutcome::Kind::Refused) {
        boxes.showError(errorBoxText(outcome.reason));
        return;
    }
    reportRun(outcome, sqlDir, errorLogPath, boxes);
    if (outcome.kind == InstallOutcome::Kind::Failed)
        boxes.showWarning(InstallTexts::installFailure(outcome.reason, sqlDir));
}
