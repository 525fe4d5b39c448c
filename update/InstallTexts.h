#pragma once

#include "ProductVersion.h"

#include <QString>
#include <QStringList>

struct CopyPlace;

// The program's name, as the user knows it.
inline const QString programName = QStringLiteral(TALLOWMARK_PRODUCT);

// What the user is told of an install, word for word.
namespace InstallTexts {
inline const QString finish = QStringLiteral("Finish");
inline const QString settingsMissing = QStringLiteral(
    "Cannot find Firebird.ini in the current folder!\r\rThis program must be run from the \\Quenby\\Tarlow folder...");
inline const QString passwordMissing = QStringLiteral("You must enter the SYSDBA password!");
// Where a program attached to the database runs, as far as the server knows it.
QString whereItRuns(const CopyPlace& place);
// Names where the other copy runs, so that one that hangs can be closed.
QString anotherCopyInstalling(const CopyPlace& otherCopy);
// Another open transaction holds the fee tables, so the install cannot keep
// them to itself. `holders` says where the transactions that may hold them
// run (holdersAt) or why that is not known; the engine's own words follow.
QString feeTablesHeld(const QString& holders, const QString& message);
QString holdersAt(const QStringList& places);
QString holdersNotFound();
QString holdersUnreadable(const QString& reason);
QString runFailure(const QString& message);
QString installFailure(const QString& message, const QString& sqlDir);
QString partlyInstalled(int failed, int statements, const QString& logPath);
// The log could not be written, so the box cannot point to it.
QString partlyInstalledWithoutLog(int failed, int statements);
// A failure ended the run at statement `stoppedAt` (0: before the first);
// `holds` says what the database holds (differencesFound or goneInBefore).
QString runStopped(int stoppedAt, int statements, const QString& reason, const QString& holds, const QString& sqlDir);
QString goneInBefore(int goneIn);
// The read-back found the database differing from the schedule; logPath is
// empty when the differences could not be written to the log.
QString differencesFound(int differences, const QString& logPath);
QString installedWithDifferences(const QString& differencesFound);
} // namespace InstallTexts
