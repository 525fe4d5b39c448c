#include "RecordingMessageBoxes.h"
#include "TempFolder.h"
#include "app/uTallowmark.h"
#include "controls/uNoFocusMemo.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {
// Runs at the screen's scale, once as is and once more under QT_SCALE_FACTOR=2 (tests/CMakeLists.txt).
TEST(TextFit, EveryTextShowsWholeWithDejaVuSansInPlaceOfTahoma)
{
    TempFolder folder;
    folder.write(QStringLiteral("Firebird.ini"), "[Connection]\nServerName=db1\n");
    folder.mkdir(QStringLiteral("Reports/SQL"));
    RecordingMessageBoxes boxes;
    TMainForm form(MainFormContext{folder.path(), QString()}, boxes);
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(QFontInfo(form.font()).family(), QStringLiteral("DejaVu Sans")) << "tests/fonts-dejavu.conf not in use";
    SCOPED_TRACE("scale " + std::to_string(form.devicePixelRatioF()));

    // A label's size hint is the room its own text layout asks for.
    for (const QLabel* label : {form.Label1, form.Label2}) {
        EXPECT_LE(label->sizeHint().width(), label->contentsRect().width()) << label->text().toStdString();
        EXPECT_LE(label->sizeHint().height(), label->contentsRect().height()) << label->text().toStdString();
    }

    // Every instruction on one line of the memo, its end in view.
    TNoFocusMemo& memo = *form.NoFocusMemo1;
    const QTextDocument& document = *memo.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.text().toStdString());
        document.documentLayout()->blockBoundingRect(block); // lays the block out
        EXPECT_EQ(block.layout()->lineCount(), 1);
        QTextCursor end(block);
        end.movePosition(QTextCursor::EndOfBlock);
        EXPECT_TRUE(memo.viewport()->rect().contains(memo.cursorRect(end))) << memo.cursorRect(end).bottom();
    }
}
} // namespace
