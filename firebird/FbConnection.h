#pragma once

#include "FbClientApi.h"
#include "ParameterSet.h"

#include <QString>

class FbTransaction;

// Which client library the Firebird driver loads. Read at the first connect.
class FbDriverLink {
public:
    QString VendorLib;
};

// A connection to one Firebird database, configured by its parameter set
// (DriverID, Server, Database, User_Name, Password). It never asks for a login
// interactively; the parameter set alone supplies the credentials.
class FbConnection {
public:
    FbConnection() = default;
    ~FbConnection();
    FbConnection(const FbConnection&) = delete;
    FbConnection& operator=(const FbConnection&) = delete;

    ParameterSet& Params() { return m_params; }
    const ParameterSet& Params() const { return m_params; }
    void setDriverName(const QString& driverId) { m_params.setValue(QStringLiteral("DriverID"), driverId); }

    bool LoginPrompt = true;
    // The driver link it loads its client library through, and the transaction
    // its statements run in (which works on this connection in turn).
    void useComponents(FbDriverLink& link, FbTransaction& transaction);
    FbTransaction& transaction() const;

    // "Server:Database", or the database path alone for a local attachment.
    QString attachString() const;

    bool connected() const { return m_db != 0; }
    void setConnected(bool value);

    // One statement without a result, in an automatically committed transaction.
    void ExecSQL(const QString& sql);

    // For the transaction, query and script that work on this connection.
    const FbClientApi& api() const;
    isc_db_handle* handle() { return &m_db; }
    void executeImmediate(isc_tr_handle* transaction, const QString& sql);

private:
    void connect();
    void disconnect();

    ParameterSet m_params;
    FbDriverLink* m_driverLink = nullptr;
    FbTransaction* m_transaction = nullptr;
    const FbClientApi* m_api = nullptr;
    isc_db_handle m_db = 0;
};

// The SQL dialect every statement is prepared in.
constexpr unsigned short fbSqlDialect = 3;
