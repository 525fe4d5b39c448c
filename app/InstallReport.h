#pragma once

#include <QString>

class MessageBoxes;
struct InstallOutcome;

// Shows what an install came to, box by box: a refused check in the standard
// error box; a failure that ended the run early in the plain box; statements
// that failed or never ran in a warning; an install failure in the last warning.
void reportInstall(const InstallOutcome& outcome, const QString& sqlDir, const QString& errorLogPath,
                   MessageBoxes& boxes);
