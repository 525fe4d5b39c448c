#pragma once

#include "FeeTablesRead.h"

#include <QHash>
#include <QString>
#include <vector>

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

// From a read before the run (OtherDates::NotInactive), in the columns each
// table stores; throws where a table could not be read. After the run, from
// another read, in the same columns.
std::vector<FeeTableBefore> feeTablesBefore(const FeeTablesShape& shape, const std::vector<FeeTableRead>& read);
std::vector<FeeTableAfter> feeTablesAfter(const std::vector<FeeTableBefore>& before, const std::vector<FeeTableRead>& read);

// How many rows of the schedule date the run replaced that were not as it
// left them: rows of other codes, other values, or the practice's own
// columns filled. Rows it put back exactly as they were are not counted.
int practiceRowsReplaced(const std::vector<FeeTableBefore>& before, const std::vector<FeeTableAfter>& after);
