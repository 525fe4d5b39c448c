/*
 * Lays out a Firebird database in a temporary folder for one test, then reads and changes it
 * through the isql and gfix programs or through connections made like the program's. Construction
 * runs the create-database script, applies extraSql and puts the client library beside the file.
 * Reads build on each other: count() and dump() use rows(), rows() uses isql(), and isql() uses
 * runIsql(), which hands a failure back for its caller to judge. DataComponents and OtherProgram
 * take their connection from configure(), so they follow the same server, path and password. These
 * are members that openWithoutServer() changes, so the order of calls matters.
 */
#include "PracticeDb.h"

#include "HostPath.h"
#include "HostProcess.h"
#include "TestServer.h"
#include "db/InstallerCopies.h"
#include "firebird/FbQuery.h"
#include "firebird/ScriptSplitter.h"
#include "platform/SharedLibrary.h"
#include "update/schedule/FeeScheduleScript.h"
#include "update/texts/ScreenTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace {
QString env(const char* name)
{
    // An unset variable and one set to nothing both come back empty, so callers need only
    // isEmpty().
    return qEnvironmentVariable(name);
}

// A test server now and then does not take a connection at all (seen with
// Firebird 2.5's under four test processes, cause unknown). isql connects before
// it runs anything, so where no connection was made the run is tried again.
HostRun connecting(const std::function<HostRun()>& run)
{
    // At most three runs, with a second's pause before each repeat. The message is required as
    // well as the exit code: a run that did connect and then failed may have committed some
    // statements, and repeating it would apply those twice.
    HostRun result = run();
    for (int attempt = 1; attempt < 3 && result.exitCode != 0 &&
                          (result.output + result.errors).contains(QStringLiteral("Failed to establish a connection"));
         ++attempt) {
        std::cerr << "PracticeDb: isql made no connection; once more\n";
        QThread::sleep(1);
        result = run();
    }
    return result;
}

// Wine starts Linux programs by their path; PATH there names Windows folders.
QString hostProgram(const QString& name)
{
#ifdef _WIN32
    return QStringLiteral("Z:\\usr\\bin\\") + name; // hostPath() makes it /usr/bin/<name>
#else
    return name;
#endif
}

// A Linux program by its full path, as this process starts it.
QString linuxProgram(const QString& path)
{
#ifdef _WIN32
    // Z: is Wine's drive for the Linux root, so /opt/fb/bin/isql becomes Z:/opt/fb/bin/isql.
    return QStringLiteral("Z:") + path;
#else
    return path;
#endif
}

// The isql of the client library's embedded engine: each engine opens only its
// own on-disk structure.
QString isqlProgram()
{
    // Only the path from the environment needs linuxProgram(); machineIsql() already gives a name
    // this process can start.
    return env("TALLOWMARK_ISQL").isEmpty() ? machineIsql() : linuxProgram(env("TALLOWMARK_ISQL"));
}

// The isql of the test server's engine.
QString serverIsql()
{
    const QString tree = env("TALLOWMARK_SERVER_TREE");
    // Without a server tree the server's databases are made and read by the embedded engine's
    // isql.
    return tree.isEmpty() ? isqlProgram() : linuxProgram(tree + QStringLiteral("/bin/isql"));
}
} // namespace

QString machineIsql()
{
#ifdef _WIN32
    return hostProgram(QStringLiteral("isql-fb"));
#else
    // As the script chooses: the newest version there is.
    const QDir versions(QStringLiteral("/usr/lib/firebird"));
    // With folders 3.0 and 4.0 present, 4.0 is tried first, and 3.0 only if 4.0 has no executable
    // isql-fb. If neither has one, or the directory is missing, PATH is searched.
    for (const QString& version : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed)) {
        const QString program = versions.filePath(version + QStringLiteral("/bin/isql-fb"));
        if (QFileInfo(program).isExecutable())
            return program;
    }
    return QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
#endif
}

QString clientLibrary()
{
#ifndef _WIN32 // under Wine the library is the bridge, whose Linux side FBBRIDGE_LINUX_CLIENT names
    if (!env("TALLOWMARK_FBCLIENT").isEmpty())
        return env("TALLOWMARK_FBCLIENT");
#endif
    return QStringLiteral(TALLOWMARK_FBCLIENT);
}

const char* engineName(Engine engine)
{
    return engine == Engine::Embedded ? "Embedded" : "Server";
}

