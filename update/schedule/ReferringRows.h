#pragma once

#include "update/schedule/FeeTablesShape.h"

#include <QStringList>

class FbConnection;

// Rows of other tables that refer to the fee rows of the schedule date through
// a reference whose delete rule acts on them (shape.actingReferences): the
// install's deletes would delete or change them, so it changes nothing where
// there are any. One line per referring table and rule, naming the codes
// referred to. One query, in the running transaction; none where no such
// reference exists. The engine's failure is thrown.
QStringList referringRows(FbConnection& connection, const FeeTablesShape& shape);

// "<table> r JOIN <fee table> t ON ... WHERE ...": the rows of a reference's
// table (r) that refer to a fee row of the schedule date (t), leaving out that
// date's own rows where the table is a fee table (the statements replace
// them anyway); names as `named` writes them.
QString referringRowsOf(const ActingReference& reference, QString (*named)(const QString&));
