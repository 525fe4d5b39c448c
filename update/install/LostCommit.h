#pragma once

#include "update/install/InstallOutcome.h"

#include <optional>

class FbConnection;

// After a commit whose answer was lost with the connection: the server may
// have committed or not, and only what the database holds now can tell.
enum class LostCommit { NotCommitted, Committed, Unknown };

// What the commit did, as the schedule read before the run and now tell
// (nothing where it could not be read): as before the run, which would have
// put the schedule in place, it was not committed; in place and active where
// it was not so before, only the install put it there.
LostCommit whatTheCommitDid(const std::optional<ScheduleDifferences>& before,
                            const std::optional<ScheduleDifferences>& now);

// The schedule as the database holds it, read over a new attachment: a few
// tries, a few seconds apart, while a link that dropped comes back; nothing
// where it cannot be reached.
std::optional<ScheduleDifferences> reattachAndReadBack(FbConnection& connection);
