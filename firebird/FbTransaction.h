#pragma once

#include "FbClientApi.h"

class FbConnection;

// The connection's auto-commit transaction: each statement gets a read-write
// transaction of its own with the server's default isolation that does not wait
// for locks, committed when the statement succeeds and rolled back otherwise.
// Disconnecting never ends a transaction on its behalf, so nothing may leave
// one running: a transaction still active when its scope or its owner ends is
// rolled back. Used on its connection's thread only.
class FbTransaction {
public:
    explicit FbTransaction(FbConnection& connection) : m_connection(connection) {}
    ~FbTransaction() { rollback(); }
    FbTransaction(const FbTransaction&) = delete;
    FbTransaction& operator=(const FbTransaction&) = delete;

    void start();
    void commit();
    void rollback() noexcept; // it follows a failure that is being reported, so it never throws
    bool active() const { return m_handle != 0; }
    isc_tr_handle* handle() { return &m_handle; }

    // Rolls the transaction back when the scope ends before commit().
    class RollbackUnlessCommitted {
    public:
        explicit RollbackUnlessCommitted(FbTransaction& transaction) : m_transaction(transaction) {}
        ~RollbackUnlessCommitted() { m_transaction.rollback(); }
        RollbackUnlessCommitted(const RollbackUnlessCommitted&) = delete;
        RollbackUnlessCommitted& operator=(const RollbackUnlessCommitted&) = delete;

    private:
        FbTransaction& m_transaction;
    };

    // One statement in a transaction of its own, whatever escapes it.
    template <typename Statement>
    void autoCommitted(Statement&& statement)
    {
        start();
        const RollbackUnlessCommitted guard(*this);
        statement();
        commit();
    }

private:
    FbConnection& m_connection;
    isc_tr_handle m_handle = 0;
};
