#pragma once

#include <QString>
#include <QStringList>

// What a Linux tool beside the tests (isql-fb, the fixture scripts) printed.
struct HostRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs the program with the arguments, feeding it the input, and waits for it.
// Under Wine the tool is a Unix program, started by its Unix path through
// files, and waited for by a marker file: Wine signals a Unix child early.
HostRun runHostProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {});

// Tests that start, name or kill processes of their own (a second server, other
// copies of the program) run on Linux only: under Wine the tests cannot watch
// Linux processes, and the bridge's Linux client names the Wine loader, not the
// program, as the attachment's remote process.
#ifdef _WIN32
inline const char* const ownProcessesSkipReason = "needs Linux processes of its own, which Wine cannot give the tests";
#endif
