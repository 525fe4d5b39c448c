#pragma once

#include "AttachmentPlaces.h"

// An open transaction of another attachment that can hold a table against a
// reservation, as the monitoring tables show it.
struct OpenTransaction {
    CopyPlace place;
    bool tableStability = false; // holds every table it read
    // The given tables it added, changed or deleted rows in, where the server
    // keeps statistics per table (Firebird 3 on); on Firebird 2.5 empty, and
    // changedRows tells whether it changed any row at all.
    QStringList changedTables;
    bool tablesKnown = false;
    bool changedRows = false;
};

// Every open transaction of the other attachments that may write (a read-only
// one of another isolation holds nothing) or holds what it read, in the order
// they attached and began; `tables` are those whose changes are told.
std::vector<OpenTransaction> openTransactions(FbConnection& connection, const QStringList& tables);
