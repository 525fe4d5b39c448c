#pragma once

#include <QString>

class FbConnection;
class FbDriverLink;

inline const QString settingsFileName = QStringLiteral("Firebird.ini");

// What reading the settings decided, beyond the connection itself.
struct ConnectionSetup {
    bool localMode = false; // the password box is hidden and not asked for
    QString sqlDir;         // where the script copy goes; ends in a separator
    QString tableDir;       // where the error log goes; ends in a separator
};

// Reads Firebird.ini in the program folder and prepares the connection without
// opening it: the parameter set, login prompt off, LOCAL mode with its local
// administrator password and client library choice, and the two folders.
ConnectionSetup prepareConnection(const QString& programFolder, const QString& localAdminPassword,
                                  FbConnection& connection, FbDriverLink& driverLink);

// The settings file's path in the program folder, and whether a file is there.
QString settingsFilePath(const QString& programFolder);
bool settingsFileExists(const QString& programFolder);
