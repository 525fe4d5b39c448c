/*
 * Drives the real main window on temporary program folders, with a recorder in place of message
 * boxes, so that what a user would read is compared as text. The settings file in the folder
 * decides whether the window asks for a password. Some tests install into a real Firebird database
 * and are skipped where its engine is not available. The report tests do without the window and
 * hand outcomes straight to the function that words them. The active window, the override cursor
 * and the style sheet belong to the application, so they carry over from one test to the next
 * unless put back.
 */
#include "Edition.h"
#include "PracticeDb.h"
#include "RecordingMessageBoxes.h"
#include "TempFolder.h"
#include "app/ErrorBoxText.h"
#include "app/InstallReport.h"
#include "app/SqlWaitCursor.h"
#include "app/StyleManager.h"
#include "app/uTallowmark.h"
#include "controls/uNoFocusMemo.h"
#include "db/ConnectionSettings.h"
#include "update/texts/ScreenTexts.h"
#include "update/install/ErrorLog.h"
#include "update/install/FeeScheduleInstall.h"
#include "update/schedule/FeeScheduleScript.h"

#ifdef _WIN32
#include "OtherBitness.h"
#endif
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {
// The usual setting for a test: a program folder, a recorder and the window built on both. The
// default settings name a server, so the password box is in use; a test passes other text for
// LOCAL mode or for a server that cannot be reached.
struct Window {
    // `arrange` lays out the program folder further before the window starts.
    explicit Window(const QByteArray& ini = "[Connection]\nServerName=db1\n",
                    const std::function<void(const TempFolder&)>& arrange = {})
    {
        // The settings and the script folder have to exist before the window is built, because
        // building it already writes the script copy; without Reports/SQL the start reports an
        // error box, which would then stand first in the recorder.
        folder.write(QStringLiteral("Firebird.ini"), ini);
        folder.mkdir(QStringLiteral("Reports/SQL"));
        if (arrange)
            arrange(folder);
        form = std::make_unique<TMainForm>(MainFormContext{folder.path(), QStringLiteral("local")}, boxes);
    }
    // QApplication::focusWidget() is null while no window of the program is active, so tests about
    // the focus call this first. Processing the events lets the activation and the first layout
    // take effect before anything is read.
    void showActive()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // window goes while the recorder it was given and the folder it works in still exist.
    TempFolder folder;
    RecordingMessageBoxes boxes;
    std::unique_ptr<TMainForm> form;
};

TEST(MainForm, IsAFixedWindowWhoseControlsNeitherOverlapNorLeaveIt)
{
    Window w;
    TMainForm& f = *w.form;
    EXPECT_EQ(f.windowTitle(), Edition::year + QStringLiteral(" Tallowmark"));
    EXPECT_EQ(f.size(), QSize(462, 297));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window; the size
    // alone would only be where it starts.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_FALSE(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(f.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(f.font().pixelSize(), 11);
    // Every size decoded: an image that fails to load leaves its size out.
    EXPECT_EQ(f.windowIcon().availableSizes(), (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}}));

    w.showActive();
    // The bevels are bands behind the rest; the other controls each have room of their own.
    const QList<QWidget*> controls{f.Label1, f.Label2, f.mdPassword, f.ScrollBox1, f.Button1};
    // geometry() counts from the parent's corner, so these controls can be compared with the
    // window's rect() and with one another. The inner loop meets a pair from both sides, and a
    // control is not compared with itself, which would always intersect.
    for (QWidget* control : controls) {
        EXPECT_TRUE(f.rect().contains(control->geometry())) << control->objectName().toStdString();
        for (QWidget* other : controls) {
            if (other == control)
                continue;
            EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                << control->objectName().toStdString() << " " << other->objectName().toStdString();
        }
    }
    // The memo is left out of the list above because its geometry counts from the scroll box, not
    // from the window. It is measured against the scroll box instead.
    EXPECT_EQ(f.NoFocusMemo1->parentWidget(), f.ScrollBox1);
    EXPECT_TRUE(f.ScrollBox1->rect().contains(f.NoFocusMemo1->geometry()));
}

