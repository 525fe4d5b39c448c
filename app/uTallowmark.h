#pragma once

#include "update/install/FeeScheduleInstall.h"
#include "update/texts/ScreenTexts.h"

#include <QWidget>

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
};

// The program's only window: instructions, the SYSDBA password box and the
// one button that installs the fee schedule and then reads "Finish". Its
// handlers only turn the install's events and outcome into cursor, boxes and
// caption. The GUI thread's, like every widget.
class TMainForm : public QWidget, public ScriptRunEvents {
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

    void Button1Click();

    // ScriptRunEvents
    void ScriptBeforeExecute() override;
    void ScriptAfterExecute() override;

protected:
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void FormCreate();

    // Runs a handler; an exception that escapes it goes to the standard error box.
    template <typename Handler>
    void guarded(Handler&& handler);

    MainFormContext m_context;
    MessageBoxes& m_boxes;
    FeeScheduleInstall m_install{*this};
    QString FSQLDir;
    QString FTableDir;
    bool m_scriptCopyWritten = false; // by this start, so the boxes may point to it
    bool m_textsFitted = false;
};
