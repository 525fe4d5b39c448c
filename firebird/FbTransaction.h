#pragma once

#include "FbClientApi.h"

#include <QByteArray>
#include <QStringList>
#include <functional>

class FbConnection;

// A transaction on a connection, by default in the engine's own auto-commit
// mode: read-write, read committed with record versions, no waiting for
// locks. The engine commits each statement's work when the statement succeeds and undoes
// the work of one that fails, so statements that join a running transaction
// cost one call each. A reserving transaction (startReserving) is one unit of
// work instead. Disconnecting never ends a transaction on its behalf, so nothing may leave
// one running: a transaction still active when its scope or its owner ends is
// rolled back. Used on its connection's thread only.
class FbTransaction {
public:
    // Read-write, read committed with record versions, no lock waiting, and each
    // statement committed by the engine when it succeeds.
    static constexpr char autoCommit[] = {isc_tpb_version3,    isc_tpb_write,  isc_tpb_read_committed,
                                          isc_tpb_rec_version, isc_tpb_nowait, isc_tpb_autocommit};

    // parameters: a transaction parameter block, isc_tpb_version3 first.
    explicit FbTransaction(FbConnection& connection,
                           QByteArray parameters = QByteArray(autoCommit, sizeof autoCommit))
        : m_connection(connection), m_parameters(std::move(parameters))
    {
    }
    ~FbTransaction() { rollback(); }
    FbTransaction(const FbTransaction&) = delete;
    FbTransaction& operator=(const FbTransaction&) = delete;

    // Announced as commit() begins, as the toolkit's transactions announce it.
    std::function<void()> BeforeCommit;

    void start() { start(m_parameters); }
    // Starts, in place of its own parameters, a read-write transaction, read
    // committed with record versions and without auto-commit (its statements
    // are committed together, when it is), with the tables reserved for its
    // own writing while it runs: others can read them but not change them. It
    // starts only when no other transaction has changes in them or holds them,
    // waiting up to lockWaitSeconds (1 to 255) for such a transaction to end,
    // else fails with the engine's lock failure; its statements wait as long
    // for a lock. Table names as the engine stores them (upper case).
    void startReserving(const QStringList& tables, int lockWaitSeconds);
    void commit();
    // Commits what was done so far and goes on as the same transaction, its
    // reservations kept: a column added by it exists for its later statements.
    void commitRetaining();
    void rollback() noexcept; // it follows a failure that is being reported, so it never throws
    bool active() const { return m_handle != 0; }
    isc_tr_handle* handle() { return &m_handle; }

    // Commits a running transaction and starts the next one, for statements
    // that must see what the server holds now (its monitoring snapshot lasts a
    // transaction).
    void renew()
    {
        if (!active())
            return;
        commit();
        start();
    }

    // Asks the server whether the running transaction still lives there, and
    // throws the failure that ended it when it does not (the connection lost).
    void checkAlive();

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

    // Statements in the running transaction, or, when none runs, in one of
    // their own that ends with them whatever escapes.
    template <typename Statements>
    void autoCommitted(Statements&& statements)
    {
        if (active()) {
            statements();
            return;
        }
        start();
        const RollbackUnlessCommitted guard(*this);
        statements();
        commit();
    }

private:
    void start(const QByteArray& parameters);

    FbConnection& m_connection;
    const QByteArray m_parameters;
    isc_tr_handle m_handle = 0;
};