TEST(MainForm, ShowsItsTexts)
{
    Window w;
    TMainForm& f = *w.form;
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Enter SYSDBA password"));
    EXPECT_EQ(f.Label2->text(),
              QStringLiteral("Click the Install Update button to apply the %1 Tallowmark to your Database").arg(Edition::year));
    EXPECT_TRUE(f.Label2->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(f.Button1->text(), QStringLiteral("Install Update"));
    EXPECT_FALSE(f.Button1->isDefault());
    EXPECT_EQ(f.mdPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(f.mdPassword->text().isEmpty());

    const QStringList lines = f.NoFocusMemo1->toPlainText().split(u'\n');
    // This has to be an ASSERT: the indexes up to 12 below would run past the end of a shorter
    // list. Only the lines with text from the edition, 1 and 8, and the blank first and last are
    // compared.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[1], QStringLiteral("        This update will install the %1 HSP Fee schedule.").arg(Edition::year));
    EXPECT_EQ(lines[8], QStringLiteral("        4.\tSelect the ..\\Quenby\\Tarlow\\Reports\\SQL\\%1 file").arg(Edition::scriptCopy));
    EXPECT_TRUE(lines[0].isEmpty() && lines[12].isEmpty());
    EXPECT_TRUE(w.boxes.shown.isEmpty());
}

TEST(MainForm, StartsWithTheFocusInThePasswordBoxAndTabsOn)
{
    Window w;
    w.showActive();
    TMainForm& f = *w.form;
    EXPECT_EQ(QApplication::focusWidget(), f.mdPassword) << QApplication::focusWidget()->objectName().toStdString();
    // The key goes to the window itself, whose Tab handling moves the focus on from the child that
    // holds it. The stops form a ring of three: password box, button, scroll box, then the
    // password box again.
    QTest::keyClick(&f, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.Button1);
    QTest::keyClick(&f, Qt::Key_Tab); // onto the memo, which hands the focus to the scroll box
    EXPECT_EQ(QApplication::focusWidget(), f.ScrollBox1);
    QTest::keyClick(&f, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.mdPassword) << QApplication::focusWidget()->objectName().toStdString();
}

TEST(MainForm, MemoNeverKeepsTheFocus)
{
    Window w;
    w.showActive();
    TMainForm& f = *w.form;
    const QString before = f.NoFocusMemo1->toPlainText();
    f.NoFocusMemo1->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), f.ScrollBox1);
    // The click is sent to the viewport, as that is the child widget in which a scrolling text
    // control receives the mouse. It is the second way to the focus, after the direct setFocus()
    // above, and has to end at the scroll box as well.
    QTest::mouseClick(f.NoFocusMemo1->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(QApplication::focusWidget(), f.ScrollBox1);
    // The letters go to whichever widget has the focus, as a user's would, so the memo would
    // change here if it had kept the focus.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
    EXPECT_EQ(f.NoFocusMemo1->toPlainText(), before);
}

TEST(MainForm, LocalModeShowsOnlyTheButton)
{
    // The same setting in two forms: plain bytes with bare line feeds, and UTF-16 with carriage
    // returns. Both have to be read as LOCAL mode, and also with the name written as Local rather
    // than in capitals.
    for (const QByteArray& ini : {QByteArray("[Connection]\nServerName=Local\n"),
                                  utf16le(QStringLiteral("[Connection]\r\nServerName=Local\r\n"))}) {
        Window w(ini);
        w.showActive();
        TMainForm& f = *w.form;
        EXPECT_TRUE(f.mdPassword->isHidden());
        EXPECT_TRUE(f.Label1->isHidden());
        EXPECT_FALSE(f.Button1->isHidden());
        // With the password box hidden, the focus starts on the scroll box and not on the button.
        // That is why Return, sent to the focused widget next, starts no install.
        EXPECT_EQ(QApplication::focusWidget(), f.ScrollBox1) << QApplication::focusWidget()->objectName().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // Enter presses nothing
        EXPECT_EQ(f.Button1->text(), QStringLiteral("Install Update"));
        EXPECT_TRUE(w.boxes.shown.isEmpty()) << w.boxes.shown.join(u'|').toStdString();
    }
}

TEST(MainForm, StartupFailureIsShownAndTheWindowStillWorks)
{
    TempFolder folder; // no Reports/SQL folder: the script copy cannot be written
    RecordingMessageBoxes boxes;
    // The window is built by hand here because the Window helper would create Reports/SQL and so
    // remove the failure under test.
    TMainForm form(MainFormContext{folder.path(), QString()}, boxes);
    ASSERT_EQ(boxes.shown.size(), 1);
    const QString sqlDir = folder.path() + "Reports" + pathSeparator() + "SQL" + pathSeparator();
    // Only the beginning is compared. What follows the closing quote and full stop is the reason
    // for the failure, whose wording can differ between systems.
    EXPECT_TRUE(boxes.shown[0].startsWith(QStringLiteral("error: Cannot create file \"") + sqlDir
                                          + Edition::scriptCopy + "\". "))
        << boxes.shown[0].toStdString();
    // The folder has no settings file either, so nothing has asked for LOCAL mode and the password
    // box stays in use.
    EXPECT_FALSE(form.mdPassword->isHidden());
}

TEST(MainForm, AStartRemovesTheTemporaryFilesAKilledCopyLeftInTheSqlAndTableFolders)
{
    // A leftover is recognised by the name of a file the program writes itself, followed by eight
    // hexadecimal digits and .tmp. The third name below has the same ending but is built on
    // ITEMS.sql, which is not such a file, so it has to survive: deleting by the ending alone
    // would take a file of the practice's.
    const QString sqlLeftover = QStringLiteral("Reports/SQL/") + Edition::scriptCopy + QStringLiteral(".0a1b2c3d.tmp");
    const QString logLeftover = QStringLiteral("Tables/") + ErrorLog::fileName + QStringLiteral(".9e8f7a6b.tmp");
    const QString practiceFile = QStringLiteral("Tables/ITEMS.sql.0a1b2c3d.tmp");
    // The files are laid out through the callback because the clean-up happens while the window is
    // being built; written after that, they would stay where they are.
    const Window w("[Connection]\nServerName=db1\n", [&](const TempFolder& folder) {
        for (const QString& name : {sqlLeftover, logLeftover, practiceFile})
            folder.write(name, "x");
    });
    EXPECT_TRUE(w.boxes.shown.isEmpty());
    EXPECT_FALSE(QFile::exists(w.folder.path() + sqlLeftover));
    EXPECT_FALSE(QFile::exists(w.folder.path() + logLeftover));
    EXPECT_TRUE(QFile::exists(w.folder.path() + practiceFile));
    EXPECT_TRUE(QFile::exists(w.folder.path() + QStringLiteral("Reports/SQL/") + Edition::scriptCopy));
}

TEST(MainForm, ARefusedCheckLeavesTheWindowAsItWas)
{
    Window w;
    w.showActive();
    TMainForm& f = *w.form;
    // The cases share one window and build on each other, so their order counts. The first types a
    // password and takes the settings file away; the second clears the password and puts the file
    // back. In this way exactly one thing is missing at each click.
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { f.mdPassword->setText(QStringLiteral("pw")); QFile::remove(w.folder.path() + settingsFileName); },
         QStringLiteral("error: Cannot find Firebird.ini in the current folder!\r\rThis program must be run from the "
                        "\\Quenby\\Tarlow folder...")},
        {[&] { f.mdPassword->clear(); w.folder.write(settingsFileName, "[Connection]\nServerName=db1\n"); },
         QStringLiteral("error: You must enter the SYSDBA password!")},
    };
    for (const auto& [arrange, box] : cases) {
        arrange();
        // Cleared after the arranging and before the click, so the comparison holds for this click
        // alone and also fails on a second box.
        w.boxes.shown.clear();
        f.Button1->click();
        EXPECT_EQ(w.boxes.shown, QStringList({box}));
        EXPECT_EQ(f.Button1->text(), QStringLiteral("Install Update"));
        EXPECT_TRUE(f.isVisible());
    }
}

