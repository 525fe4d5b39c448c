/*
 * Checks how settings become a connection that is ready but still closed, and how a client library
 * is found, loaded or refused. A temporary folder plays the program folder: a case writes a
 * settings file and perhaps library files into it, readConnectionSettings reads them, and shape()
 * flattens the result into one line to compare. Applying the settings is tested apart, on values
 * filled in by hand. The two tests that load DLLs by name are built on Windows alone, while the
 * last one works on image headers made byte by byte and needs no loader.
 */
#include "TempFolder.h"
#include "db/ConnectionSettings.h"
#include "firebird/FbConnection.h"
#include "firebird/ParameterSet.h"
#include "platform/Bitness.h"
#include "platform/SharedLibrary.h"

#ifdef _WIN32
#include "OtherBitness.h"
#endif
#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>

namespace {
TEST(ParameterSet, MatchesNamesIgnoringCaseAndRemovesOnEmpty)
{
    ParameterSet set;
    set.setValue(QStringLiteral("Server"), QStringLiteral("a"));
    set.setValue(QStringLiteral("Database"), QStringLiteral("d"));
    // The same name in another case replaces the value instead of adding a second entry, so "a" is
    // gone and a lookup in a third spelling gives "b".
    set.setValue(QStringLiteral("SERVER"), QStringLiteral("b"));
    EXPECT_EQ(set.value(QStringLiteral("server")), QStringLiteral("b"));
    EXPECT_EQ(set.value(QStringLiteral("database")), QStringLiteral("d"));

    // A null value takes the entry out instead of storing an empty one, and the other entry stays.
    set.setValue(QStringLiteral("server"), QString());
    EXPECT_FALSE(set.contains(QStringLiteral("Server")));
    EXPECT_EQ(set.value(QStringLiteral("Server")), QString());
    EXPECT_TRUE(set.contains(QStringLiteral("Database")));
}

// The settings in one line, with the folders relative to the program folder.
std::string shape(const ConnectionSettings& s, const QString& programFolder)
{
    // The path is taken by value because replace() changes it in place. The folder's path ends in
    // its separator, as the tests append names straight to it, so the replacement ends in a slash
    // too.
    auto relative = [&](QString path) { return path.replace(programFolder, QStringLiteral("<program>/")); };
    // One arg() call fills all six markers in a single pass, so a percent sign and digit inside a
    // value would not be taken for a marker. localMode prints as 0 or 1.
    return QStringLiteral("server=[%1] database=[%2] lib=[%3] local=%4 sql=[%5] tables=[%6]")
        .arg(s.server, s.database, relative(s.vendorLib), QString::number(s.localMode), relative(s.sqlDir),
             relative(s.tableDir))
        .toStdString();
}

TEST(ConnectionSettings, AreReadFromTheFileWithTheirDefaults)
{
    const ClientLibraryNames& names = clientLibraryNames();
    const QString sep = pathSeparator();
    // What an absent ReportDir and TableSQLDir give. A key that is present but empty does not fall
    // back to these: the "empty values" case expects the bare separator for the tables, and SQL
    // between two separators.
    const QString programSql = "<program>/Reports" + sep + "SQL" + sep;
    const QString programTables = "<program>/Tables" + sep;
    // Shared by the cases that differ in what lies beside the program. With a library there, the
    // server comes out empty and lib names the file; the quoted "Local" case has no library and
    // comes out as localhost, still with local=1.
    const QByteArray local = "[Connection]\nServerName=LOCAL\nDatabase=/data/t.fdb\n";
    // The inner lambda copies the name, since it is called later, in the loop, when the reference
    // parameter is no longer there to read.
    const auto file = [](const QString& name) { return [name](const TempFolder& f) { f.write(name, "lib"); }; };
    const struct {
        const char* what;
        QByteArray ini; // null: no file at all
        std::function<void(const TempFolder&)> besideProgram;
        QString expected;
    } cases[] = {
        {"no settings file", QByteArray(), nullptr,
         "server=[LOCALHOST] database=[C:\\Quenby\\Database\\Tarlow.fdb] lib=[] local=0 sql=[" + programSql
             + "] tables=[" + programTables + "]"},
        {"a server and a database", "[Connection]\nServerName=myhost/3051\nDatabase=/data/t.fdb\n", nullptr,
         "server=[myhost/3051] database=[/data/t.fdb] lib=[] local=0 sql=[" + programSql + "] tables=[" + programTables
             + "]"},
        {"empty values", "[Connection]\nServerName=\nDatabase=\nReportDir=\nTableSQLDir=\n", nullptr,
         "server=[] database=[] lib=[] local=0 sql=[" + sep + "SQL" + sep + "] tables=[" + sep + "]"},
        {"folders with and without their separator",
         "[Connection]\nReportDir=/x/Reports" + sep.toLatin1() + "\nTableSQLDir=/x/Tables\n", nullptr,
         "server=[LOCALHOST] database=[C:\\Quenby\\Database\\Tarlow.fdb] lib=[] local=0 sql=[/x/Reports" + sep + "SQL"
             + sep + "] tables=[/x/Tables" + sep + "]"},
        {"LOCAL in another case, quoted", "[Connection]\nServerName= \"Local\" \nDatabase=/data/t.fdb\n", nullptr,
         "server=[localhost] database=[/data/t.fdb] lib=[] local=1 sql=[" + programSql + "] tables=[" + programTables
             + "]"},
        {"LOCALHOST is no LOCAL", "[Connection]\nServerName=localhost\n", nullptr,
         "server=[localhost] database=[C:\\Quenby\\Database\\Tarlow.fdb] lib=[] local=0 sql=[" + programSql
             + "] tables=[" + programTables + "]"},
        {"LOCAL with both libraries beside the program", local,
         [&](const TempFolder& f) {
             // Both files hold a few letters, so reading the settings goes by the files being
             // there and loads neither. The embedded library wins over the client library.
             f.write(names.embeddedFile, "lib");
             f.write(names.clientFile, "lib");
         },
         "server=[] database=[/data/t.fdb] lib=[<program>/" + names.embeddedFile + "] local=1 sql=[" + programSql
             + "] tables=[" + programTables + "]"},
        {"LOCAL with a folder at the embedded library's name", local,
         [&](const TempFolder& f) {
             // A folder of the right name does not count as a library, so the search goes on to
             // the client library.
             f.mkdir(names.embeddedFile);
             f.write(names.clientFile, "lib");
         },
         "server=[] database=[/data/t.fdb] lib=[<program>/" + names.clientFile + "] local=1 sql=[" + programSql
             + "] tables=[" + programTables + "]"},
        {"LOCAL with a link to a library", local,
         [&](const TempFolder& f) { QFile::link(f.write(QStringLiteral("real/lib.so"), "lib"), f.path() + names.embeddedFile); },
         "server=[] database=[/data/t.fdb] lib=[<program>/" + names.embeddedFile + "] local=1 sql=[" + programSql
             + "] tables=[" + programTables + "]"},
        {"LOCAL with the client library alone", local, file(names.clientFile),
         "server=[] database=[/data/t.fdb] lib=[<program>/" + names.clientFile + "] local=1 sql=[" + programSql
             + "] tables=[" + programTables + "]"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that no settings file or library of an earlier case is
        // found.
        TempFolder folder;
        // The test is for null, not for empty: an empty array that is not null would still write a
        // file.
        if (!c.ini.isNull())
            folder.write(settingsFileName, c.ini);
        if (c.besideProgram)
            c.besideProgram(folder);
        EXPECT_EQ(shape(readConnectionSettings(folder.path()), folder.path()), c.expected.toStdString()) << c.what;
    }
}

TEST(ConnectionSettings, ApplyingThemPreparesTheConnectionWithoutOpeningIt)
{
    // An empty server or password leaves its parameter out altogether. The attach string is then
    // the bare database path, without the server and colon in front.
    const struct {
        QString server;
        QString password;
        QStringList params;
        QString attachString;
    } cases[] = {
        {"myhost/3051", "pw", {"DriverID=FB", "Server=myhost/3051", "Database=/d.fdb", "User_Name=SYSDBA", "Password=pw"},
         "myhost/3051:/d.fdb"},
        {"", "", {"DriverID=FB", "Database=/d.fdb", "User_Name=SYSDBA"}, "/d.fdb"},
    };
    for (const auto& c : cases) {
        ConnectionSettings settings;
        settings.server = c.server;
        settings.database = QStringLiteral("/d.fdb");
        settings.vendorLib = QStringLiteral("/lib/x.so");
        // The link comes first because the connection is built on it; locals are destroyed in
        // reverse order, so it also outlives the connection.
        FbDriverLink link;
        FbConnection connection(link);
        // Neither expected list holds Role, so applying the settings must drop what was set
        // before.
        connection.Params().setValue(QStringLiteral("Role"), QStringLiteral("left over"));
        applyConnectionSettings(settings, c.password, connection, link);
        QStringList params;
        // The fixed list of names gives the result its order, whatever order the set keeps.
        for (const char* name : {"DriverID", "Server", "Database", "User_Name", "Password", "Role"}) {
            const QString value = connection.Params().value(QString::fromLatin1(name));
            if (connection.Params().contains(QString::fromLatin1(name)))
                params << QString::fromLatin1(name) + u'=' + value;
        }
        EXPECT_EQ(params, c.params);
        EXPECT_EQ(connection.attachString(), c.attachString);
        EXPECT_EQ(link.VendorLib, settings.vendorLib);
        EXPECT_FALSE(connection.LoginPrompt);
        EXPECT_FALSE(connection.connected());
    }
}
} // namespace

#ifdef _WIN32
TEST(ClientLibrary, ADllPlantedInTheCurrentFolderIsNeverLoadedByName)
{
    // A library that loads anywhere, planted under a name only the current folder holds.
    TempFolder folder;
    const QString name = QStringLiteral("tallowmark_planted.dll");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALLOWMARK_OWN_BITNESS_DLL), folder.path() + name));
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow. Windows also refuses to delete a folder while it is a process's current one.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    EXPECT_THROW(SharedLibrary::loadByName(name), LibraryLoadError);
    EXPECT_NO_THROW(SharedLibrary::loadFile(folder.path() + name)); // the file itself is a good library
    QDir::setCurrent(before);
}

