#include "ConnectionSettings.h"

#include "platform/AsciiText.h"
#include "firebird/FbConnection.h"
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

void chooseLocalClientLibrary(const QString& programFolder, FbConnection& connection, FbDriverLink& driverLink)
{
    const ClientLibraryNames& names = clientLibraryNames();
    for (const QString& file : {names.embeddedFile, names.clientFile}) {
        if (isFile(programFolder + file)) {
            driverLink.VendorLib = programFolder + file;
            connection.Params().setValue(QStringLiteral("Server"), QString());
            return;
        }
    }
    connection.Params().setValue(QStringLiteral("Server"), QStringLiteral("localhost"));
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

ConnectionSetup prepareConnection(const QString& programFolder, const QString& localAdminPassword,
                                  FbConnection& connection, FbDriverLink& driverLink)
{
    const ProfileFile settings(settingsFilePath(programFolder));
    ParameterSet& params = connection.Params();
    connection.LoginPrompt = false;
    params.clear();
    connection.setDriverName(QStringLiteral("FB"));
    params.setValue(QStringLiteral("Server"),
                    settings.readString(section, QStringLiteral("ServerName"), QStringLiteral("LOCALHOST")));
    params.setValue(QStringLiteral("Database"), settings.readString(section, QStringLiteral("Database"),
                                                                    QStringLiteral("C:\\Quenby\\Database\\Tarlow.fdb")));
    params.setValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));

    ConnectionSetup setup;
    setup.localMode = sameTextAscii(params.value(QStringLiteral("Server")), QStringLiteral("LOCAL"));
    if (setup.localMode) {
        params.setValue(QStringLiteral("Password"), localAdminPassword);
        chooseLocalClientLibrary(programFolder, connection, driverLink);
    }
    setup.sqlDir = withTrailingSeparator(settings.readString(section, QStringLiteral("ReportDir"),
                                                             programFolder + QStringLiteral("Reports")))
                   + QStringLiteral("SQL") + pathSeparator();
    setup.tableDir = withTrailingSeparator(
        settings.readString(section, QStringLiteral("TableSQLDir"), programFolder + QStringLiteral("Tables")));
    return setup;
}
