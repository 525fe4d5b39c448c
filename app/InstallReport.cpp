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
    if (outcome.stoppedTogether)
        return InstallTexts::runStoppedTogether(outcome.statements, outcome.reason);
    return outcome.stoppedAt == 0 ? outcome.reason
                                  : InstallTexts::runStopped(outcome.stoppedAt, outcome.statements, outcome.reason);
}

// The log's path where this install wrote it, else empty.
QString writtenLog(const InstallOutcome& outcome, const QString& errorLogPath)
{
    return outcome.logged ? errorLogPath : QString();
}

QString differencesFound(const std::vector<ScheduleDifference>& differences, const InstallOutcome& outcome,
                         const QString& errorLogPath)
{
    return InstallTexts::differencesFound(int(differences.size()), writtenLog(outcome, errorLogPath),
                                          outcome.logFailure);
}

// A clean install says nothing; one that replaced a differing schedule says
// so, and one the database holds otherwise warns.
void reportInstalled(const InstallOutcome& outcome, const QString& errorLogPath, MessageBoxes& boxes)
{
    QString warning;
    if (!outcome.readBackFailure.isEmpty())
        warning = InstallTexts::installedUnchecked(outcome.readBackFailure);
    else if (!outcome.differences.empty())
        warning = InstallTexts::installedWithDifferences(differencesFound(outcome.differences, outcome, errorLogPath));
    QStringList told;
    if (!outcome.foundBefore.empty())
        told << InstallTexts::installedAgain(int(outcome.foundBefore.size()), writtenLog(outcome, errorLogPath),
                                             outcome.logFailure);
    if (outcome.practiceRowsReplaced > 0 && !outcome.wayBackPath.isEmpty())
        told << InstallTexts::practiceRowsKept(outcome.practiceRowsReplaced, outcome.wayBackPath);
    if (told.isEmpty()) {
        if (!warning.isEmpty())
            boxes.showWarning(warning);
        return;
    }
    if (warning.isEmpty())
        boxes.showMessage(told.join(u'\r'));
    else
        boxes.showWarning(told.join(u'\r') + u'\r' + warning);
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
        boxes.showWarning(InstallTexts::installFailure(
            stopReason(outcome), outcome.columnAdded, logLine(outcome, errorLogPath), outcome.advice.instead,
            outcome.advice.scriptCopyMayHelp ? scriptCopyFolder : QString()));
        return;
    case InstallOutcome::Kind::PasswordNotAccepted:
        boxes.showMessage(InstallTexts::passwordNotAccepted);
        return;
    case InstallOutcome::Kind::InstalledDiffering:
        boxes.showWarning(InstallTexts::installedDiffering(differencesFound(outcome.foundBefore, outcome, errorLogPath),
                                                           outcome.stoppedAt, outcome.statements, outcome.reason,
                                                           outcome.columnAdded));
        return;
    case InstallOutcome::Kind::WayBackNotWritten:
        boxes.showWarning(InstallTexts::wayBackNotWritten(outcome.practiceRowsReplaced, outcome.wayBackFailure,
                                                          outcome.columnAdded));
        return;
    case InstallOutcome::Kind::Referred:
        if (outcome.foundBefore.empty())
            boxes.showWarning(InstallTexts::referredByOthers(outcome.referring, outcome.columnAdded));
        else
            boxes.showWarning(InstallTexts::installedDifferingReferred(
                differencesFound(outcome.foundBefore, outcome, errorLogPath), outcome.referring, outcome.columnAdded));
        return;
    case InstallOutcome::Kind::Unknown:
        boxes.showWarning(InstallTexts::unknownWhetherInstalled(outcome.reason, outcome.columnAdded));
        return;
    }
}
