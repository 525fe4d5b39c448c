#pragma once

#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "firebird/FbScript.h"
#include "firebird/FbTransaction.h"
#include "update/ErrorLog.h"
#include "update/InstallAction.h"

#include <QWidget>
#include <memory>
#include <optional>

class EtchedBevel;
class MessageBoxes;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TNoFocusMemo;

// What the window takes from its surroundings.
struct MainFormContext {
    QString programFolder;      // ends in the platform's separator
    QString localAdminPassword; // used in LOCAL mode only; never shown or logged
    QString programName = ::programName; // how other copies of the program are told apart
};

// The program's only window: instructions, the SYSDBA password box and the
// one button that installs the fee schedule and then reads "Finish".
class TMainForm : public QWidget, private InstallWindow {
    Q_OBJECT
public:
    TMainForm(MainFormContext context, MessageBoxes& boxes, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Controls, by their layout names.
    EtchedBevel* Bevel2;
    QLabel* Label1;
    EtchedBevel* Bevel1;
    QLabel* Label2;
    QLineEdit* mdPassword;
    QFrame* ScrollBox1;
    TNoFocusMemo* NoFocusMemo1;
    QPushButton* Button1;

    // Data components, in the order they are created.
    FbConnection Connection;
    FbScript Script{Connection};
    FbDriverLink FBDriverLink;
    std::unique_ptr<FbQuery> Qry;
    FbTransaction FDTransaction;

    const QString& sqlDir() const { return FSQLDir; }
    const QString& tableDir() const { return FTableDir; }

    static QStringList instructionLines();

    void Button1Click();

protected:
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void createDataComponents();
    void FormCreate();
    void ScriptBeforeExecute();
    void ScriptError(const Failure& exception);
    void ScriptAfterExecute();

    // Runs a handler; an exception that escapes it goes to the standard error box.
    template <typename Handler>
    void guarded(Handler&& handler);

    // InstallWindow
    QString buttonCaption() const override;
    void setButtonCaption(const QString& caption) override;
    bool passwordBoxVisible() const override;
    QString passwordText() const override;
    void closeWindow() override;

    MainFormContext m_context;
    MessageBoxes& m_boxes;
    std::optional<ErrorLog> FErrorLog;
    QString FSQLDir;
    QString FTableDir;
    bool m_textsFitted = false;
};
