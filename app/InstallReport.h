#pragma once

#include <QString>

class MessageBoxes;
struct InstallOutcome;

// Shows what an install came to, in one box: a refused check in the standard
// error box; a schedule already there in the plain box; a schedule installed
// otherwise than published, not installed, or an install that stopped in a
// warning. A clean install shows none. scriptCopyFolder is where this start
// wrote the script copy, empty when it could not.
void reportInstall(const InstallOutcome& outcome, const QString& scriptCopyFolder, const QString& errorLogPath,
                   MessageBoxes& boxes);
