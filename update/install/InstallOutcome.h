#pragma once

#include "update/install/FailureAdvice.h"
#include "update/schedule/ScheduleComparison.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

using ScheduleDifferences = std::vector<ScheduleDifference>;

// What one click on "Install Update" came to, one kind of each, with the facts
// of that kind only. The script's statements are one unit of work, so the fee
// tables hold either the new schedule or exactly what they held before; only
// the column upgrade is committed on its own.
namespace Outcome {
// The way back an install wrote beside the script copy.
struct WayBackWritten {
    QString path;
    int practiceRowsReplaced = 0; // rows of the schedule date replaced that were not the published schedule's
};
// Why it could not be written, where the install could go on without it.
struct WayBackMissing {
    QString failure;
    std::optional<int> practiceRowsReplaced; // nothing where what it replaces could not be kept
};
using WayBack = std::variant<WayBackWritten, WayBackMissing>;

// The schedule as the database holds it after the install: how it differs
// from the published one, or why that could not be read.
struct ReadBackFailed {
    QString reason;
};
using ReadBack = std::variant<ScheduleDifferences, ReadBackFailed>;

// Where a failure stopped the install, as far as the statements go.
struct OutsideTheStatements {};
struct AtStatement {
    int number = 0; // counted from 1
    int statements = 0;
    int failed = 0; // of those before it, failed and logged
};
struct AmongThoseSentTogether { // any of them may have been running
    int statements = 0;
};
using StopPoint = std::variant<OutsideTheStatements, AtStatement, AmongThoseSentTogether>;

// A check failed; nothing changed.
struct Refused {
    QString reason;
};
// The typed password was refused: nothing changed, and it may be typed again.
struct PasswordNotAccepted {};
// The database held exactly this schedule; nothing changed.
struct AlreadyInstalled {};
// Rows of other tables refer to the rows it would replace, and would change with them: nothing changed.
struct Referred {
    QStringList referring;
    ScheduleDifferences inPlace; // how the schedule in place differed; empty where it was not in place
};
// Every statement succeeded and was committed.
struct Installed {
    int statements = 0;
    ScheduleDifferences replaced; // how the schedule in place before differed; empty where it was not in place
    ReadBack readBack;
    WayBack wayBack;
};
// Statements failed: none was kept.
struct NotInstalled {
    int failed = 0; // logged
    int statements = 0;
};
// The schedule was in place but differed, and a statement failed that would
// have installed it again: nothing changed.
struct InPlaceNotInstalledAgain {
    ScheduleDifferences differing;
    int failedAt = 0; // counted from 1
    int statements = 0;
    QString reason;
};
// It would replace rows of the practice's, and what they held could not be kept: nothing changed.
struct WayBackNotWritten {
    QString failure;
    std::optional<int> practiceRowsReplaced; // nothing where what it replaces could not be kept
};
// A failure before the run, or one the install could not go on from; nothing kept.
struct Stopped {
    QString reason;
    FailureAdvice advice;
    StopPoint point;
};
// The commit's answer was lost, and the database could not tell whether it went in.
struct Unknown {
    QString reason;
    WayBack wayBack; // left for the case that it did
};

using Kind = std::variant<Refused, PasswordNotAccepted, AlreadyInstalled, Referred, Installed, NotInstalled,
                          InPlaceNotInstalledAgain, WayBackNotWritten, Stopped, Unknown>;

// The error log, where the install had anything to write to it.
struct NothingLogged {};
struct Logged {};
struct LogNotWritten {
    QString failure;
};
using Log = std::variant<NothingLogged, Logged, LogNotWritten>;
} // namespace Outcome

struct InstallOutcome {
    InstallOutcome(Outcome::Kind kind = {}, bool columnAdded = false, Outcome::Log log = {})
        : kind(std::move(kind)), columnAdded(columnAdded), log(std::move(log))
    {
    }

    Outcome::Kind kind;
    bool columnAdded = false; // the upgrade was committed by this install, and stays
    Outcome::Log log;
};
