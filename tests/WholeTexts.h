#pragma once

#include "LetterInk.h"
#include "app/uTallowmark.h"
#include "controls/uNoFocusMemo.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPushButton>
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

// Every letter of the window's texts is drawn: the labels', the button's and
// each instruction's, in the control's own font.
inline void expectEveryLetterDrawn(const TMainForm& form)
{
    const qreal scale = form.devicePixelRatioF();
    SCOPED_TRACE("scale " + std::to_string(scale));
    for (const QLabel* label : {form.Label1, form.Label2})
        expectEveryLetterInked(label->text(), label->font(), label->palette().color(QPalette::Window),
                               label->palette().color(QPalette::WindowText), scale);
    expectEveryLetterInked(form.Button1->text(), form.Button1->font(), form.Button1->palette().color(QPalette::Button),
                           form.Button1->palette().color(QPalette::ButtonText), scale);
    const TNoFocusMemo& memo = *form.NoFocusMemo1;
    for (const QString& line : memo.toPlainText().split(u'\n'))
        expectEveryLetterInked(line.trimmed().replace(u'\t', u' '), memo.font(), memo.palette().color(QPalette::Base),
                               memo.palette().color(QPalette::Text), scale);
}
