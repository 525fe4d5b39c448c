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
