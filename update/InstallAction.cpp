#include "InstallAction.h"

#include "db/ConnectionSettings.h"
#include "db/PracticeDatabase.h"
#include "platform/AsciiText.h"
#include "platform/Failure.h"
#include "platform/FbConnection.h"
#include "platform/FbQuery.h"
#include "platform/FbScript.h"
#include "platform/MessageBoxes.h"

QString InstallTexts::runFailure(const QString& message)
{
    return QStringLiteral("Updating fees failed: ") + message;
}

QString InstallTexts::installFailure(const QString& message, const QString& sqlDir)
{
    return QStringLiteral("Updating could not be completed for this reason:\r") + message
           + QStringLiteral("\rUse the HSPFEE26.sql script in ") + sqlDir + QStringLiteral(" to update in Tarlow!");
}

QString InstallTexts::partlyInstalled(int failed, int statements, const QString& logPath)
{
    return QStringLiteral("The fee schedule was only partly installed: %1 of %2 statements failed.\rThe reasons are in %3.")
        .arg(failed)
        .arg(statements)
        .arg(logPath);
}

namespace {
void checkBeforeInstall(InstallWindow& window, InstallContext& context)
{
    if (!settingsFileExists(context.programFolder))
        throw Failure(InstallTexts::settingsMissing);
    if (window.passwordBoxVisible()) {
        const QString password = window.passwordText();
        if (password.isEmpty())
            throw Failure(InstallTexts::passwordMissing);
        context.connection.Params().setValue(QStringLiteral("Password"), password);
    }
}

void probeAndUpgrade(InstallContext& context)
{
    struct ReleaseQuery {
        std::unique_ptr<FbQuery>& query;
        ~ReleaseQuery() { query.reset(); }
    } release{context.probeQuery};
    PracticeDatabase::ensureNonFollowUpColumn(context.connection, *context.probeQuery);
}

// Failures outside the statements end up in the plain box; failed statements
// are in the error log, and the user is told where instead of seeing "Finish" alone.
void executeScript(InstallContext& context)
{
    try {
        context.script.ExecuteAll();
    } catch (const std::exception& e) {
        context.boxes.showMessage(InstallTexts::runFailure(messageOf(e)));
        return;
    }
    if (context.script.TotalErrors() > 0) {
        context.boxes.showWarning(InstallTexts::partlyInstalled(context.script.TotalErrors(),
                                                                context.script.statementCount(),
                                                                context.errorLogPath));
    }
}
} // namespace

void installClick(InstallWindow& window, InstallContext& context)
{
    if (sameTextAscii(window.buttonCaption(), InstallTexts::finish)) {
        window.closeWindow();
        return;
    }
    checkBeforeInstall(window, context);
    try {
        context.connection.setConnected(true);
        probeAndUpgrade(context);
        context.script.ValidateAll();
        executeScript(context);
        context.connection.setConnected(false);
        window.setButtonCaption(InstallTexts::finish);
    } catch (const std::exception& e) {
        context.boxes.showWarning(InstallTexts::installFailure(messageOf(e), context.sqlDir));
        window.closeWindow();
    }
}
