#pragma once

#include "FbClientApi.h"


class FbConnection;

// Auto-commit: each statement gets a read-write transaction of its own with the
// server's default isolation that does not wait for locks, committed when the
// statement succeeds and rolled back when it fails. Disconnecting never ends
// a transaction on its behalf.
class FbTransaction {
public:
    void setConnection(FbConnection* connection) { m_connection = connection; }

    void start();
    void commit();
    void rollback(); // never throws: it follows a failure that is being reported
    isc_tr_handle* handle() { return &m_handle; }

    template <typename Statement>
    void autoCommitted(Statement&& statement)
    {
        start();
        try {
            statement(&m_handle);
            commit();
        } catch (...) {
            rollback();
            throw;
        }
    }

private:
    FbConnection* m_connection = nullptr;
    isc_tr_handle m_handle = 0;
};
