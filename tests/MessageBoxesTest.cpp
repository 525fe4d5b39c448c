/*
 * Opens the program's message boxes and checks what a user would see in them: caption, icon,
 * buttons, text, font and size. The call that shows a box goes to whileOpen, which queues a
 * reader, runs the call, and lets the reader copy the box and close it while it is modal. The
 * expectations then run on the SeenBox copies, after the boxes have closed.
 */
#include "OpenBox.h"
#include "app/QtMessageBoxes.h"
#include "app/StyleManager.h"
#include "app/WindowFont.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
TEST(MessageBoxes, HaveTheirCaptionsIconsAndOneButton)
{
    QtMessageBoxes boxes(QStringLiteral("Tallowmark"));
    // The tags must show up literally and the lone carriage return must come out as a line feed,
    // so one string checks both the text format and the line ends.
    const QString text = QStringLiteral("first <b>line</b>\rsecond");
    const SeenBox error = whileOpen([&] { boxes.showError(text); });
    const SeenBox message = whileOpen([&] { boxes.showMessage(text); });
    const SeenBox warning = whileOpen([&] { boxes.showWarning(text); });

    EXPECT_EQ(error.caption, QStringLiteral("Tallowmark"));
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(message.caption, QStringLiteral("Tallowmark"));
    EXPECT_EQ(message.icon, QMessageBox::NoIcon);
    EXPECT_EQ(warning.caption, QStringLiteral("Warning"));
    EXPECT_EQ(warning.icon, QMessageBox::Warning);
    for (const SeenBox& box : {error, message, warning}) {
        EXPECT_EQ(box.buttons, QStringList({"OK"}));
        EXPECT_TRUE(box.plainText); // messages can hold "<"
        EXPECT_EQ(box.text, QStringLiteral("first <b>line</b>\nsecond"));
#ifdef _WIN32
        // The system's message font stays the boxes' own.
        EXPECT_NE(box.buttonFont.family(), windowFont().family());
#else
        // The desktop gives boxes no font of their own: they take the window's face.
        EXPECT_EQ(box.buttonFont.family(), windowFont().family());
        EXPECT_EQ(box.buttonFont.pixelSize(), windowFont().pixelSize());
#endif
    }
}

// A failure's text can be any length: one taller than the screen scrolls,
// whole, in a box within the screen; a text that fits does not.
TEST(MessageBoxes, ATextTallerThanTheScreenScrollsInABoxThatFits)
{
    QtMessageBoxes boxes(QStringLiteral("Tallowmark"));
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral("line %1 of a failure's text, long enough to wrap once or twice in a box as narrow as "
                                "the program's boxes are")
                     .arg(i);
    const QString tall = lines.join(u'\n');
    for (const bool warning : {false, true}) {
        const SeenBox box = whileOpen([&] { warning ? boxes.showWarning(tall) : boxes.showError(tall); });
        EXPECT_LE(box.size.height(), box.screen.height());
        EXPECT_LE(box.size.width(), box.screen.width());
        EXPECT_EQ(box.scrolledText, tall);
    }
    const QString fits = lines.mid(0, 10).join(u'\n');
    const SeenBox shortBox = whileOpen([&] { boxes.showError(fits); });
    // Without a box, whileOpen returns a default SeenBox, whose scrolledText is empty too, so the
    // check below would pass alone with nothing shown.
    EXPECT_EQ(shortBox.text, fits); // it opened
    EXPECT_EQ(shortBox.scrolledText, QString());
}

TEST(MessageBoxes, AMissingStyleIsReportedAndTheSystemLookStays)
{
    const SeenBox box = whileOpen([] { StyleManager::applyStyle(*qApp, QStringLiteral("Glacier")); });
    EXPECT_EQ(box.caption, QStringLiteral("Error"));
    EXPECT_EQ(box.text, QStringLiteral("Style 'Glacier' not found"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    // Button texts are read raw, so the mnemonic's ampersand belongs to the expected string.
    EXPECT_EQ(box.buttons, QStringList({"&Close"}));
    // This holds only if nothing set an application style sheet earlier in the same process.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}
} // namespace
