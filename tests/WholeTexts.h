#pragma once

#include "app/uTallowmark.h"
#include "controls/uNoFocusMemo.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QTextBlock>
#include <gtest/gtest.h>

// No text of the shown window is cut off: each label's text fits its box, and
// every instruction stands on one line of the memo with its end in view.
inline void expectEveryTextWhole(const TMainForm& form)
{
    SCOPED_TRACE("scale " + std::to_string(form.devicePixelRatioF()));
    // A label's size hint is the room its own text layout asks for.
    for (const QLabel* label : {form.Label1, form.Label2}) {
        EXPECT_LE(label->sizeHint().width(), label->contentsRect().width()) << label->text().toStdString();
        EXPECT_LE(label->sizeHint().height(), label->contentsRect().height()) << label->text().toStdString();
    }

    const TNoFocusMemo& memo = *form.NoFocusMemo1;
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
