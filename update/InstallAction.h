#pragma once

#include <QString>
#include <memory>

class FbConnection;
class FbQuery;
class FbScript;
class MessageBoxes;

// What the install needs of the main window.
class InstallWindow {
public:
    virtual ~InstallWindow() = default;
    virtual QString buttonCaption() const = 0;
    virtual void setButtonCaption(const QString& caption) = 0;
    virtual bool passwordBoxVisible() const = 0; // hidden exactly in LOCAL mode
    virtual QString passwordText() const = 0;
    virtual void closeWindow() = 0;
};

// The program's executable without ".exe": how copies of it know each other.
inline const QString programName = QStringLiteral("Tallowmark26");

struct InstallContext {
    QString programName; // whose other copies the install waits for
    QString programFolder;
    QString sqlDir;
    QString errorLogPath;
    FbConnection& connection;
    std::unique_ptr<FbQuery>& probeQuery; // released once the probe is done
    FbScript& script;
    MessageBoxes& boxes;
};

namespace InstallTexts {
inline const QString finish = QStringLiteral("Finish");
inline const QString settingsMissing = QStringLiteral(
    "Cannot find Firebird.ini in the current folder!\r\rThis program must be run from the \\Quenby\\Tarlow folder...");
inline const QString passwordMissing = QStringLiteral("You must enter the SYSDBA password!");
inline const QString anotherCopyInstalling =
    QStringLiteral("Another copy of ") + programName
    + QStringLiteral(" is installing the fee schedule into this database. Wait until it has finished, then try again.");
QString runFailure(const QString& message);
QString installFailure(const QString& message, const QString& sqlDir);
QString partlyInstalled(int failed, int statements, const QString& logPath);
// The log could not be written, so the box cannot point to it.
QString partlyInstalledWithoutLog(int failed, int statements);
// A failure outside the statements ended the run after `finished` of them.
QString runStopped(int finished, int statements, const QString& sqlDir);
} // namespace InstallTexts

// The button's click: "Finish" closes the window; otherwise check the settings
// file and the password, connect, refuse while another copy of the program is
// installing into the same database, make sure ITEMS has its new column, validate
// and run the script, disconnect and offer "Finish". Refused checks throw
// (the standard error box shows them); every other failure has its own box.
void installClick(InstallWindow& window, InstallContext& context);
