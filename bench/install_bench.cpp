// The install without its window: connect, claim, reserve the fee tables, read
// their columns (and upgrade), validate, read them, execute the 64 statements
// in one transaction, read them again, commit, disconnect.
//   install_bench <client library path or -> <server or -> <database> [password]
#include "db/ConnectionSettings.h"
#include "platform/Failure.h"
#include "update/install/FeeScheduleInstall.h"
#include "update/texts/ScreenTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// The benchmark shows no cursor; failed statements are printed.
class PrintFailures : public ScriptRunEvents {
public:
    void ScriptBeforeExecute() override {}
    void ScriptError(const StatementFailure& failure) override
    {
        std::fprintf(stderr, "statement %d: %s\n", failure.number, qPrintable(failure.failure.message()));
    }
    void ScriptAfterExecute() override {}
};
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: install_bench <library|-> <server|-> <database> [password]\n");
        return 2;
    }
    auto arg = [&](int i) { return QString::fromLocal8Bit(argv[i]) == QStringLiteral("-") ? QString() : QString::fromLocal8Bit(argv[i]); };

    ConnectionSettings settings;
    settings.vendorLib = arg(1);
    settings.server = arg(2);
    settings.database = arg(3);
    PrintFailures events;
    FeeScheduleInstall install(events);
    applyConnectionSettings(settings, argc > 4 ? arg(4) : QString(), install.Connection, install.FBDriverLink);
    // The settings file the install checks for: the connection has its settings already.
    const QTemporaryDir programFolder;
    QFile(programFolder.filePath(settingsFileName)).open(QIODevice::WriteOnly);
    const InstallOutcome outcome =
        install.run({programFolder.path(), QDir::temp().filePath(QStringLiteral("install_bench_errors.log")),
                     QDir::tempPath() + u'/'},
                    std::nullopt);
    if (const auto* installed = std::get_if<Outcome::Installed>(&outcome.kind)) {
        if (const auto* written = std::get_if<Outcome::WayBackWritten>(&installed->wayBack))
            QFile::remove(written->path); // each run writes its own
        return 0;
    }
    if (const auto* stopped = std::get_if<Outcome::Stopped>(&outcome.kind))
        std::fprintf(stderr, "%s\n", qPrintable(stopped->reason));
    return 1;
}
