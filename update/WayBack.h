#pragma once

#include "FeeTablesSnapshot.h"

#include <QDateTime>
#include <QString>

class FbConnection;

// Where and when an install ran, as the way back from it names it.
struct InstallFacts {
    QDateTime when;
    QString database; // as the connection reaches it: no password is part of it
    QString computer;
    QString user;
};

// The way back from one install: an SQL file, applied as the script copy is
// (statement by statement, errors ignored), that returns the three fee tables
// to the rows they held before it, all of it or nothing. One statement does
// the work, so that the engine undoes it whole where any part fails: it first
// checks that the tables still hold what the install left, and changes nothing
// where they do not (fees changed since, a newer install, invoices that refer
// to a row it would delete), saying why in the engine's failure.
namespace WayBack {
// The file's name in the SQL folder: the script copy's, "before", the install's date and time.
QString fileName(const QDateTime& when);
// The file's text. Throws where the one statement would be longer than the
// connection's engine reads (asked only where it is longer than any engine reads).
QString script(const std::vector<FeeTableBefore>& before, const std::vector<FeeTableAfter>& after,
               const InstallFacts& facts, FbConnection& connection);
// The exception the statement raises, which the file creates and drops again.
QString exceptionName();
} // namespace WayBack
