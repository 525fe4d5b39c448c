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

struct InstallContext {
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
QString runFailure(const QString& message);
QString installFailure(const QString& message, const QString& sqlDir);
QString partlyInstalled(int failed, int statements, const QString& logPath);
} // namespace InstallTexts

// The button's click: "Finish" closes the window; otherwise check the settings
// file and the password, connect, make sure ITEMS has its new column, validate
// and run the script, disconnect and offer "Finish". Refused checks throw
// (the standard error box shows them); every other failure has its own box.
void installClick(InstallWindow& window, InstallContext& context);
