#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class FbQuery;

// A foreign key of another table on a fee table whose delete rule changes the
// referring rows (CASCADE, SET NULL, SET DEFAULT): a delete of a fee row would
// reach beyond the fee tables.
struct ActingReference {
    QString constraint;
    QString table;         // the referring table
    QStringList columns;   // its columns, in the key's order
    QString feeTable;      // the table referred to
    QStringList feeColumns; // the key's columns there, in the same order
    QString deleteRule;    // "CASCADE", "SET NULL" or "SET DEFAULT"
};

// What the database says of the three fee tables' make-up, and of the
// tables the install keeps their rows in, from one query.
struct FeeTablesShape {
    QHash<QString, QStringList> columns; // every column, by table, each table's in its order
    QHash<QString, QStringList> stored;  // those a statement can write: computed ones left out
    // The stored columns' types as a column definition spells them, by table
    // and column name; empty for one no definition gives again (an array).
    QHash<QString, QHash<QString, QString>> types;
    // Whether a trigger of the practice's fires on them, or on a table their
    // deletes reach through an acting reference. Its work may reach beyond
    // the transaction (a generator stepped, a write in an autonomous
    // transaction), which the engine cannot undo where a statement fails.
    bool practiceTriggers = false;
    std::vector<ActingReference> actingReferences;
};

// Read on `query`, in its connection's running transaction; the engine's failure
// is thrown. `keptTables`: the install's own tables, whose columns it reads too.
FeeTablesShape readFeeTablesShape(FbQuery& query, const QStringList& keptTables = {});

// A column's type as a column definition spells it, from RDB$FIELDS: the type
// the engine stores, so that a value copied into such a column and back is
// the same value. Empty where there is none (an array, a type it does not know).
QString storedTypeDefinition(int fieldType, int subType, int length, int scale, int characterLength,
                             const QString& characterSet, int bytesPerCharacter, bool array);
