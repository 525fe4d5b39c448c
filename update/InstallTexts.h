#pragma once

#include "ProductVersion.h"

#include <QString>

struct CopyPlace;

// The program's name, as the user knows it.
inline const QString programName = QStringLiteral(TALLOWMARK_PRODUCT);

// What the user is told of an install, word for word.
namespace InstallTexts {
inline const QString finish = QStringLiteral("Finish");
inline const QString settingsMissing = QStringLiteral(
    "Cannot find Firebird.ini in the current folder!\r\rThis program must be run from the \\Quenby\\Tarlow folder...");
inline const QString passwordMissing = QStringLiteral("You must enter the SYSDBA password!");
// Names where the other copy runs, so that one that hangs can be closed.
QString anotherCopyInstalling(const CopyPlace& otherCopy);
QString runFailure(const QString& message);
QString installFailure(const QString& message, const QString& sqlDir);
QString partlyInstalled(int failed, int statements, const QString& logPath);
// The log could not be written, so the box cannot point to it.
QString partlyInstalledWithoutLog(int failed, int statements);
// A failure outside the statements ended the run after `finished` of them.
QString runStopped(int finished, int statements, const QString& sqlDir);
} // namespace InstallTexts
