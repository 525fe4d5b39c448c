#include "InstallReport.h"

#include "ErrorBoxText.h"
#include "MessageBoxes.h"
#include "update/FeeScheduleInstall.h"
#include "update/InstallTexts.h"

namespace {
QString differences(const InstallOutcome& run, const QString& errorLogPath)
{
    return InstallTexts::differencesFound(int(run.differences.size()), run.differencesLogged ? errorLogPath : QString());
}

void reportRun(const InstallOutcome& run, const QString& sqlDir, const QString& errorLogPath, MessageBoxes& boxes)
{
    // A run that stopped is told in one box, with its reason and what the database holds.
    if (run.stopped) {
        const QString holds = run.readBack ? differences(run, errorLogPath) : InstallTexts::goneInBefore(run.goneIn);
        boxes.showWarning(InstallTexts::runStopped(run.finished, run.statements, run.runFailure, holds, sqlDir));
        return;
    }
    if (!run.runFailure.isEmpty())
        boxes.showMessage(InstallTexts::runFailure(run.runFailure));
    const QString found = run.differences.empty() ? QString() : u'\r' + differences(run, errorLogPath);
    if (run.failed > 0 && run.runFailure.isEmpty())
        boxes.showWarning(InstallTexts::partlyInstalled(run.failed, run.statements, errorLogPath) + found);
    else if (run.failed > 0)
        boxes.showWarning(InstallTexts::partlyInstalledWithoutLog(run.failed, run.statements) + found);
    else if (!run.differences.empty())
        boxes.showWarning(InstallTexts::installedWithDifferences(differences(run, errorLogPath)));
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
