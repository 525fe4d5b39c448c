#pragma once

#include "TempFolder.h"
#include "firebird/FbConnection.h"
#include "firebird/FbScript.h"
#include "firebird/FbTransaction.h"

#include <QStringList>

class TestServer;

// Where a test's practice database lives: in this process on the embedded
// engine, or behind the private test server on loopback.
enum class Engine { Embedded, Server };

// A practice database made for one test by the same fixture the demo uses,
// read back through Firebird's own isql-fb.
class PracticeDb {
public:
    enum class Rows { LastYear, None };

    // extraSql runs after the schema and the rows, to shape a variant.
    explicit PracticeDb(Engine engine, const QString& extraSql = QString(), Rows rows = Rows::LastYear);
    // Behind a test's own server instead of the shared one.
    PracticeDb(const TestServer& server, const QString& extraSql);

    static bool available(Engine engine);
    static QString skipReason(Engine engine);

    Engine engine() const { return m_engine; }
    const TempFolder& folder() const { return m_folder; }
    QString path() const { return m_folder.path() + QStringLiteral("Tarlow.fdb"); }
    QString server() const { return m_server; }      // empty for the embedded engine
    QString password() const { return m_password; } // the server's SYSDBA password; empty when embedded
    QString hostAttachString() const; // as isql-fb beside the tests reaches it
    QString vendorLib() const;    // the embedded engine's client library, beside the "program"; empty for a server

    // Points a connection at this database as SYSDBA, as the settings would.
    void configure(FbConnection& connection, FbDriverLink& link) const;

    // Reads and writes the file on the embedded engine from now on, as once its server is gone.
    void openWithoutServer();

    // Runs SQL through isql-fb; returns its output and fails the test on errors.
    QString isql(const QString& input, const QStringList& extraArgs = {}) const;
    // One line per row of a query whose only column is text.
    QStringList rows(const QString& select) const;
    // Every row of a table, each column cast to text, "|"-separated, sorted.
    QStringList dump(const QString& table, const QString& where = QString()) const;

private:
    QString vendorLibPath() const;
    PracticeDb(Engine engine, QString server, QString password, const QString& extraSql, Rows rows);

    Engine m_engine;
    QString m_server;
    QString m_password;
    TempFolder m_folder;
};

const char* engineName(Engine engine);

// extraSql for a trigger that makes every new row of the table cost the server
// some work (100,000 loops are about 20 ms here): time to act during a run.
QString slowInserts(const QString& table, int loops);

// The data components as the window wires them, for tests without a window.
struct DataComponents {
    explicit DataComponents(const PracticeDb& db);

    FbConnection connection;
    FbDriverLink link;
    FbTransaction transaction;
    FbScript script{connection};
};
