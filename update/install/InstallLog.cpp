/*
 * Gathers what an install has to tell into one log and saves it, giving a failed save back as a
 * value instead of an exception. An installed schedule logs what it replaced, then where the read
 * back differs; any other outcome logs the differences in place, then the run's failures.
 */
#include "update/install/InstallLog.h"

#include "platform/Failure.h"
#include "update/texts/LogTexts.h"

namespace {
ErrorLog installLog(const Outcome::Kind& kind, const ScheduleDifferences& inPlace, const ErrorLog& runFailures)
{
    ErrorLog log;
    if (const auto* installed = std::get_if<Outcome::Installed>(&kind)) {
        for (const ScheduleDifference& difference : installed->replaced)
            log.addReplaced(LogTexts::difference(difference));
        // A read back that failed holds a reason instead of differences, and adds no line here.
        if (const auto* differences = std::get_if<ScheduleDifferences>(&installed->readBack))
            for (const ScheduleDifference& difference : *differences)
                log.addDifference(LogTexts::difference(difference));
        return log;
    }
    for (const ScheduleDifference& difference : inPlace)
        log.addDifference(LogTexts::difference(difference));
    log.add(runFailures);
    return log;
}
} // namespace

Outcome::Log saveInstallLog(const Outcome::Kind& kind, const ScheduleDifferences& inPlace, const ErrorLog& runFailures,
                            const QString& path)
{
    const ErrorLog log = installLog(kind, inPlace, runFailures);
    if (log.lines().isEmpty())
        return Outcome::NothingLogged{};
    try {
        log.saveTo(path);
        return Outcome::Logged{};
    } catch (const std::exception& e) {
        return Outcome::LogNotWritten{messageOf(e)};
    }
}
