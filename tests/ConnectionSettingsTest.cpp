#include "TempFolder.h"
#include "db/ConnectionSettings.h"
#include "firebird/FbConnection.h"
#include "firebird/ParameterSet.h"
#include "platform/SharedLibrary.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {
TEST(ParameterSet, KeepsOrderMatchesNamesIgnoringCaseAndRemovesOnEmpty)
{
    ParameterSet set;
    set.setValue(QStringLiteral("DriverID"), QStringLiteral("FB"));
    set.setValue(QStringLiteral("Server"), QStringLiteral("a"));
    set.setValue(QStringLiteral("Database"), QStringLiteral("d"));
    set.setValue(QStringLiteral("SERVER"), QStringLiteral("b"));
    EXPECT_EQ(set.toStringList(), QStringList({"DriverID=FB", "Server=b", "Database=d"}));
    EXPECT_EQ(set.value(QStringLiteral("database")), QStringLiteral("d"));

    set.setValue(QStringLiteral("server"), QString());
    EXPECT_FALSE(set.contains(QStringLiteral("Server")));
    EXPECT_EQ(set.value(QStringLiteral("Server")), QString());
    EXPECT_EQ(set.toStringList(), QStringList({"DriverID=FB", "Database=d"}));
}

struct Prepared {
    ConnectionSetup setup;
    QStringList params;
    QString vendorLib;
    QString attachString;
    bool loginPrompt;
};

Prepared prepare(const TempFolder& folder, const QByteArray& ini, const QString& localPassword = QStringLiteral("pw"))
{
    if (!ini.isNull())
        folder.write(QStringLiteral("Firebird.ini"), ini);
    FbConnection connection;
    FbDriverLink link;
    connection.Params().setValue(QStringLiteral("Role"), QStringLiteral("left over"));
    const ConnectionSetup setup = prepareConnection(folder.path(), localPassword, connection, link);
    return {setup, connection.Params().toStringList(), link.VendorLib, connection.attachString(),
            connection.LoginPrompt};
}

TEST(ConnectionSettings, NoSettingsFileGivesTheDefaults)
{
    TempFolder folder;
    const Prepared p = prepare(folder, QByteArray());
    EXPECT_EQ(p.params, QStringList({"DriverID=FB", "Server=LOCALHOST", "Database=C:\\Quenby\\Database\\Tarlow.fdb",
                                     "User_Name=SYSDBA"}));
    EXPECT_FALSE(p.setup.localMode);
    EXPECT_FALSE(p.loginPrompt);
    EXPECT_EQ(p.setup.sqlDir, folder.path() + "Reports" + pathSeparator() + "SQL" + pathSeparator());
    EXPECT_EQ(p.setup.tableDir, folder.path() + "Tables" + pathSeparator());
    EXPECT_EQ(p.attachString, QStringLiteral("LOCALHOST:C:\\Quenby\\Database\\Tarlow.fdb"));
}

TEST(ConnectionSettings, ServerAndDatabaseReachTheAttachString)
{
    TempFolder folder;
    EXPECT_EQ(prepare(folder, "[Connection]\nServerName=myhost/3051\nDatabase=/data/t.fdb\n").attachString,
              QStringLiteral("myhost/3051:/data/t.fdb"));
    const Prepared noServer = prepare(folder, "[Connection]\nServerName=\nDatabase=/data/t.fdb\n");
    EXPECT_EQ(noServer.attachString, QStringLiteral("/data/t.fdb"));
    EXPECT_FALSE(noServer.setup.localMode);
    EXPECT_EQ(prepare(folder, "[Connection]\nDatabase=\n").params,
              QStringList({"DriverID=FB", "Server=LOCALHOST", "User_Name=SYSDBA"}));
}

