/*
 * Runs one real install from seven arguments and turns the result into an exit code: 2 for a wrong
 * argument count, 0 when installed, 1 for another outcome. A listener on the script's runs prints
 * the marker on the way.
 */
#include "InstallingCopy.h"

#include "db/ConnectionSettings.h"
#include "update/install/FeeScheduleInstall.h"

#include <QFileInfo>
#include <cstdio>

namespace {
class AnnounceTheRun : public ScriptRunEvents {
public:
    void ScriptBeforeExecute() override
    {
        if (++m_runs == 2) { // the validation pass came first
            std::fputs(installingCopyRunning.constData(), stdout);
            // A pipe is buffered, so without the flush a parent waiting for the marker could miss
            // the moment.
            std::fflush(stdout);
        }
    }
    void ScriptAfterExecute() override {}

private:
    int m_runs = 0;
};
} // namespace

int runInstallingCopy(const QStringList& arguments)
{
    if (arguments.size() != 7)
        return 2;
    ConnectionSettings settings;
    settings.vendorLib = arguments[3];
    settings.server = arguments[4];
    settings.database = arguments[5];
    AnnounceTheRun events;
    FeeScheduleInstall install(events);
    applyConnectionSettings(settings, arguments[6], install.Connection, install.FBDriverLink);
    const InstallOutcome outcome =
        install.run({arguments[1], arguments[2], QFileInfo(arguments[2]).path() + u'/'}, std::nullopt);
    return std::holds_alternative<Outcome::Installed>(outcome.kind) ? 0 : 1;
}
