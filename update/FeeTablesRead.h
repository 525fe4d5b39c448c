#pragma once

#include "FeeTablesShape.h"
#include "firebird/FbQuery.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Rows of a table: the columns read, in the table's order, with their types.
struct WholeRows {
    QStringList columns;
    std::vector<FbFieldType> types;
    std::vector<std::vector<QVariant>> rows;

    qsizetype column(const QString& name) const { return columns.indexOf(name); }
    // The same rows in these of their columns, in this order.
    WholeRows only(const QStringList& names) const;
};

// Which rows of other dates than the schedule's a read takes, beside the schedule date's.
enum class OtherDates {
    NotInactive, // those not 'F', each with how many rows its date has in all (the column N)
    Active,      // those 'T'
};

// One fee table as one read found it.
struct FeeTableRead {
    QString table;
    bool readable = false; // false where the table lacks SCHEDULE_DATE, its code or IS_ACTIVE: nothing was read
    // Every column stored, and those of the schedule's the table has.
    WholeRows scheduleDateRows;
    // SCHEDULE_DATE, the code, IS_ACTIVE and N (null for OtherDates::Active).
    WholeRows otherDates;
};

// Reads the three fee tables in one query, in the connection's running
// transaction, on `query`: opened again for the same shape, it runs at once.
// The engine's failure is thrown.
std::vector<FeeTableRead> readFeeTables(FbQuery& query, const FeeTablesShape& shape, OtherDates others);
