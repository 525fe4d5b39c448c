#pragma once

#include "db/OpenTransactions.h"

// What a refused reservation says of the open transactions that may hold the
// fee tables, in a few lines whatever their number: those that changed a fee
// table, then those of table stability (where the server does not tell which
// tables a transaction changed, those that changed any row), grouped by
// computer and program, and a count of the rest. With none of those, the
// rest are named, since one of them may hold the tables reserved.
QString feeTableHolders(const std::vector<OpenTransaction>& transactions);
