#include "uTallowmark.h"

#include "Edition.h"
#include "ErrorBoxText.h"
#include "EtchedBevel.h"
#include "InstallReport.h"
#include "MessageBoxes.h"
#include "QueuedInput.h"
#include "Resources.h"
#include "SqlWaitCursor.h"
#include "TextFit.h"
#include "ToolWindowCaption.h"
#include "WindowFont.h"
#include "controls/uNoFocusMemo.h"
#include "db/ConnectionSettings.h"
#include "platform/Failure.h"
#include "platform/SystemTextFile.h"
#include "update/install/ErrorLog.h"
#include "update/schedule/FeeScheduleScript.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The three bands fill the height: 50 above, 197 for the instructions and 50 below make 297.
constexpr int clientWidth = 462;
constexpr int clientHeight = 297;

} // namespace

TMainForm::TMainForm(MainFormContext context, MessageBoxes& boxes, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_context(std::move(context)), m_boxes(boxes)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(Edition::windowTitle);
    setWindowIcon(programIcon());
    // The font must be set before createControls, which hands font() to the memo.
    setFont(windowFont());
    setFixedSize(clientWidth, clientHeight);
    useToolWindowCaption(*this);
    createControls();
    mdPassword->setFocus();
    // Comes after createControls because FormCreate hides controls and moves the focus. If it
    // throws, the window is still built and can be shown once the error box is closed.
    guarded([this] { FormCreate(); });
}

TMainForm::~TMainForm() = default;