QString slowInserts(const QString& table, int loops)
{
    // The body holds semicolons of its own, so the terminator is ^ until the trigger ends. The
    // first arg() fills both %1, which names the trigger after its table: a second call for the
    // same table in one database would clash.
    return QStringLiteral("SET TERM ^;\nCREATE TRIGGER SLOW_%1 FOR %1 BEFORE INSERT AS DECLARE I INTEGER = 0; BEGIN\n"
                          "WHILE (I < %2) DO I = I + 1;\nEND^\nSET TERM ;^")
        .arg(table)
        .arg(loops);
}

bool PracticeDb::available(Engine engine)
{
    return engine == Engine::Embedded || !env("TALLOWMARK_TEST_SERVER").isEmpty();
}

QString PracticeDb::skipReason(Engine engine)
{
    return available(engine) ? QString() : QStringLiteral("no test server (scripts/test starts one)");
}

// The empty address given for the embedded engine is what later makes hostAttachString() a bare
// file path.
PracticeDb::PracticeDb(Engine engine, const QString& extraSql, Rows rows, Dialect dialect)
    : PracticeDb(engine, engine == Engine::Server ? env("TALLOWMARK_TEST_SERVER") : QString(),
                 env(engine == Engine::Server ? "TALLOWMARK_TEST_PASSWORD" : "ISC_PASSWORD"), extraSql, rows, dialect)
{
}

PracticeDb::PracticeDb(const TestServer& server, const QString& extraSql)
    : PracticeDb(Engine::Server, server.address(), server.password(), extraSql, Rows::LastYear, Dialect::Three)
{
}

// The other constructors delegate here. If this body throws, the members are destroyed, the folder
// among them, but ~PracticeDb() does not run, so no DROP DATABASE is sent.
PracticeDb::PracticeDb(Engine engine, QString serverAddress, QString serverPassword, const QString& extraSql, Rows rows,
                       Dialect dialect)
    : m_engine(engine), m_server(std::move(serverAddress)), m_password(std::move(serverPassword)),
      m_isql(engine == Engine::Server ? serverIsql() : isqlProgram())
{
    // Made by the isql of the engine that writes it, like every read after.
    QStringList args{QStringLiteral("TALLOWMARK_ISQL=") + hostPath(m_isql), QStringLiteral("bash"),
                     hostPath(QStringLiteral(TALLOWMARK_SOURCE_DIR "/scripts/practice/create-database")),
                     hostAttachString(), password()};
    if (rows == Rows::None)
        args << QStringLiteral("--empty");
    if (dialect == Dialect::One)
        args << QStringLiteral("--dialect1");
    // The isql path travels as a variable set by env, because the script is a Linux program even
    // where this process runs under Wine.
    const HostRun create = connecting([&] { return runHostProgram(hostProgram(QStringLiteral("env")), args); });
    if (create.exitCode != 0)
        throw FixtureFailure("create-database failed: " + (create.errors + create.output).toStdString());
    // The added COMMIT keeps row changes of an extraSql that does not end in one. An error in it
    // throws, since isql() is used.
    if (!extraSql.isEmpty())
        isql(extraSql + QStringLiteral("\nCOMMIT;\n"));
#ifdef _WIN32
    QFile::copy(clientLibrary(), vendorLibPath()); // a Windows shortcut is no library
#else
    // Made for a server's database too: after openWithoutServer(), vendorLib() hands out this
    // path.
    QFile::link(clientLibrary(), vendorLibPath());
#endif
}

PracticeDb::~PracticeDb()
{
    // The result is dropped and a failing statement throws nothing, as suits a destructor. After
    // openWithoutServer() the engine is Embedded, so no drop is sent and the file goes with its
    // folder.
    if (m_engine == Engine::Server)
        runIsql({}, QStringLiteral("DROP DATABASE;\n")); // a database still in use is removed with its folder
}

void PracticeDb::openWithoutServer()
{
    // Engine, address and password change together: the first decides vendorLib(), the second the
    // attach string, the third whether isql gets -password. m_isql stays, because another engine's
    // isql could not open this on-disk structure.
    m_engine = Engine::Embedded;
    m_server.clear();
    m_password = env("ISC_PASSWORD");
}

QString PracticeDb::hostAttachString() const
{
    const QString file = hostPath(path());
    // A server localhost/3051 and a file /tmp/t/Tarlow.fdb give localhost/3051:/tmp/t/Tarlow.fdb.
    return server().isEmpty() ? file : server() + u':' + file;
}

QString PracticeDb::vendorLibPath() const
{
    // Joined without a separator, as in path(), so the folder's path must end in one.
    return m_folder.path() + clientLibraryNames().embeddedFile;
}

QString PracticeDb::vendorLib() const
{
    return m_engine == Engine::Embedded ? vendorLibPath() : QString();
}

