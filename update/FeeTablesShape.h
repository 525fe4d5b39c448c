#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class FbQuery;

// What the database says of the three fee tables' make-up, from one query.
struct FeeTablesShape {
    QHash<QString, QStringList> columns; // every column, by table, each table's in its order
    QHash<QString, QStringList> stored;  // those a statement can write: computed ones left out
    // Whether a trigger of the practice's fires on them. Its work may reach
    // beyond the transaction (a generator stepped, a write in an autonomous
    // transaction), which the engine cannot undo where a statement fails.
    bool practiceTriggers = false;
};

// Read on `query`, in its connection's running transaction; the engine's failure is thrown.
FeeTablesShape readFeeTablesShape(FbQuery& query);
