#pragma once

#include "FbClientApi.h"
#include "FbTransaction.h"
#include "ParameterSet.h"

#include <QString>
#include <optional>
#include <vector>

// The SQL dialect every statement is prepared in.
constexpr unsigned short fbSqlDialect = 3;

// Which client library the Firebird driver loads: a file, or when empty the
// platform's library names. Read each time a connection opens.
class FbDriverLink {
public:
    QString VendorLib;
};

// A connection to one Firebird database, configured by its parameter set
// (DriverID, Server, Database, User_Name, Password). It never asks for a login
// interactively; the parameter set alone supplies the credentials. It owns its
// auto-commit transaction. One thread at a time: the connection, its
// transaction and the queries and scripts on it belong to the thread using it.
class FbConnection {
public:
    // transactionParameters: those of the connection's own transaction.
    explicit FbConnection(FbDriverLink& driverLink,
                          QByteArray transactionParameters = QByteArray(FbTransaction::autoCommit,
                                                                        sizeof FbTransaction::autoCommit))
        : m_driverLink(driverLink), m_transaction(*this, std::move(transactionParameters))
    {
    }
    ~FbConnection();
    FbConnection(const FbConnection&) = delete;
    FbConnection& operator=(const FbConnection&) = delete;

    ParameterSet& Params() { return m_params; }
    const ParameterSet& Params() const { return m_params; }
    void setDriverName(const QString& driverId) { m_params.setValue(QStringLiteral("DriverID"), driverId); }

    bool LoginPrompt = true;
    FbTransaction& transaction() { return m_transaction; }

    // "Server:Database", or the database path alone for a local attachment.
    QString attachString() const;

    // Open means attached to the database: setting it loads the driver link's
    // client library and attaches; clearing it detaches.
    bool connected() const { return m_db != 0; }
    void setConnected(bool value);
    // Which attachment the connection is on, counted from 1: what was prepared
    // on an earlier one went with it.
    quint64 attachment() const { return m_attachments; }
    // Lets go of an attachment whose connection is lost, so that the next
    // opening attaches anew: the server ends it, and rolls back what it left
    // uncommitted, on its own. Its running transaction is let go with it.
    void abandon() noexcept;

    // One statement without a result, in an automatically committed transaction.
    void ExecSQL(const QString& sql);

    // For the transaction, query and script that work on this connection.
    const FbClientApi& api() const;
    isc_db_handle* handle() { return &m_db; }
    // In another dialect than fbSqlDialect where a dialect 1 database refuses
    // a definition of its types in dialect 3.
    void executeImmediate(FbTransaction& transaction, const QString& sql, unsigned short dialect = fbSqlDialect);
    // A statement that gives one row of whole numbers (a singleton select, an
    // EXECUTE BLOCK that suspends once), sent and answered in one round trip:
    // the row's `columns` values, nothing for null.
    std::vector<std::optional<qint64>> executeForRow(FbTransaction& transaction, const QString& sql, short columns);

private:
    void connect();
    void disconnect();

    ParameterSet m_params;
    FbDriverLink& m_driverLink;
    const FbClientApi* m_api = nullptr;
    isc_db_handle m_db = 0;
    quint64 m_attachments = 0;
    FbTransaction m_transaction;
};


// The longest statement, in bytes, that every engine reads: Firebird 2.5's
// limit. From 3 on, engines read statements of up to 10 MB.
constexpr qsizetype fbLongestStatementEveryEngineReads = 64 * 1024 - 1;
