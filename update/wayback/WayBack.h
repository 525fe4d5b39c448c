#pragma once

#include "update/schedule/FeeTablesShape.h"
#include "update/wayback/KeptRows.h"

#include <QDateTime>
#include <QString>

// Where and when an install ran, as the way back from it names it.
struct InstallFacts {
    QDateTime when;
    QString database; // as the connection reaches it: no password is part of it
    QString computer;
    QString user;
};

// The way back from one install: an SQL file, applied as the script copy is
// (statement by statement, errors ignored), that puts back into the three fee
// tables the rows the install kept in the database (KeptRows), all of it or
// nothing. One statement does the work, so that the engine undoes it whole
// where any part fails: it first checks that it is in the database of that
// install, that no later install is in place, and that the tables still hold
// what the install left; where anything is otherwise it changes nothing
// (fees changed since, a newer install, records that refer to a row it would
// delete), saying why in the engine's failure.
namespace WayBack {
// The file's name in the SQL folder: the script copy's, "before", the
// install's date and time, and a part of its key, so that no two installs share one.
QString fileName(const QDateTime& when, const QString& installKey);
// The file's text.
QString script(const FeeTablesShape& shape, const KeptRows::Install& install, const KeptRows::Kept& kept,
               const InstallFacts& facts);
// The exception the statement raises, which the file creates and drops again.
QString exceptionName();
} // namespace WayBack
