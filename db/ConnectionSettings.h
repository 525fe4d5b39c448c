#pragma once

#include <QString>

class FbConnection;
class FbDriverLink;

inline const QString settingsFileName = QStringLiteral("Firebird.ini");

// Where the practice database is and how to reach it, as Firebird.ini beside
// the program says, with its defaults.
struct ConnectionSettings {
    QString server;    // empty: the database is opened by the client library itself
    QString database;
    QString vendorLib; // the client library chosen beside the program; empty: the platform's names
    bool localMode = false; // the password box is hidden and not asked for
    QString sqlDir;         // where the script copy goes; ends in a separator
    QString tableDir;       // where the error log goes; ends in a separator
};

// Reads Firebird.ini in the program folder; in LOCAL mode also chooses the
// client library beside the program. Touches no connection.
ConnectionSettings readConnectionSettings(const QString& programFolder);

// Prepares the connection without opening it: the parameter set as SYSDBA with
// the given password (empty: none), login prompt off, and the client library.
void applyConnectionSettings(const ConnectionSettings& settings, const QString& password, FbConnection& connection,
                             FbDriverLink& driverLink);

// The settings file's path in the program folder, and whether a file is there.
QString settingsFilePath(const QString& programFolder);
bool settingsFileExists(const QString& programFolder);