TEST(MainForm, AnInstallFailureIsShownAndEndsTheProgram)
{
    // The script copy, applied by hand in Tarlow, needs the same server: the
    // box says what to do instead.
    Window w("[Connection]\nServerName=127.0.0.1/1\nDatabase=/nowhere.fdb\n"); // a port nobody listens on
    w.showActive();
    w.form->mdPassword->setText(QStringLiteral("pw"));
    // The busy pointer from the click is gone by the time the box opens.
    bool pointerBusyAtTheBox = true;
    // The callback samples the pointer at the moment a box opens. The flag starts as true, so the
    // test also fails if no box is ever shown.
    w.boxes.onShow = [&] { pointerBusyAtTheBox = QApplication::overrideCursor() != nullptr; };
    w.form->Button1->click();
    EXPECT_FALSE(pointerBusyAtTheBox);
    ASSERT_EQ(w.boxes.shown.size(), 1);
    // The text is compared at its start and at its end, since the middle is the database client's
    // own message and can differ from one client to another.
    EXPECT_TRUE(w.boxes.shown[0].startsWith(QStringLiteral("warning: Updating could not be completed for this "
                                                           "reason:\r[FireDAC][Phys][FB]")))
        << w.boxes.shown[0].toStdString();
    EXPECT_TRUE(w.boxes.shown[0].endsWith(QStringLiteral("\rNothing in the fee tables was changed.\rCheck that the "
                                                         "database server is running and can be reached from this "
                                                         "computer, then try again.")))
        << w.boxes.shown[0].toStdString();
    // The window closes although the button still reads Install Update: after this failure the
    // program ends, and does not offer Finish as it does after an install.
    EXPECT_FALSE(w.form->isVisible());
    EXPECT_EQ(w.form->Button1->text(), QStringLiteral("Install Update"));
}

