#pragma once

#include "update/install/InstallOutcome.h"

#include <optional>

class FbConnection;
class FbQuery;
struct FeeTablesShape;

// What the read before the run found, while the reservation keeps every other
// writer out: whether the schedule is there already, and how many rows of its
// date the run replaces.
struct ScheduleFound {
    std::optional<ScheduleDifferences> differences; // nothing where they could not be read
    std::optional<int> scheduleDateRows;            // nothing where they could not be counted

    bool alreadyInstalled() const { return differences && differences->empty(); }
    // A schedule installed before has rows that invoices may refer to: how it
    // differs, where it is in place (and not already installed); else empty.
    ScheduleDifferences inPlace() const;
};

// The install's one read on `read`, in the running transaction; where it
// cannot be made, the schedule read back on its own, or nothing where it
// cannot be read back either: the run then tells why it fails, where it fails
// for the same reason.
ScheduleFound readScheduleFound(FbQuery& read, const FeeTablesShape& shape, FbConnection& connection);