ConnectionSettings PracticeDb::settings() const
{
    ConnectionSettings settings;
    settings.server = server();
    // The path as this process sees it, not the hostPath() form that isql gets. The password is no
    // part of the settings; configure() passes it separately.
    settings.database = path();
    settings.vendorLib = vendorLib();
    return settings;
}

void PracticeDb::configure(FbConnection& connection, FbDriverLink& link) const
{
    applyConnectionSettings(settings(), password(), connection, link);
}

HostRun PracticeDb::runIsql(QStringList options, const QString& input) const
{
    // The options are taken by value and added to, with the database last. Nothing is thrown for a
    // failed run: isql() does that, while applyByHand(), applyWithIsql() and the destructor carry
    // on.
    options << QStringLiteral("-q") << QStringLiteral("-user") << QStringLiteral("SYSDBA");
    if (!password().isEmpty())
        options << QStringLiteral("-password") << password();
    options << hostAttachString();
    return connecting([&] { return runHostProgram(m_isql, options, input.toLocal8Bit()); });
}

QString PracticeDb::isql(const QString& input, const QStringList& extraArgs) const
{
    // With -b isql stops at the first error instead of going on to the next statement. Any text on
    // the error stream counts as failure too, even with exit code 0.
    const HostRun run = runIsql(QStringList{QStringLiteral("-b")} << extraArgs, input);
    if (run.exitCode != 0 || !run.errors.isEmpty())
        throw FixtureFailure("isql failed: " + run.errors.toStdString());
    return run.output;
}

void PracticeDb::applyByHand(const QString& script) const
{
    QString input;
    // A COMMIT after each statement, and no -b: if the second of three fails, the first and third
    // still stand.
    for (const QString& statement : splitStatements(script))
        input += statement + QStringLiteral(";\nCOMMIT;\n");
    runIsql({}, input); // what fails is the practice's to ignore
}

QString PracticeDb::applyWithIsql(const QString& script) const
{
    const HostRun run = runIsql({}, script);
    return run.output + run.errors;
}

void PracticeDb::gfix(const QStringList& args) const
{
    QStringList all{QStringLiteral("-user"), QStringLiteral("SYSDBA")};
    if (!password().isEmpty())
        all << QStringLiteral("-password") << password();
    all << args << hostAttachString();
    // The gfix beside m_isql is preferred, so that its engine matches the database; else the name
    // is left to the search path.
    const QString program = QFileInfo(m_isql).dir().filePath(QStringLiteral("gfix"));
    const HostRun run = runHostProgram(QFileInfo::exists(program) ? program : QStringLiteral("gfix"), all);
    if (run.exitCode != 0 || !run.errors.isEmpty())
        throw FixtureFailure("gfix failed: " + run.errors.toStdString());
}

int PracticeDb::engineMajorVersion() const
{
    // A version such as 3.0.7 is cut at its first dot and gives 3. With no row the value is empty
    // and the result 0.
    return rows(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE"))
        .value(0)
        .section(u'.', 0, 0)
        .toInt();
}

QStringList PracticeDb::rows(const QString& select) const
{
    QStringList result;
    // Lines are trimmed and blank ones dropped, since isql pads its output. So an empty text value
    // yields no entry, and a value with a line break yields several. The select must come without
    // its semicolon.
    for (const QString& line : isql(QStringLiteral("SET HEADING OFF;\n") + select + QStringLiteral(";\n")).split(u'\n')) {
        if (!line.trimmed().isEmpty())
            result << line.trimmed();
    }
    return result;
}

int PracticeDb::count(const QString& select) const
{
    // The select becomes a subquery, so it must give one column and at most one row; more rows are
    // an error in isql, which throws.
    const QStringList found = rows(QStringLiteral("SELECT CAST((%1) AS VARCHAR(18)) FROM RDB$DATABASE").arg(select));
    if (found.size() != 1)
        throw FixtureFailure("not one number: " + found.join(u'|').toStdString());
    return found[0].toInt();
}

QStringList PracticeDb::dump(const QString& table, const QString& where, const QString& leftOut) const
{
    // The columns the table has now: the schedule's in the script's order, then the practice's own.
    QStringList held = rows(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                                           "RDB$RELATION_NAME = '%1' ORDER BY RDB$FIELD_POSITION")
                                .arg(table));
    const auto& tables = FeeSchedule::scheduleTables();
    const auto scheduleTable =
        std::find_if(tables.begin(), tables.end(), [&](const FeeSchedule::ScheduleTable& t) { return t.name == table; });
    QStringList columns;
    // Taking each column out of held as it is placed leaves the practice's own for the end. With
    // script columns A, B, C and a table holding C, X, A, the order is A, C, X.
    for (const QString& column : scheduleTable == tables.end() ? QStringList() : scheduleTable->columns) {
        if (held.removeOne(column))
            columns << column;
    }
    columns << held;
    columns.removeOne(leftOut);
    QStringList casts;
    // Joining NULL to text gives NULL in SQL, so without COALESCE one empty column would blank the
    // whole row.
    for (const QString& column : columns)
        casts << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(200)), 'Null')").arg(column);
    QStringList dumped = rows(QStringLiteral("SELECT CAST(%1 AS VARCHAR(4000)) FROM %2 %3")
                                  .arg(casts.join(QStringLiteral(" || '|' || ")), table,
                                       where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where));
    // The select has no ORDER BY, so the server may return rows in any order; sorting makes two
    // dumps comparable.
    dumped.sort();
    return dumped;
}

