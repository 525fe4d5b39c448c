#pragma once

#include "firebird/FbQuery.h"
#include "update/schedule/FeeTablesShape.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Rows of a table: the columns read, in the table's order.
struct WholeRows {
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;

    qsizetype column(const QString& name) const { return columns.indexOf(name); }
    // The same rows in these of their columns, in this order.
    WholeRows only(const QStringList& names) const;
};

// One fee table as one read found it.
struct FeeTableRead {
    QString table;
    bool readable = false; // false where the table lacks SCHEDULE_DATE, its code or IS_ACTIVE: nothing was read
    // The schedule's columns the table has: what the schedule is compared in.
    WholeRows scheduleDateRows;
    // The active rows of other dates: SCHEDULE_DATE, the code, IS_ACTIVE.
    WholeRows otherDates;
};

// Reads the three fee tables in one query, in the connection's running
// transaction, on `query`: opened again for the same shape, it runs at once.
// The engine's failure is thrown.
std::vector<FeeTableRead> readFeeTables(FbQuery& query, const FeeTablesShape& shape);