TEST(ClientLibrary, OneOfTheOtherBitnessFoundByNameIsNamedWhereTheSearchMetIt)
{
    const QString name = QStringLiteral("tallowmark_other_bitness.dll");
    // The program's own folder is one the search by name does look in. Native separators are
    // needed because the error's file is compared with this path as text.
    const QString beside = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + u'\\' + name;
    QFile::remove(beside); // left by an earlier run that stopped short
    ASSERT_TRUE(QFile::copy(otherBitnessLibrary, beside));
    // Caught by hand, not with EXPECT_THROW, because the error's fields are checked: it must give
    // the full path where the library was met, not the bare name asked for.
    try {
        SharedLibrary::loadByName(name);
        ADD_FAILURE() << "loaded";
    } catch (const LibraryLoadError& e) {
        EXPECT_EQ(e.file, beside);
        EXPECT_EQ(e.reason, otherBitnessLibraryReason);
    }
    QFile::remove(beside);
}
#endif

namespace {
// The first bytes of a Windows image for `machine`: the DOS header pointing to the PE header right after it.
QByteArray windowsImage(quint16 machine)
{
    // The four bytes at 0x3c hold the offset of the PE header, lowest byte first. Writing 64 into
    // the first of them points just past these 64 bytes, where the signature is appended.
    QByteArray bytes(64, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[0x3c] = 64;
    // The length is given because the signature holds zero bytes, at which a plain C string would
    // end.
    bytes += QByteArray("PE\0\0", 4);
    // The machine number follows lowest byte first: 0x8664 becomes 64 86.
    bytes += char(machine & 0xff);
    bytes += char(machine >> 8);
    return bytes;
}
} // namespace

TEST(ClientLibrary, OneOfTheOtherBitnessIsFoundWhereTheSearchByNameDoesNotLook)
{
    const TempFolder own;
    const TempFolder other;
    const TempFolder none;
    // 0x8664 marks an x64 image and 0x014c a 32-bit x86 one, so the two files swap roles with the
    // bitness of the test program.
    const bool sixtyFour = programBits == 64;
    own.write(QStringLiteral("fbclient.dll"), windowsImage(sixtyFour ? 0x8664 : 0x014c));
    other.write(QStringLiteral("fbclient.dll"), windowsImage(sixtyFour ? 0x014c : 0x8664));
    other.write(QStringLiteral("notes.dll"), "not an image");
    EXPECT_EQ(imageBits(own.path() + QStringLiteral("fbclient.dll")), programBits);
    // A file that is no image has 0 bits, which must not be mistaken for the other bitness.
    EXPECT_EQ(imageBits(other.path() + QStringLiteral("notes.dll")), 0);
    // In the first case the library of the program's own bitness is passed over although its
    // folder comes first. An empty folder name, a folder without the file, a file that is no image
    // and a name found nowhere all end in an empty result.
    const struct {
        QStringList folders;
        QString name;
        QString found;
    } cases[] = {
        {{own.path(), other.path()}, QStringLiteral("fbclient.dll"), other.path() + QStringLiteral("fbclient.dll")},
        {{QString(), none.path(), own.path()}, QStringLiteral("fbclient.dll"), QString()},
        {{other.path()}, QStringLiteral("notes.dll"), QString()},
        {{other.path()}, QStringLiteral("fbembed.dll"), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(otherBitnessLibraryIn(c.folders, c.name), c.found) << c.folders.join(u';').toStdString();
}