TEST(MainForm, AMistypedPasswordIsAskedForAgainAndTheRightOneInstalls)
{
    if (!PracticeDb::available(Engine::Server))
        GTEST_SKIP() << PracticeDb::skipReason(Engine::Server).toStdString();
    const PracticeDb db(Engine::Server);
    const ConnectionSettings settings = db.settings();
    // The settings point the window at the practice database itself, so that the click takes the
    // program's own path from the file to the connection.
    db.folder().write(settingsFileName, "[Connection]\nServerName=" + settings.server.toUtf8()
                                            + "\nDatabase=" + settings.database.toUtf8() + '\n');
    db.folder().mkdir(QStringLiteral("Reports/SQL"));
    RecordingMessageBoxes boxes;
    TMainForm form(MainFormContext{db.folder().path(), QString()}, boxes);
    form.show();
    QApplication::setActiveWindow(&form);
    // The wrong part has to stand in front. Where only eight characters count, an eight-character
    // password with something added behind it would still be accepted, while wrong- in front
    // changes the characters that are compared.
    form.mdPassword->setText(QStringLiteral("wrong-") + db.password()); // Firebird 2.5 reads 8 characters
    form.Button1->click();
    EXPECT_EQ(boxes.shown, QStringList({"message: " + ScreenTexts::passwordNotAccepted}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Button1->text(), QStringLiteral("Install Update"));
    EXPECT_TRUE(form.mdPassword->text().isEmpty());
    EXPECT_TRUE(form.mdPassword->hasFocus());
    // No row of the schedule's date may be there after the refused password. This also gives the
    // count at the end its meaning: the rows found then can only come from the second click.
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM ITEMS WHERE SCHEDULE_DATE = '%1'").arg(Edition::scheduleDate)), 0);

    boxes.shown.clear();
    form.mdPassword->setText(db.password());
    form.Button1->click();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join(u'|').toStdString();
    EXPECT_EQ(form.Button1->text(), QStringLiteral("Finish"));
    EXPECT_GT(db.count(QStringLiteral("SELECT COUNT(*) FROM ITEMS WHERE SCHEDULE_DATE = '%1'").arg(Edition::scheduleDate)), 0);
}

// The database's folder as a program folder in LOCAL mode: the engine beside the program.
void layOutLocalProgramFolder(const PracticeDb& db)
{
    db.folder().write(settingsFileName, "[Connection]\nServerName=LOCAL\nDatabase=" + db.path().toUtf8() + '\n');
    db.folder().mkdir(QStringLiteral("Reports/SQL"));
}

TEST(MainForm, ClicksMadeWhileInstallingAreDroppedSoFinishIsSeenFirst)
{
    if (!PracticeDb::available(Engine::Embedded))
        GTEST_SKIP() << PracticeDb::skipReason(Engine::Embedded).toStdString();
    const PracticeDb db(Engine::Embedded);
    layOutLocalProgramFolder(db);
    RecordingMessageBoxes boxes;
    // The password is handed over with the context and nothing is typed, since LOCAL mode hides
    // the password box.
    TMainForm form(MainFormContext{db.folder().path(), db.password()}, boxes);
    form.show();
    // A double click: the second click waits in the queue while the first installs.
    const QPoint centre = form.Button1->rect().center();
    // Posted events stay queued until the event loop runs, whereas QTest::mouseClick below
    // delivers its press and release at once. So this pair, although made first, comes second.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // A mouse event also tells which buttons are down after it: the left one after a press,
        // none after a release.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QCoreApplication::postEvent(form.Button1, new QMouseEvent(type, centre, form.Button1->mapToGlobal(centre),
                                                                  Qt::LeftButton, held, Qt::NoModifier));
    }
    QTest::mouseClick(form.Button1, Qt::LeftButton, {}, centre);
    // A queued click that survived the install would be delivered here, press the button that now
    // reads Finish and close the window before the user had seen it. The window still being
    // visible shows that it was dropped.
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join(u'|').toStdString();
    EXPECT_EQ(form.Button1->text(), QStringLiteral("Finish"));
    EXPECT_TRUE(form.isVisible());
    form.Button1->click(); // one made after the install closes the window
    EXPECT_FALSE(form.isVisible());
}