DataComponents::DataComponents(const PracticeDb& db)
    : DataComponents(db, QByteArray(FbTransaction::autoCommit, sizeof FbTransaction::autoCommit))
{
}

DataComponents::DataComponents(const PracticeDb& db, const QByteArray& transactionParameters)
    : connection(link, transactionParameters)
{
    db.configure(connection, link);
}

namespace {
// Builds the parameter block byte by byte. A reservation of ITEMS adds the write lock code, the
// length 5, the five letters and the exclusive code. With nowait a lock conflict is an error at
// once, so a test cannot hang on it.
QByteArray heldTransactionParameters(const QByteArray& reservedTable, OtherProgram::Isolation isolation)
{
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3)).append(char(isc_tpb_write));
    tpb.append(char(isolation == OtherProgram::Isolation::Snapshot ? isc_tpb_concurrency : isc_tpb_consistency));
    tpb.append(char(isc_tpb_nowait));
    if (!reservedTable.isEmpty()) {
        tpb.append(char(isc_tpb_lock_write)).append(char(reservedTable.size())).append(reservedTable);
        tpb.append(char(isc_tpb_exclusive));
    }
    return tpb;
}
} // namespace

OtherProgram::OtherProgram(const PracticeDb& db, const QByteArray& reservedTable, Isolation isolation)
    : m_data(db), m_transaction(m_data.connection, heldTransactionParameters(reservedTable, isolation))
{
    // The connection must be open before the transaction starts. The table reservation is taken at
    // that start, so it already holds when the constructor returns.
    m_data.connection.setConnected(true);
    m_transaction.start();
}

void EngineTest::SetUp()
{
    // A skip in SetUp keeps the test's body from running, so no database is made for an engine
    // that is not there.
    if (!PracticeDb::available(GetParam()))
        GTEST_SKIP() << PracticeDb::skipReason(GetParam()).toStdString();
}

qint64 installMarks(FbConnection& connection, const QString& value)
{
    FbQuery query(connection);
    // Firebird fixes what the MON$ tables show at their first read in a transaction, so a later
    // count sees new marks only in a new transaction. The value goes into the SQL as it is and
    // must hold no quote.
    query.SQL = QStringLiteral("SELECT COUNT(*) AS MARKS FROM MON$CONTEXT_VARIABLES "
                               "WHERE MON$VARIABLE_NAME = '%1' AND MON$VARIABLE_VALUE = '%2'")
                    .arg(InstallMark::name, value);
    query.Open();
    return query.integerField(QStringLiteral("MARKS"));
}

CopyPlace thisProgramsPlace(const PracticeDb& db)
{
    CopyPlace place;
    place.databaseUser = QStringLiteral("SYSDBA");
#ifndef _WIN32
    // The embedded engine has no network client to tell it anything but the
    // user; Firebird 2.5 knows no client host name nor OS user.
    if (db.engine() == Engine::Server) {
        // The port is cut off: localhost/3051 gives localhost.
        place.address = db.server().section(u'/', 0, 0);
        place.program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        place.processId = QCoreApplication::applicationPid();
        if (db.engineMajorVersion() >= 3) {
            place.computer = QSysInfo::machineHostName();
            place.osUser = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
        }
    }
#else
    Q_UNUSED(db);
#endif
    return place;
}

void expectRefusalNamesThisProgram(const QString& refusal, const PracticeDb& db)
{
#ifdef _WIN32
    const QString whole = ScreenTexts::anotherCopyInstalling(thisProgramsPlace(db));
    // Only the text up to the first colon is compared as a whole; the user is then looked for
    // anywhere in the refusal.
    const QString head = whole.left(whole.indexOf(u':') + 1);
    EXPECT_TRUE(refusal.startsWith(head) && refusal.contains(QStringLiteral(" as database user SYSDBA.")))
        << refusal.toStdString();
#else
    EXPECT_EQ(refusal, ScreenTexts::anotherCopyInstalling(thisProgramsPlace(db)));
#endif
}
