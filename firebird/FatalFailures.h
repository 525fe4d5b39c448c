#pragma once

#include <exception>

class Failure;

// Whether a failure leaves the transaction unable to go on: the engine marked
// it invalid (a write to the database failed, as on a full disk), the
// connection or the database is gone or shut down.
bool endsTheTransaction(const Failure& failure);

// Whether a failure is the connection's loss: the server may have done what it
// was asked, whatever the answer would have said.
bool losesTheConnection(const Failure& failure);
// The same of any exception: only a Failure can be one.
bool losesTheConnection(const std::exception& e);
