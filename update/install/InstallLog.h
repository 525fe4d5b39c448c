#pragma once

#include "update/install/ErrorLog.h"
#include "update/install/InstallOutcome.h"

// One log for the install, when it has anything to tell: what a schedule in
// place differed in (which an install replaced), the run's failures where
// nothing was installed, where the database differs after an install. Saved
// to `path`; what came of that.
Outcome::Log saveInstallLog(const Outcome::Kind& kind, const ScheduleDifferences& inPlace, const ErrorLog& runFailures,
                            const QString& path);
