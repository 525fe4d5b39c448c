#pragma once

#include "update/schedule/FeeTablesShape.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class FbConnection;

// What an install replaces, kept in the practice database itself, in tables
// of the program's own: per fee table, every stored column of the rows the
// statements delete (the schedule date's) and of the rows they make inactive
// (other dates' rows that were not 'F'), and the same of what the statements
// left, so that the way back can check it; each row under its install's
// number, which a table of installs gives with a key of its own. The rows go
// from table to table inside the engine, never through text, so every value
// comes back as it was, whatever its type, and any number of them.
namespace KeptRows {
// How each kept row came to be kept.
inline const QString replaced = QStringLiteral("B");     // of the schedule date, before the statements
inline const QString madeInactive = QStringLiteral("O"); // of another date, not 'F' before them
inline const QString left = QStringLiteral("A");         // of the schedule date, as the statements left it
inline const QString leftActive = QStringLiteral("K");   // of another date, still not 'F' after them

// The program's tables: the installs, and one per fee table.
QString installsTable();
QString keptTable(const QString& feeTable);
QStringList tables();
// Their columns beside the fee table's own.
inline const QString installColumn = QStringLiteral("TALLOWMARK_INSTALL_NO");
inline const QString keptAsColumn = QStringLiteral("TALLOWMARK_KEPT_AS");

// The statements that make the tables fit the fee tables as `shape` shows
// them (created, or given a column the fee table has gained); none when they
// fit. Names bare where they can be: a dialect 1 database takes definitions
// of its types only in its own dialect. Throws where a fee table cannot be kept: a column of a type no table
// holds again (an array), or kept under another type already.
QStringList definitions(const FeeTablesShape& shape);

// An install's facts, as the installs table keeps them.
struct Install {
    QString key; // unique to the install: the way back names it
    QDateTime when;
};

// Keeps what the statements will replace, under a new install number: one
// round trip, in the running transaction.
void keepBefore(FbConnection& connection, const FeeTablesShape& shape, const Install& install);

// What keepAfter found.
struct Kept {
    int installNumber = 0;
    int practiceRowsReplaced = 0; // rows kept before that the statements did not leave as they were
    std::vector<int> replacedRows;     // per fee table, rows of the schedule date kept
    std::vector<int> madeInactiveRows; // per fee table, rows of other dates made inactive
};
// Keeps what the statements left, and counts: one round trip, in the running transaction.
Kept keepAfter(FbConnection& connection, const FeeTablesShape& shape, const Install& install);

// "a.C1 IS NOT DISTINCT FROM b.C1 AND ...": two rows of a fee table's stored
// columns the same, its date and code also compared with "=" for the key's index.
// Names as `named` writes them.
QString sameRow(const FeeTablesShape& shape, const QString& feeTable, const QString& a, const QString& b,
                QString (*named)(const QString&));
// "SCHEDULE_DATE <> '...' AND IS_ACTIVE IS DISTINCT FROM 'F'": a fee table's
// rows of other dates that are not inactive, which the install makes inactive.
// Names as `named` writes them.
QString otherDatesNotInactive(QString (*named)(const QString&));
// The fee tables' columns that are kept: every stored one.
QStringList keptColumns(const FeeTablesShape& shape, const QString& feeTable);
} // namespace KeptRows
