/*
 * Reads the schedule again over a new attachment, and infers what a commit did by comparing that
 * reading with the one from before the run.
 */
#include "update/install/LostCommit.h"

#include "firebird/FbConnection.h"

#include <chrono>
#include <thread>

namespace {
constexpr int reattachAttempts = 3;
constexpr std::chrono::seconds reattachPause{2};
} // namespace

LostCommit whatTheCommitDid(const std::optional<ScheduleDifferences>& before,
                            const std::optional<ScheduleDifferences>& now)
{
    if (!now)
        return LostCommit::Unknown;
    // Equal readings prove nothing where the schedule was already in place and active, since a
    // commit would leave the same.
    if (before && *now == *before)
        return scheduleInPlaceAndActive(*before) ? LostCommit::Unknown : LostCommit::NotCommitted;
    return scheduleInPlaceAndActive(*now) ? LostCommit::Committed : LostCommit::Unknown;
}

std::optional<ScheduleDifferences> reattachAndReadBack(FbConnection& connection)
{
    connection.abandon();
    for (int attempt = 1; attempt <= reattachAttempts; ++attempt) {
        // Pauses only between tries: three failures sleep twice, four seconds in all.
        if (attempt > 1)
            std::this_thread::sleep_for(reattachPause);
        try {
            connection.setConnected(true);
            return readBackSchedule(connection);
        } catch (const std::exception&) {
            connection.abandon();
        }
    }
    return std::nullopt;
}
