#include "PracticeDb.h"

#include "HostPath.h"
#include "HostProcess.h"
#include "TestServer.h"
#include "platform/SharedLibrary.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
QString env(const char* name)
{
    return qEnvironmentVariable(name);
}

QStringList columnsOf(const QString& table)
{
    if (table == QStringLiteral("ITEMS")) {
        return QStringLiteral("SCHEDULE_DATE ITEM DESCRIPTION ITEM_AMOUNT ITEM_TAXABLE_AMOUNT ITEM_TAX ITEM_TOTAL TAX_RATE "
                              "BINAURAL_ITEM FITTING_ITEM MANUAL_ITEM MAINTENANCE_ITEM NON_FOLLOW_UP_ITEM REHAB_ITEM "
                              "REPLACEMENT_ITEM REPROGRAM_ITEM RELOCATION_ITEM RESET_MAINTENANCE_ITEM RETURN_ITEM "
                              "SPARE_ITEM TEST_ITEM IS_ACTIVE TAG")
            .split(u' ');
    }
    if (table == QStringLiteral("TIERS"))
        return QStringLiteral("SCHEDULE_DATE TIER DESCRIPTION TIER_AMOUNT TIER_TAX IS_ACTIVE TAG").split(u' ');
    return QStringLiteral("SCHEDULE_DATE FEE DESCRIPTION FEE_AMOUNT FEE_TAXABLE_AMOUNT FEE_TAX FEE_TOTAL IS_ACTIVE TAG")
        .split(u' ');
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
} // namespace

const char* engineName(Engine engine)
{
    return engine == Engine::Embedded ? "Embedded" : "Server";
}

QString slowInserts(const QString& table, int loops)
{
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

PracticeDb::PracticeDb(Engine engine, const QString& extraSql, Rows rows)
    : PracticeDb(engine, engine == Engine::Server ? env("TALLOWMARK_TEST_SERVER") : QString(),
                 engine == Engine::Server ? env("TALLOWMARK_TEST_PASSWORD") : QString(), extraSql, rows)
{
}

PracticeDb::PracticeDb(const TestServer& server, const QString& extraSql)
    : PracticeDb(Engine::Server, server.address(), server.password(), extraSql, Rows::LastYear)
{
}

PracticeDb::PracticeDb(Engine engine, QString serverAddress, QString serverPassword, const QString& extraSql, Rows rows)
    : m_engine(engine), m_server(std::move(serverAddress)), m_password(std::move(serverPassword))
{
    QStringList args{hostPath(QStringLiteral(TALLOWMARK_SOURCE_DIR "/scripts/practice/create-database")),
                     hostAttachString(), password()};
    if (rows == Rows::None)
        args << QStringLiteral("--empty");
    const HostRun create = runHostProgram(hostProgram(QStringLiteral("bash")), args);
    EXPECT_EQ(create.exitCode, 0) << create.errors.toStdString() << create.output.toStdString();
    if (!extraSql.isEmpty())
        isql(extraSql + QStringLiteral("\nCOMMIT;\n"));
#ifdef _WIN32
    QFile::copy(QStringLiteral(TALLOWMARK_FBCLIENT), vendorLibPath()); // a Windows shortcut is no library
#else
    QFile::link(QStringLiteral(TALLOWMARK_FBCLIENT), vendorLibPath());
#endif
}

void PracticeDb::openWithoutServer()
{
    m_engine = Engine::Embedded;
    m_server.clear();
    m_password.clear();
}

QString PracticeDb::hostAttachString() const
{
    const QString file = hostPath(path());
    return server().isEmpty() ? file : server() + u':' + file;
}

QString PracticeDb::vendorLibPath() const
{
    return m_folder.path() + clientLibraryNames().embeddedFile;
}

QString PracticeDb::vendorLib() const
{
    return m_engine == Engine::Embedded ? vendorLibPath() : QString();
}

void PracticeDb::configure(FbConnection& connection, FbDriverLink& link) const
{
    connection.LoginPrompt = false;
    connection.Params().clear();
    connection.setDriverName(QStringLiteral("FB"));
    connection.Params().setValue(QStringLiteral("Server"), server());
    connection.Params().setValue(QStringLiteral("Database"), path());
    connection.Params().setValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    connection.Params().setValue(QStringLiteral("Password"), password());
    link.VendorLib = vendorLib();
}

QString PracticeDb::isql(const QString& input, const QStringList& extraArgs) const
{
    QStringList args{QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA")};
    if (!password().isEmpty())
        args << QStringLiteral("-password") << password();
    args << extraArgs << hostAttachString();
    const HostRun run = runHostProgram(hostProgram(QStringLiteral("isql-fb")), args, input.toLocal8Bit());
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
    return run.output;
}

QStringList PracticeDb::rows(const QString& select) const
{
    QStringList result;
    for (const QString& line : isql(QStringLiteral("SET HEADING OFF;\n") + select + QStringLiteral(";\n")).split(u'\n')) {
        if (!line.trimmed().isEmpty())
            result << line.trimmed();
    }
    return result;
}

QStringList PracticeDb::dump(const QString& table, const QString& where) const
{
    QStringList casts;
    for (const QString& column : columnsOf(table))
        casts << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(100)), 'Null')").arg(column);
    QStringList dumped = rows(QStringLiteral("SELECT CAST(%1 AS VARCHAR(2000)) FROM %2 %3")
                                  .arg(casts.join(QStringLiteral(" || '|' || ")), table,
                                       where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where));
    dumped.sort();
    return dumped;
}

DataComponents::DataComponents(const PracticeDb& db)
{
    connection.useComponents(link, transaction);
    db.configure(connection, link);
}