TEST(MainForm, TheBusyPointerShowsFromTheClickUntilTheInstallsEnd)
{
    if (!PracticeDb::available(Engine::Embedded))
        GTEST_SKIP() << PracticeDb::skipReason(Engine::Embedded).toStdString();
    // What the pointer is as the run begins, after connecting and the reads.
    struct WatchedForm : TMainForm {
        using TMainForm::TMainForm;
        // The pointer is recorded before the base class is called, because the base puts its own
        // SQL cursor on top and would hide the one under test. Without an override cursor the
        // arrow is noted, so a missing wait pointer shows up as a wrong shape.
        void ScriptBeforeExecute() override
        {
            const QCursor* pointer = QApplication::overrideCursor();
            shapes.push_back(pointer ? pointer->shape() : Qt::ArrowCursor);
            TMainForm::ScriptBeforeExecute();
        }
        std::vector<Qt::CursorShape> shapes;
    };
    const PracticeDb db(Engine::Embedded);
    layOutLocalProgramFolder(db);
    RecordingMessageBoxes boxes;
    WatchedForm form(MainFormContext{db.folder().path(), db.password()}, boxes);
    form.show();
    form.Button1->click();
    // There are two entries because the script runs twice, once to validate and once to execute.
    // The second being the wait pointer again also shows that the end of the first run removed
    // only the SQL cursor.
    EXPECT_EQ(form.shapes, (std::vector<Qt::CursorShape>{Qt::WaitCursor, Qt::WaitCursor})); // both runs
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form.Button1->text(), QStringLiteral("Finish"));
}

#ifdef _WIN32
TEST(MainForm, AClientLibraryOfTheOtherBitnessNamesTheProgramThatLoadsIt)
{
    Window w("[Connection]\nServerName=LOCAL\nDatabase=C:\\Tarlow.fdb\n", [](const TempFolder& folder) {
        ASSERT_TRUE(QFile::copy(otherBitnessLibrary, folder.path() + QStringLiteral("fbembed.dll")));
    });
    w.showActive();
    w.form->Button1->click();
    const QString sqlDir = w.folder.path() + "Reports" + pathSeparator() + "SQL" + pathSeparator();
    // The reason for the failed load is known here, so the whole box can be compared. It ends by
    // pointing to the script copy, where the box for an unreachable server says to check the
    // server. All four values go into one arg() call, which fills the places in a single pass, so
    // a percent sign in a path is not taken for a place.
    EXPECT_EQ(w.boxes.shown,
              QStringList({QStringLiteral("warning: Updating could not be completed for this reason:\r"
                                          "[FireDAC][Phys][FB]Cannot load the Firebird client library \"%1fbembed.dll\": "
                                          "%2\rNothing in the fee tables was changed.\rUse the %3 script in %4 to update in Tarlow!")
                               .arg(w.folder.path(), otherBitnessLibraryReason, Edition::scriptCopy, sqlDir)}));
}
#endif

