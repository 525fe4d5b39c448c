#pragma once

#include "update/schedule/FeeTablesRead.h"

#include <QString>
#include <QStringList>
#include <vector>

class FbConnection;

// One way the database differs from the schedule after an install.
struct ScheduleDifference {
    QString table;
    QString code;     // the row's ITEM, TIER or FEE; empty when a whole column is missing
    QString column;   // empty when the whole row is concerned
    QString expected; // what the schedule says
    QString found;    // what the database holds
    bool missing = false; // the schedule's row or column is not in the database at all

    bool operator==(const ScheduleDifference&) const = default;
};

// Reads the three tables' active rows and the schedule date's rows back, each
// value as its type reads, whatever its length, and compares them with the
// schedule, value by value: a column missing, a row missing, a value the
// database holds otherwise (a column that rounds, a trigger), a schedule row
// not active, another row still active. Throws the engine's failure when the
// tables cannot be read: the result is then unknown, never clean.
std::vector<ScheduleDifference> readBackSchedule(FbConnection& connection);
// The same comparison, of what a read of the tables found.
std::vector<ScheduleDifference> compareWithSchedule(const FeeTablesShape& shape, const std::vector<FeeTableRead>& tables);

// Whether every row of the schedule is in the database, however else it
// differs (values, rows made inactive, other active rows): the schedule was
// installed before, and invoices may refer to it.
bool scheduleInPlace(const std::vector<ScheduleDifference>& differences);
// The same, with every row of it active: what an install leaves.
bool scheduleInPlaceAndActive(const std::vector<ScheduleDifference>& differences);