TEST(ConnectionSettings, LocalModeIsTheServerNameLocalInAnyCase)
{
    struct Case {
        QByteArray serverLine;
        bool local;
    };
    for (const Case& c : {Case{"ServerName=local", true}, Case{"ServerName=Local", true},
                          Case{"ServerName= \"LOCAL\" ", true}, Case{"ServerName=LOCALHOST", false},
                          Case{"ServerName=localhost", false}, Case{"Database=x", false}}) {
        TempFolder folder;
        const Prepared p = prepare(folder, "[Connection]\n" + c.serverLine + "\n");
        EXPECT_EQ(p.setup.localMode, c.local) << c.serverLine.constData();
        EXPECT_EQ(p.params.contains(QStringLiteral("Password=pw")), c.local) << c.serverLine.constData();
    }
}

TEST(ConnectionSettings, LocalModeChoosesTheClientLibraryBesideTheProgram)
{
    const ClientLibraryNames& names = clientLibraryNames();
    const QByteArray local = "[Connection]\nServerName=LOCAL\nDatabase=/data/t.fdb\n";
    {
        TempFolder folder;
        folder.write(names.embeddedFile, "lib");
        folder.write(names.clientFile, "lib");
        const Prepared p = prepare(folder, local);
        EXPECT_EQ(p.vendorLib, folder.path() + names.embeddedFile);
        EXPECT_EQ(p.attachString, QStringLiteral("/data/t.fdb"));
    }
    {
        TempFolder folder;
        folder.mkdir(names.embeddedFile); // a folder of that name does not count
        folder.write(names.clientFile, "lib");
        EXPECT_EQ(prepare(folder, local).vendorLib, folder.path() + names.clientFile);
    }
    {
        TempFolder folder;
        const QString target = folder.write(QStringLiteral("real/lib.so"), "lib");
        QFile::link(target, folder.path() + names.embeddedFile); // a link to a file counts
        EXPECT_EQ(prepare(folder, local).vendorLib, folder.path() + names.embeddedFile);
    }
    {
        TempFolder folder;
        const Prepared p = prepare(folder, local);
        EXPECT_EQ(p.vendorLib, QString());
        EXPECT_EQ(p.attachString, QStringLiteral("localhost:/data/t.fdb"));
    }
    {
        TempFolder folder;
        EXPECT_FALSE(prepare(folder, local, QString()).params.join(u'|').contains(QStringLiteral("Password")));
    }
}

TEST(ConnectionSettings, FoldersEndInOneSeparator)
{
    const QString sep = pathSeparator();
    struct Case {
        QByteArray lines;
        QString sqlDir;
        QString tableDir;
    };
    for (const Case& c : {Case{"ReportDir=/x/Reports\nTableSQLDir=/x/Tables", "/x/Reports" + sep + "SQL" + sep,
                               "/x/Tables" + sep},
                          Case{"ReportDir=/x/Reports" + sep.toLatin1() + "\nTableSQLDir=/x/Tables" + sep.toLatin1(),
                               "/x/Reports" + sep + "SQL" + sep, "/x/Tables" + sep},
                          Case{"ReportDir=\nTableSQLDir=", sep + "SQL" + sep, sep}}) {
        TempFolder folder;
        const Prepared p = prepare(folder, "[Connection]\n" + c.lines + "\n");
        EXPECT_EQ(p.setup.sqlDir, c.sqlDir) << c.lines.constData();
        EXPECT_EQ(p.setup.tableDir, c.tableDir) << c.lines.constData();
    }
}
} // namespace

#ifdef _WIN32
TEST(ClientLibrary, ADllPlantedInTheCurrentFolderIsNeverLoadedByName)
{
    // A library that loads anywhere, planted under a name only the current folder holds.
    TempFolder folder;
    const QString name = QStringLiteral("tallowmark_planted.dll");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/libwinpthread-1.dll"),
                            folder.path() + name));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    EXPECT_THROW(SharedLibrary::loadByName(name), LibraryLoadError);
    EXPECT_NO_THROW(SharedLibrary::loadFile(folder.path() + name)); // the file itself is a good library
    QDir::setCurrent(before);
}
#endif
