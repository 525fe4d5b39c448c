#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The test program doubles as a copy of the program that installs, for tests
// that kill one mid-run. Started with installingCopyArgument, the program
// folder, the error log's path, then the client library, the server and the
// database (each may be empty) and SYSDBA's password, it installs there and
// prints installingCopyRunning when its execution pass begins.
inline const QString installingCopyArgument = QStringLiteral("--installing-copy");
inline const QByteArray installingCopyRunning = "running";

// arguments: as above, installingCopyArgument first. Returns the exit code.
int runInstallingCopy(const QStringList& arguments);
