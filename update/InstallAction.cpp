/*
 * Carries out the click on the install button and decides where each failure ends up. Checks made
 * before connecting throw to the caller and leave the window open. From connecting on,
 * installClick() catches what is thrown, shows it and closes the window. Failures of the script's
 * run are the exception: executeScript() reports them itself and returns, so the click still
 * disconnects and offers "Finish".
 */
#include "InstallAction.h"

#include "FeeScheduleScript.h"
#include "db/ConnectionSettings.h"
#include "db/InstallerCopies.h"
#include "db/PracticeDatabase.h"
#include "platform/AsciiText.h"
#include "platform/Failure.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "firebird/FbScript.h"
#include "app/MessageBoxes.h"

namespace {
const QString partlyInstalledHead = QStringLiteral("The fee schedule was only partly installed: ");

// Starts with a carriage return, so it can be added straight after a finished sentence.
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

namespace {
void checkBeforeInstall(InstallWindow& window, InstallContext& context)
{
    if (!settingsFileExists(context.programFolder))
        throw Failure(InstallTexts::settingsMissing);
    // Where the box is hidden no password is asked for, and the connection's parameters stay as
    // they are. The password has to be set here, before installClick() connects.
    if (window.passwordBoxVisible()) {
        const QString password = window.passwordText();
        if (password.isEmpty())
            throw Failure(InstallTexts::passwordMissing);
        context.connection.Params().setValue(QStringLiteral("Password"), password);
    }
}

// Needs the connection open, since it asks through a query on it.
void refuseWhileAnotherCopyInstalls(InstallContext& context)
{
    FbQuery query(context.connection);
    if (InstallerCopies::olderCopyAttached(query, context.programName))
        throw Failure(InstallTexts::anotherCopyInstalling);
}

void probeAndUpgrade(InstallContext& context)
{
    // Empties the context's own pointer when the function is left, by return or by exception. The
    // probe query must therefore be there on entry, and is gone for whatever runs later.
    struct ReleaseQuery {
        std::unique_ptr<FbQuery>& query;
        ~ReleaseQuery() { query.reset(); }
    } release{context.probeQuery};
    PracticeDatabase::ensureNonFollowUpColumn(context.connection, *context.probeQuery);
}

// Failures outside the statements end up in the plain box; failed statements
// are in the error log, and the user is told where instead of seeing "Finish"
// alone. Statements that succeeded stay, so a run that stopped partway, or
// whose log could not be written, is reported as a partial install.
void executeScript(InstallContext& context)
{
    const FbScript& script = context.script;
    try {
        context.script.ExecuteAll();
    } catch (const std::exception& e) {
        context.boxes.showMessage(InstallTexts::runFailure(messageOf(e)));
        // An exception with statements left over, say 40 of 120 finished, means that the run
        // stopped. If all had finished, only failed statements call for a second box; without
        // those, the message above stands alone.
        if (script.finishedCount() < script.statementCount()) {
            context.boxes.showWarning(
                InstallTexts::runStopped(script.finishedCount(), script.statementCount(), context.sqlDir));
        } else if (script.TotalErrors() > 0) {
            context.boxes.showWarning(
                InstallTexts::partlyInstalledWithoutLog(script.TotalErrors(), script.statementCount()));
        }
        return;
    }
    if (script.TotalErrors() > 0) {
        context.boxes.showWarning(
            InstallTexts::partlyInstalled(script.TotalErrors(), script.statementCount(), context.errorLogPath));
    }
}
} // namespace

void installClick(InstallWindow& window, InstallContext& context)
{
    // The caption is the only record that an install has ended: the last step below sets it, and
    // the next click then closes the window.
    if (sameTextAscii(window.buttonCaption(), InstallTexts::finish)) {
        window.closeWindow();
        return;
    }
    // Outside the try block, so that a missing file or password does not close the window.
    checkBeforeInstall(window, context);
    try {
        context.connection.setConnected(true);
        refuseWhileAnotherCopyInstalls(context);
        probeAndUpgrade(context);
        // An exception here goes to the catch below before ExecuteAll() is called, but after the
        // probe may have added its column.
        context.script.ValidateAll();
        executeScript(context);
        context.connection.setConnected(false);
        window.setButtonCaption(InstallTexts::finish);
    } catch (const std::exception& e) {
        context.boxes.showWarning(InstallTexts::installFailure(messageOf(e), context.sqlDir));
        window.closeWindow();
    }
}
