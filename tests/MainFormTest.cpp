#include "RecordingMessageBoxes.h"
#include "TempFolder.h"
#include "app/ErrorBoxText.h"
#include "app/StyleManager.h"
#include "app/uTallowmark.h"
#include "controls/uNoFocusMemo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct Window {
    explicit Window(const QByteArray& ini = "[Connection]\nServerName=db1\n")
    {
        folder.write(QStringLiteral("Firebird.ini"), ini);
        folder.mkdir(QStringLiteral("Reports/SQL"));
        form = std::make_unique<TMainForm>(MainFormContext{folder.path(), QStringLiteral("local")}, boxes);
    }
    void showActive()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }

    TempFolder folder;
    RecordingMessageBoxes boxes;
    std::unique_ptr<TMainForm> form;
};

TEST(MainForm, LaysOutItsControlsAsDesigned)
{
    Window w;
    TMainForm& f = *w.form;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("2026 Tallowmark"));
    EXPECT_EQ(f.size(), QSize(462, 297));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_FALSE(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(f.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(f.font().pixelSize(), 11);

    const std::pair<const char*, QRect> layout[] = {
        {"Bevel2", {0, 247, 462, 50}},   {"Label1", {8, 266, 116, 13}},  {"Bevel1", {0, 0, 462, 50}},
        {"Label2", {30, 19, 401, 13}},   {"mdPassword", {137, 262, 121, 21}}, {"ScrollBox1", {0, 50, 462, 197}},
        {"Button1", {352, 260, 92, 25}},
    };
    for (const auto& [name, rect] : layout) {
        const auto* control = f.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(control) << name;
        EXPECT_EQ(control->geometry(), rect) << name;
    }
    w.showActive();
    EXPECT_EQ(f.NoFocusMemo1->geometry(), QRect(10, 10, 442, 177));
    EXPECT_EQ(f.NoFocusMemo1->parentWidget(), f.ScrollBox1);
}

TEST(MainForm, ShowsItsTexts)
{
    Window w;
    TMainForm& f = *w.form;
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Enter SYSDBA password"));
    EXPECT_EQ(f.Label2->text(),
              QStringLiteral("Click the Install Update button to apply the 2026 Tallowmark to your Database"));
    EXPECT_TRUE(f.Label2->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(f.Button1->text(), QStringLiteral("Install Update"));
    EXPECT_FALSE(f.Button1->isDefault());
    EXPECT_EQ(f.mdPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(f.mdPassword->text().isEmpty());

    const QStringList lines = f.NoFocusMemo1->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines, TMainForm::instructionLines());
    EXPECT_EQ(lines[1], QStringLiteral("        This update will install the 2026 HSP Fee schedule."));
    EXPECT_EQ(lines[8], QStringLiteral("        4.\tSelect the ..\\Quenby\\Tarlow\\Reports\\SQL\\HSPFEE26.sql file"));
    EXPECT_TRUE(lines[0].isEmpty() && lines[12].isEmpty());
    EXPECT_TRUE(w.boxes.shown.isEmpty());
}

TEST(MainForm, StartsWithTheFocusInThePasswordBoxAndTabsOn)
{
    Window w;
    w.showActive();
    TMainForm& f = *w.form;
    EXPECT_EQ(QApplication::focusWidget(), f.mdPassword) << QApplication::focusWidget()->objectName().toStdString();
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
    QTest::mouseClick(f.NoFocusMemo1->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(QApplication::focusWidget(), f.ScrollBox1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
    EXPECT_EQ(f.NoFocusMemo1->toPlainText(), before);
}

TEST(MainForm, LocalModeShowsOnlyTheButton)
{
    for (const QByteArray& ini : {QByteArray("[Connection]\nServerName=Local\n"),
                                  utf16le(QStringLiteral("[Connection]\r\nServerName=Local\r\n"))}) {
        Window w(ini);
        w.showActive();
        TMainForm& f = *w.form;
        EXPECT_TRUE(f.mdPassword->isHidden());
        EXPECT_TRUE(f.Label1->isHidden());
        EXPECT_FALSE(f.Button1->isHidden());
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
    TMainForm form(MainFormContext{folder.path(), QString()}, boxes);
    ASSERT_EQ(boxes.shown.size(), 1);
    const QString path = folder.path() + "Reports" + pathSeparator() + "SQL" + pathSeparator() + "HSPFEE26.sql";
    EXPECT_TRUE(boxes.shown[0].startsWith(QStringLiteral("error: Cannot create file \"") + path + "\". "))
        << boxes.shown[0].toStdString();
    EXPECT_EQ(form.sqlDir(), folder.path() + "Reports" + pathSeparator() + "SQL" + pathSeparator());
    EXPECT_FALSE(form.mdPassword->isHidden());
}

TEST(ErrorBox, AddsAFullStopOnlyAfterCharactersAboveIt)
{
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
    EXPECT_FALSE(StyleManager::findStyleSheet(QStringLiteral("iceberg CLASSICO")).isEmpty());
    EXPECT_TRUE(StyleManager::findStyleSheet(QStringLiteral("Glacier")).isEmpty());
}

TEST(Style, KeepsThePasswordCharacter)
{
    for (const bool styled : {false, true}) {
        if (styled)
            StyleManager::applyStyle(*qApp, QStringLiteral("Iceberg Classico"));
        Window w;
        w.showActive();
        w.form->mdPassword->setText(QStringLiteral("s3cret"));
        EXPECT_EQ(w.form->mdPassword->displayText(), QStringLiteral("******")) << styled;
    }
    qApp->setStyleSheet(QString());
}
} // namespace
