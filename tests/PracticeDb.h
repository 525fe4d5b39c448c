#pragma once

#include "HostProcess.h"
#include "TempFolder.h"
#include "db/AttachmentPlaces.h"
#include "db/ConnectionSettings.h"
#include "firebird/FbConnection.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

class TestServer;

// Where a test's practice database lives: in this process on the embedded
// engine, or behind the private test server on loopback.
enum class Engine { Embedded, Server };

const char* engineName(Engine engine);

// This machine's own isql program. From Firebird 4 on, Debian's isql-fb is a
// script that runs a version's program under /usr/lib/firebird/<version>/bin,
// found by its own name, so a copy of the script under another name runs nothing.
QString machineIsql();

// The client library the tests load: TALLOWMARK_FBCLIENT on Linux names
// another engine's, whose own isql TALLOWMARK_ISQL then names.
QString clientLibrary();

// A fixture that cannot lay out what its test needs stops the test.
struct FixtureFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A practice database made for one test by the same fixture the demo uses,
// read back through the isql of the engine that wrote it: the client's, or
// the server's (TALLOWMARK_SERVER_TREE names another engine's install tree).
class PracticeDb {
public:
    enum class Rows { LastYear, None };
    enum class Dialect { Three, One }; // One: an older practice's database

    // extraSql runs after the schema and the rows, to shape a variant.
    explicit PracticeDb(Engine engine, const QString& extraSql = QString(), Rows rows = Rows::LastYear,
                        Dialect dialect = Dialect::Three);
    // Behind a test's own server instead of the shared one.
    PracticeDb(const TestServer& server, const QString& extraSql);
    // A server's database is dropped through the server, which then lets go of
    // what it keeps for the file (Firebird 2.5 names its lock table after the
    // file's inode, which the next test's new file may get).
    ~PracticeDb();

    static bool available(Engine engine);
    static QString skipReason(Engine engine);

    Engine engine() const { return m_engine; }
    const TempFolder& folder() const { return m_folder; }
    QString path() const { return m_folder.path() + QStringLiteral("Tarlow.fdb"); }
    QString server() const { return m_server; }      // empty for the embedded engine
    // SYSDBA's password: the server's, or for the embedded engine ISC_PASSWORD
    // (Firebird 2.5's on Linux checks it; later ones take none).
    QString password() const { return m_password; }
    // The major version of the engine that serves the database.
    int engineMajorVersion() const;
    QString hostAttachString() const; // as isql-fb beside the tests reaches it
    QString vendorLib() const;    // the embedded engine's client library, beside the "program"; empty for a server

    // Where the settings would point a connection for this database.
    ConnectionSettings settings() const;
    // Points a connection at this database as SYSDBA, as the settings would.
    void configure(FbConnection& connection, FbDriverLink& link) const;

    // Reads and writes the file on the embedded engine from now on, as once its
    // server is gone; isql is still the one of the engine that wrote it.
    void openWithoutServer();

    // Runs SQL through isql-fb and returns its output; errors stop the test.
    QString isql(const QString& input, const QStringList& extraArgs = {}) const;
    // Applies a script as a practice applies the script copy by hand: with
    // isql, statement by statement, each committed on its own, errors ignored.
    void applyByHand(const QString& script) const;
    // Gives a script file to isql as it stands, as a support person applies
    // one (errors ignored, its own COMMITs and terminators kept); returns what isql reported.
    QString applyWithIsql(const QString& script) const;
    // Runs Firebird's gfix, of the same engine as isql, on the database; errors stop the test.
    void gfix(const QStringList& args) const;
    // One line per row of a query whose only column is text.
    QStringList rows(const QString& select) const;
    // A query's one number, such as a COUNT.
    int count(const QString& select) const;
    // Every row of a table, each of its columns but leftOut cast to text,
    // "|"-separated, sorted: the schedule's columns first, in the script's order.
    QStringList dump(const QString& table, const QString& where = QString(), const QString& leftOut = QString()) const;

private:
    QString vendorLibPath() const;
    HostRun runIsql(QStringList options, const QString& input) const;
    PracticeDb(Engine engine, QString server, QString password, const QString& extraSql, Rows rows, Dialect dialect);

    Engine m_engine;
    QString m_server;
    QString m_password;
    QString m_isql;
    TempFolder m_folder;
};

// Tests that run once on each engine; an engine that is not at hand skips them.
class EngineTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override;
};
// Tests on the shared server alone skip without it.
#define SKIP_UNLESS_TEST_SERVER()                                                                                  \
    do {                                                                                                           \
        if (!PracticeDb::available(Engine::Server))                                                                \
            GTEST_SKIP() << PracticeDb::skipReason(Engine::Server).toStdString();                                  \
    } while (false)

#define INSTANTIATE_ON_EVERY_ENGINE(suite)                                                                         \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(Engine::Embedded, Engine::Server),                  \
                             [](const ::testing::TestParamInfo<Engine>& info) { return std::string(engineName(info.param)); })

// extraSql for a trigger that makes every new row of the table cost the server
// some work (100,000 loops are about 20 ms here): time to act during a run.
QString slowInserts(const QString& table, int loops);

// A connection of its own to the database, as the program's would be.
struct DataComponents {
    explicit DataComponents(const PracticeDb& db);
    // With transactions of these parameters instead of auto-commit ones.
    DataComponents(const PracticeDb& db, const QByteArray& transactionParameters);

    FbDriverLink link;
    FbConnection connection;
    FbTransaction& transaction = connection.transaction();
};

// Another program working on the database: its own connection and a
// transaction held open until it goes, which waits for no lock and whose work
// stays uncommitted unless it commits; a snapshot, or of table stability (which
// holds every table it reads); it reserves a table for itself alone when asked.
class OtherProgram {
public:
    enum class Isolation { Snapshot, TableStability };
    explicit OtherProgram(const PracticeDb& db, const QByteArray& reservedTable = {},
                          Isolation isolation = Isolation::Snapshot);
    void execute(const QString& sql) { m_data.connection.executeImmediate(m_transaction, sql); }
    void commit() { m_transaction.commit(); }

private:
    DataComponents m_data;
    FbTransaction m_transaction;
};

// How many attachments carry the install's mark with this value.
qint64 installMarks(FbConnection& connection, const QString& value);

// Where the server sees this test program's attachments run (on Linux).
CopyPlace thisProgramsPlace(const PracticeDb& db);

// The refusal a copy in this test program causes: it must name where the copy
// runs, as the server sees its attachment. Under Wine the bridge's Linux client
// names the Wine loader, so there only the database user is checked.
void expectRefusalNamesThisProgram(const QString& refusal, const PracticeDb& db);
