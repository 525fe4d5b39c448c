#pragma once

#include "firebird/FbQuery.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class FbConnection;

// Rows of a table read whole: every column it stores, in its order, with its type.
struct WholeRows {
    QStringList columns;
    std::vector<FbFieldType> types;
    std::vector<std::vector<QVariant>> rows;

    qsizetype column(const QString& name) const { return columns.indexOf(name); }
};

// What an install's statements replace in one fee table, read before they run.
struct FeeTableBefore {
    QString table;
    QString codeColumn; // ITEM, TIER or FEE
    WholeRows scheduleDateRows;
    // The rows of other dates that were not inactive ('F'), which the run
    // makes so: SCHEDULE_DATE, the code, IS_ACTIVE and how many rows the date has.
    WholeRows activeOthers;
    // How many rows each of those dates has in all, by the date's literal.
    QHash<QString, int> rowsOfDate;
};

// What the statements left in one fee table, read before the commit: the
// schedule date's rows. Every row of another date they left inactive.
struct FeeTableAfter {
    QString table;
    WholeRows scheduleDateRows;
};

// Read in the connection's running transaction, a few queries a table whatever
// its size; the engine's failure is thrown. After the run, the same columns.
std::vector<FeeTableBefore> readFeeTablesBefore(FbConnection& connection);
std::vector<FeeTableAfter> readFeeTablesAfter(FbConnection& connection, const std::vector<FeeTableBefore>& before);

// How many rows of the schedule date the run replaced that were not as it
// left them: rows of other codes, other values, or the practice's own
// columns filled. Rows it put back exactly as they were are not counted.
int practiceRowsReplaced(const std::vector<FeeTableBefore>& before, const std::vector<FeeTableAfter>& after);
