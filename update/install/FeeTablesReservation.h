#pragma once

class FbConnection;

// Starts the connection's transaction with the fee tables reserved for it, so
// that no other transaction adds or changes a row in them until it ends, while
// others still read them. It waits a few seconds for a short edit elsewhere to
// end; a transaction that still holds them then refuses it with a Failure that
// says so, names where the open transactions that may hold them run, and ends
// in the engine's own words.
void reserveFeeTables(FbConnection& connection);