TEST(MainForm, ShowsTheSqlWaitCursorWhileAScriptRuns)
{
    Window w;
    // The script events are called directly, so no database is needed. Begin and end belong
    // together: the end has to take off the cursor that the beginning put on, or it would remain
    // for the whole program.
    w.form->ScriptBeforeExecute();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    // QPixmap has no comparison by content, so both cursors are turned into images, which are
    // compared pixel by pixel.
    EXPECT_EQ(QApplication::overrideCursor()->pixmap().toImage(), sqlWaitCursor().pixmap().toImage());
    w.form->ScriptAfterExecute();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(InstallReport, ShowsEachOutcomeInOneBox)
{
    const QString sqlDir = QStringLiteral("C:\\Apps\\Reports\\SQL\\");
    const QString log = QStringLiteral("C:\\Apps\\Tables\\") + Edition::errorLog;
    const QString byHand =
        QStringLiteral("\rUse the %1 script in C:\\Apps\\Reports\\SQL\\ to update in Tarlow!").arg(Edition::scriptCopy);
    // These closing sentences are shared by many of the expected boxes. Where several meet, the
    // one about unchanged tables comes first, the added column next, and the advice or the place
    // of the log last. Their \r at the front starts a new line in the box.
    const QString unchanged = QStringLiteral("\rNothing in the fee tables was changed.");
    const QString column = QStringLiteral("\rThe column NON_FOLLOW_UP_ITEM was added to ITEMS, and stays.");
    const QString reasonsLogged = "\rThe reasons are in " + log + ".";
    const int statements = 64;
    // What the read back or the read before found, of which the box tells only how many.
    const auto differences = [](int count) { return ScheduleDifferences(size_t(count)); };
    const Outcome::Installed installed{statements, {}, ScheduleDifferences(), Outcome::WayBackWritten{}};
    // The two results steer the box. Rows replaced tell that the schedule was already there but
    // differed, which gives a message; differences found on reading back, or a failed reading,
    // make it a warning. With both lists empty, as in the plain installed outcome above, no box is
    // shown at all.
    const auto installedWith = [&](ScheduleDifferences replaced, Outcome::ReadBack readBack) {
        return Outcome::Installed{statements, std::move(replaced), std::move(readBack), Outcome::WayBackWritten{}};
    };
    const struct {
        const char* what;
        // The second argument of an outcome tells that the column was added to ITEMS, the third
        // what became of the log; where they are left out, the box mentions neither. In Stopped,
        // {true, {}} allows the hint at the script copy, while {false, "Try later."} gives that
        // advice instead. AtStatement{10, 64, 1} reads as statement 10 of 64.
        InstallOutcome outcome;
        // The hint at the script copy needs this folder as well as an outcome that allows it. The
        // two cases stopped for want of a client differ only here, and the one with the empty
        // folder ends after the sentence about unchanged tables.
        QString scriptCopyFolder; // empty when this start could not write the copy
        // The wording follows the number: differences(1) has to read 1 place and differences(2) 2
        // places.
        QStringList boxes;
    } cases[] = {
        {"installed", InstallOutcome(installed), sqlDir, {}},
        {"refused", InstallOutcome(Outcome::Refused{"Connection failed"}), sqlDir,
         {"error: Connection failed."}},
        {"already installed", InstallOutcome(Outcome::AlreadyInstalled{}), sqlDir,
         {"message: The fee schedule of " + Edition::scheduleDay
          + " is already installed in this database, exactly as published, so nothing was changed."}},
        {"stopped before the run, where the script copy may help",
         InstallOutcome(Outcome::Stopped{"no client", {true, {}}, {}}), sqlDir,
         {"warning: Updating could not be completed for this reason:\rno client" + unchanged + byHand}},
        {"stopped before the run, where the script copy may help, but not written this start",
         InstallOutcome(Outcome::Stopped{"no client", {true, {}}, {}}), QString(),
         {"warning: Updating could not be completed for this reason:\rno client" + unchanged}},
        {"stopped before the run, where the script copy cannot help",
         InstallOutcome(Outcome::Stopped{"down", {false, "Try later."}, {}}), sqlDir,
         {"warning: Updating could not be completed for this reason:\rdown" + unchanged + "\rTry later."}},
        {"stopped after the column was added",
         InstallOutcome(Outcome::Stopped{"invalid", {false, "Try later."}, {}}, true),
         sqlDir,
         {"warning: Updating could not be completed for this reason:\rinvalid" + unchanged + column + "\rTry later."}},
        {"the run stopped while its statements ran together",
         InstallOutcome(Outcome::Stopped{"gone", {}, Outcome::AmongThoseSentTogether{statements}}), sqlDir,
         {"warning: Updating could not be completed for this reason:\rThe run stopped while its 64 statements ran "
          "together, at one of them: gone" + unchanged}},
        {"the run stopped", InstallOutcome(Outcome::Stopped{"gone", {}, Outcome::AtStatement{10, statements, 1}}, false, Outcome::Logged{}),
         sqlDir,
         {"warning: Updating could not be completed for this reason:\rThe run stopped at statement 10 of 64: gone"
          + unchanged + reasonsLogged}},
        {"the password not accepted", InstallOutcome(Outcome::PasswordNotAccepted{}), sqlDir,
         {"message: The SYSDBA password was not accepted. Type it again, then click Install Update."}},
        {"statements failed", InstallOutcome(Outcome::NotInstalled{3, statements}, false, Outcome::Logged{}), sqlDir,
         {"warning: The fee schedule was not installed: 3 of 64 statements failed." + unchanged + reasonsLogged}},
        {"statements failed after the column was added, the log unwritable",
         InstallOutcome(Outcome::NotInstalled{3, statements}, true, Outcome::LogNotWritten{"no log"}), sqlDir,
         {"warning: The fee schedule was not installed: 3 of 64 statements failed." + unchanged + column
          + "\rThe reasons could not be logged. Updating fees failed: no log"}},
        {"installed, but the database differs",
         InstallOutcome(installedWith({}, differences(2)), false, Outcome::Logged{}), sqlDir,
         {"warning: The fee schedule was installed, but not as published:\rThe database differs from the schedule "
          "in 2 places, listed in " + log + "."}},
        {"installed, the database differs, the log unwritable",
         InstallOutcome(installedWith({}, differences(1)), false, Outcome::LogNotWritten{"no log"}), sqlDir,
         {"warning: The fee schedule was installed, but not as published:\rThe database differs from the schedule "
          "in 1 place.\rThey could not be logged. Updating fees failed: no log"}},
        {"installed over the schedule in place, which differed",
         InstallOutcome(installedWith(differences(2), ScheduleDifferences()), false, Outcome::Logged{}), sqlDir,
         {"message: The fee schedule of " + Edition::scheduleDay + " was already in this database, but differed from "
          "the published schedule in 2 places, listed in " + log + ".\rThe install put the published values in their "
          "place."}},
        {"installed over the schedule in place, and the database differs after",
         InstallOutcome(installedWith(differences(1), differences(1)), false, Outcome::Logged{}),
         sqlDir,
         {"warning: The fee schedule of " + Edition::scheduleDay + " was already in this database, but differed from "
          "the published schedule in 1 place, listed in " + log + ".\rThe install put the published values in their "
          "place.\rThe fee schedule was installed, but not as published:\rThe database differs from the schedule in "
          "1 place, listed in " + log + "."}},
        {"the schedule in place differs, and could not be installed again",
         InstallOutcome(Outcome::InPlaceNotInstalledAgain{differences(3), 1, statements, "invoiced"}, false,
                        Outcome::Logged{}),
         sqlDir,
         {"warning: The fee schedule of " + Edition::scheduleDay + " is in this database, but not as published:\r"
          "The database differs from the schedule in 3 places, listed in " + log + ".\rIt could not be installed "
          "again as published: statement 1 of 64 failed: invoiced" + unchanged}},
        {"the commit's answer lost, the database out of reach",
         InstallOutcome(Outcome::Unknown{"lost", Outcome::WayBackWritten{}}, true), sqlDir,
         {"warning: Whether the fee schedule was installed could not be told: the connection to the database was "
          "lost while the install was being committed, and the database could not be reached again.\rlost" + column
          + "\rRun the install again once the database can be reached: it will either say that the schedule is "
          "already installed, or install it."}},
        {"rows of other tables refer to the rows it would replace",
         InstallOutcome(Outcome::Referred{QStringList{"A: 1 row", "B: 2 rows"}, {}}), sqlDir,
         {"warning: The fee schedule was not installed: rows of other tables refer to the fee rows dated " +
          Edition::scheduleDay + " that it replaces, and deleting those would delete or change these too:\r"
          "A: 1 row\rB: 2 rows" + unchanged + "\rThe install changes no row outside the fee tables: those rows would "
          "have to refer to other fee rows first."}},
        {"the same where the schedule is in place",
         InstallOutcome(Outcome::Referred{QStringList{"A: 1 row"}, differences(1)}, false, Outcome::Logged{}),
         sqlDir,
         {"warning: The fee schedule of " + Edition::scheduleDay + " is in this database, but not as published:\r"
          "The database differs from the schedule in 1 place, listed in " + log + ".\rIt could not be installed "
          "again as published: rows of other tables refer to its rows, and deleting those would delete or change "
          "these too:\rA: 1 row" + unchanged}},
        {"what it would replace could not be kept",
         InstallOutcome(Outcome::WayBackNotWritten{"no rights", std::nullopt}),
         sqlDir,
         {"warning: The fee schedule was not installed: what it would replace in the fee tables could not be kept "
          "first:\rno rights" + unchanged}},
        {"it would replace rows of the practice's, and what they hold could not be kept",
         InstallOutcome(Outcome::WayBackNotWritten{ScreenTexts::keptAsAnotherType("K", "TAX", "INTEGER", "ITEMS", "BIGINT"), 2},
                        true),
         sqlDir,
         {"warning: The fee schedule was not installed: it would replace 2 rows of the fee tables that are not the "
          "published schedule's (rows dated " + Edition::scheduleDay + " with other codes or values, or with the "
          "practice's own columns filled), and what they hold could not be kept first:\rK keeps the column TAX as "
          "INTEGER, and ITEMS has it as BIGINT now." + unchanged + column + "\rOnce it can be kept there (the folder "
          "writable, space on its disk), run the program again."}},
        {"installed, but the read-back failed",
         InstallOutcome(installedWith({}, Outcome::ReadBackFailed{"cannot read"})), sqlDir,
         {"warning: The fee schedule was installed, but whether the database holds it as published could not be "
          "checked, for this reason:\rcannot read"}},
    };
    for (const auto& c : cases) {
        // With a new recorder for each case, a box left over from the case before cannot hide a
        // missing one, and an unexpected second box fails the comparison.
        RecordingMessageBoxes boxes;
        reportInstall(c.outcome, c.scriptCopyFolder, log, boxes);
        EXPECT_EQ(lines(boxes.shown), lines(c.boxes)) << c.what;
    }
}

TEST(ErrorBox, AddsAFullStopOnlyAfterCharactersAboveIt)
{
    // The rule compares the last character with the full stop, code 46. The d of failed (100), the
    // 2 of 42 (50), the colon (58) and the question mark (63) lie above it and get a stop. The
    // exclamation mark (33), the closing bracket (41), the comma (44), the space (32), the
    // carriage return (13) and the full stop itself do not. An empty message stays empty.
    const std::pair<QString, QString> cases[] = {
        {"You must enter the SYSDBA password!", "You must enter the SYSDBA password!"},
        {"Connection failed", "Connection failed."},
        {"Code 42", "Code 42."},
        {"Reason:", "Reason:."},
        {"Really?", "Really?."},
        {"Done.", "Done."},
        {"(see log)", "(see log)"},
        {"a, b,", "a, b,"},
        {"line\r", "line\r"},
        {"trailing ", "trailing "},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(errorBoxText(message), shown) << message.toStdString();
}

TEST(Style, IsFoundByTheNameInsideItIgnoringCase)
{
    EXPECT_TRUE(StyleManager::registeredStyles().contains(QStringLiteral("Iceberg Classico")));
    // The case is changed in both words, so an exact comparison of names would find nothing. An
    // empty result is how an unknown name is reported, as the next line shows.
    EXPECT_FALSE(StyleManager::findStyleSheet(QStringLiteral("iceberg CLASSICO")).isEmpty());
    EXPECT_TRUE(StyleManager::findStyleSheet(QStringLiteral("Glacier")).isEmpty());
}

TEST(Style, KeepsThePasswordCharacter)
{
    // The plain look has to come first, because a style once applied stays on the application. The
    // window is built anew in each round, after the style is in force.
    for (const bool styled : {false, true}) {
        if (styled)
            StyleManager::applyStyle(*qApp, QStringLiteral("Iceberg Classico"));
        Window w;
        w.showActive();
        w.form->mdPassword->setText(QStringLiteral("s3cret"));
        // Six characters typed have to show as six asterisks. The character belongs to the look of
        // the control, and a style sheet can replace it, hence the second round.
        EXPECT_EQ(w.form->mdPassword->displayText(), QStringLiteral("******")) << styled;
    }
    // The application object is shared by the tests of this program, so the sheet is taken off
    // again; otherwise a window built later would still be styled.
    qApp->setStyleSheet(QString());
}
} // namespace
