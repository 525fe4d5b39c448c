/*
 * Turns the settings file into a ConnectionSettings and later writes that into a connection's
 * parameters, without opening anything. Reading comes first: it settles the server, the client
 * library and the folders, and applying only copies the result. The program folder must end in a
 * separator, since file and folder names are appended to it directly.
 */
#include "ConnectionSettings.h"

#include "firebird/FbConnection.h"
#include "platform/AsciiText.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"
#include "platform/SharedLibrary.h"

#include <QFileInfo>

namespace {
const QString section = QStringLiteral("Connection");

// A folder of that name does not count; a link counts when it leads to a file.
bool isFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

// LOCAL mode: a client library beside the program opens the database itself;
// without one the server on this machine is asked.
void chooseLocalClientLibrary(const QString& programFolder, ConnectionSettings& settings)
{
    const ClientLibraryNames& names = clientLibraryNames();
    // The embedded library wins when both files are there. The cleared server is what makes that
    // library open the database itself.
    for (const QString& file : {names.embeddedFile, names.clientFile}) {
        if (isFile(programFolder + file)) {
            settings.vendorLib = programFolder + file;
            settings.server.clear();
            return;
        }
    }
    // vendorLib stays empty here, which leaves the library to the platform's names.
    settings.server = QStringLiteral("localhost");
}
} // namespace

QString settingsFilePath(const QString& programFolder)
{
    return programFolder + settingsFileName;
}

bool settingsFileExists(const QString& programFolder)
{
    return isFile(settingsFilePath(programFolder));
}

ConnectionSettings readConnectionSettings(const QString& programFolder)
{
    const ProfileFile file(settingsFilePath(programFolder));
    ConnectionSettings settings;
    settings.server = file.readString(section, QStringLiteral("ServerName"), QStringLiteral("LOCALHOST"));
    settings.database =
        file.readString(section, QStringLiteral("Database"), QStringLiteral("C:\\Quenby\\Database\\Tarlow.fdb"));
    // LOCAL is a mode, not a host: chooseLocalClientLibrary replaces it with an empty server or
    // "localhost", so it never reaches the connection.
    settings.localMode = sameTextAscii(settings.server, QStringLiteral("LOCAL"));
    if (settings.localMode)
        chooseLocalClientLibrary(programFolder, settings);
    // Without a ReportDir entry this gives the program folder, then Reports, then SQL, with a
    // separator at the end.
    settings.sqlDir = withTrailingSeparator(file.readString(section, QStringLiteral("ReportDir"),
                                                            programFolder + QStringLiteral("Reports")))
                      + QStringLiteral("SQL") + pathSeparator();
    settings.tableDir = withTrailingSeparator(
        file.readString(section, QStringLiteral("TableSQLDir"), programFolder + QStringLiteral("Tables")));
    return settings;
}

void applyConnectionSettings(const ConnectionSettings& settings, const QString& password, FbConnection& connection,
                             FbDriverLink& driverLink)
{
    ParameterSet& params = connection.Params();
    connection.LoginPrompt = false;
    // Clearing first keeps values of an earlier call, such as its password or server, from
    // surviving into this one.
    params.clear();
    connection.setDriverName(fbDriverId);
    params.setValue(QStringLiteral("Server"), settings.server);
    params.setValue(QStringLiteral("Database"), settings.database);
    params.setValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    params.setValue(QStringLiteral("Password"), password);
    driverLink.VendorLib = settings.vendorLib;
}