void TMainForm::createControls()
{
    Bevel2 = new EtchedBevel(EtchedBevel::Edge::Top, this);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setGeometry(0, 247, clientWidth, 50);

    Label1 = new QLabel(ScreenTexts::passwordLabel, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 266, 116, 13);

    Bevel1 = new EtchedBevel(EtchedBevel::Edge::Bottom, this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(0, 0, clientWidth, 50);

    Label2 = new QLabel(
        Edition::applyLabel, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(30, 19, 401, 13);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    mdPassword = new QLineEdit(this);
    mdPassword->setObjectName(QStringLiteral("mdPassword"));
    mdPassword->setGeometry(137, 262, 121, 21);
    mdPassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }")); // "*"
    mdPassword->setEchoMode(QLineEdit::Password);

    ScrollBox1 = new QFrame(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setGeometry(0, 50, clientWidth, 197);
    auto* padding = new QVBoxLayout(ScrollBox1);
    padding->setContentsMargins(10, 10, 10, 10);

    NoFocusMemo1 = new TNoFocusMemo(ScrollBox1);
    NoFocusMemo1->setObjectName(QStringLiteral("NoFocusMemo1"));
    NoFocusMemo1->setFont(font()); // every control uses the window's font
    NoFocusMemo1->setPlainText(ScreenTexts::instructionLines().join(u'\n'));
    NoFocusMemo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    NoFocusMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NoFocusMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NoFocusMemo1->setFrameShape(QFrame::StyledPanel);
    NoFocusMemo1->setFrameShadow(QFrame::Sunken);
    NoFocusMemo1->setFocusPolicy(Qt::StrongFocus);
    padding->addWidget(NoFocusMemo1);

    Button1 = new QPushButton(ScreenTexts::installUpdate, this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(352, 260, 92, 25);
    // Enter presses the button only while it has the focus; it is never the default.
    Button1->setAutoDefault(true);
    Button1->setDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);

    // The scroll box takes the memo's focus but is no tab stop.
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    setTabOrder(NoFocusMemo1, mdPassword);
    setTabOrder(mdPassword, Button1);
}

bool TMainForm::focusNextPrevChild(bool next)
{
    // From the scroll box, Tab goes on as from the memo inside it; the plain
    // chain would land on the memo, which hands the focus back, for ever.
    if (next && focusWidget() == ScrollBox1) {
        // Walks the focus chain, which is a ring, from the memo until it comes round again. In
        // local mode the hidden password box is skipped and the button takes the focus; with no
        // candidate, the default handling below decides.
        for (QWidget* w = NoFocusMemo1->nextInFocusChain(); w != NoFocusMemo1; w = w->nextInFocusChain()) {
            if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
                && !ScrollBox1->isAncestorOf(w)) {
                w->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void TMainForm::showEvent(QShowEvent* event)
{
    // Only now are the controls styled and laid out, so their room is known.
    if (!m_textsFitted) {
        TextFit::shrinkToFit(*Label1);
        TextFit::shrinkToFit(*Label2);
        TextFit::shrinkToFit(*NoFocusMemo1);
        // A window can get further show events, as after being minimised; the fitting is done
        // once.
        m_textsFitted = true;
    }
    QWidget::showEvent(event);
}

template <typename Handler>
void TMainForm::guarded(Handler&& handler)
{
    // Button1Click is called from Qt's signal code, through which an exception must not travel.
    try {
        handler();
    } catch (const std::exception& e) {
        m_boxes.showError(errorBoxText(messageOf(e)));
    }
}

void TMainForm::FormCreate()
{
    const ConnectionSettings settings = readConnectionSettings(m_context.programFolder);
    // The administrator password from the context is passed on in local mode only; otherwise an
    // empty one goes in here and the typed password comes with the click.
    applyConnectionSettings(settings, settings.localMode ? m_context.localAdminPassword : QString(),
                            m_install.Connection, m_install.FBDriverLink);
    if (settings.localMode) {
        // Hiding the box is also the mark Button1Click goes by: a hidden box means no typed
        // password.
        mdPassword->hide();
        Label1->hide();
        // With the password box gone the focus falls on the first tab stop, the
        // memo, which passes it on to the scroll box.
        NoFocusMemo1->setFocus();
    }
    FSQLDir = settings.sqlDir;
    FTableDir = settings.tableDir;
    // Ours to clean: what a copy killed while writing these files left beside them.
    removeLeftoverTemporaryFiles(FeeSchedule::scriptCopyPath(FSQLDir));
    removeLeftoverTemporaryFiles(ErrorLog::pathIn(FTableDir));
    FeeSchedule::writeScriptCopy(FSQLDir, m_install.Script.text());
    // Reached only when the write did not throw, so after a failure the flag stays false and
    // reportInstall gets no folder.
    m_scriptCopyWritten = true;
}

namespace {
// From the click until the install's box: connecting, the server's waits and
// the run all hold the one thread, and the window takes no input meanwhile.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};
} // namespace

void TMainForm::Button1Click()
{
    guarded([this] {
        if (m_install.stage() == InstallStage::Finished) {
            close();
            return;
        }
        const std::optional<QString> typedPassword =
            mdPassword->isHidden() ? std::nullopt : std::optional<QString>(mdPassword->text());
        const QString errorLogPath = ErrorLog::pathIn(FTableDir);
        const InstallOutcome outcome = [&] {
            const BusyPointer busy;
            return m_install.run({m_context.programFolder, errorLogPath, FSQLDir}, typedPassword);
        }();
        // Clicks made while installing meant "Install Update"; "Finish" is seen before one counts.
        dropQueuedInput();
        reportInstall(outcome, m_scriptCopyWritten ? FSQLDir : QString(), errorLogPath, m_boxes);
        if (std::holds_alternative<Outcome::PasswordNotAccepted>(outcome.kind)) {
            mdPassword->clear();
            mdPassword->setFocus();
        }
        if (m_install.stage() == InstallStage::Finished)
            Button1->setText(ScreenTexts::finish);
        else if (m_install.stage() == InstallStage::Ended)
            close();
    });
}

void TMainForm::ScriptBeforeExecute()
{
    // Qt stacks override cursors, so each one set here needs its restore in ScriptAfterExecute.
    QApplication::setOverrideCursor(sqlWaitCursor());
}

void TMainForm::ScriptAfterExecute()
{
    QApplication::restoreOverrideCursor();
}
