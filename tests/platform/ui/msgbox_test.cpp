/*
 * Drives fMsgBox and showMessage in two ways: through a MsgBoxScript, which answers boxes in place
 * of a user and records them, and through real QMessageBox windows while showRealBoxes is on. A
 * script works for as long as its object lives, and an inner one takes over from the outer until
 * its scope ends. The real-box tests queue a zero timer before the call, because the call blocks
 * until the box is closed, and they switch real boxes off again once it returns.
 */
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;

TEST(MsgBox, ScriptAnswersInOrderAndRecordsEveryBox)
{
    setApplicationTitle(u"(주)제림 dud arudoz KorvoPro"_s);
    MsgBoxScript script;
    // Two answers for four boxes: the first two calls use them up, so the message and the last
    // question fall back to a default.
    script.answer(IDNO).answer(IDCANCEL);

    EXPECT_EQ(fMsgBox(u"삭제하시겠습니까? "_s, u"삭제"_s, MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(fMsgBox(u"a"_s, u"b"_s, MB_YESNOCANCEL), IDCANCEL);
    showMessage(u"마감일 이전에는 전표의 추가가 불가합니다."_s);
    EXPECT_EQ(fMsgBox(u"q"_s, u"c"_s, MB_YESNO), IDYES);   // queue empty: first button

    ASSERT_EQ(script.shown().size(), 4);
    const ShownBox &first = script.shown().at(0);
    EXPECT_EQ(first.kind, ShownBox::Question);
    EXPECT_EQ(first.caption, u"삭제"_s);
    EXPECT_EQ(first.text, u"삭제하시겠습니까? "_s);
    EXPECT_EQ(first.flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(first.scripted);
    const ShownBox &info = script.shown().at(2);
    EXPECT_EQ(info.kind, ShownBox::Information);
    EXPECT_EQ(info.caption, u"(주)제림 dud arudoz KorvoPro"_s);
    EXPECT_EQ(info.answer, IDOK);
    EXPECT_FALSE(script.shown().at(3).scripted);
    EXPECT_EQ(script.unusedAnswers(), 0);
}

TEST(MsgBox, InnerScriptAnswersThenOuterAgain)
{
    MsgBoxScript outer;
    // The responder goes by the caption, so one rule gives the two boxes after the inner scope
    // different answers.
    outer.setResponder([](const ShownBox &box) { return box.caption == u"삭제"_s ? IDNO : IDYES; });
    {
        MsgBoxScript inner;
        inner.answer(IDCANCEL);
        EXPECT_EQ(fMsgBox(u"x"_s, u"삭제"_s, MB_OKCANCEL), IDCANCEL);
        EXPECT_EQ(inner.shown().size(), 1);
    }
    EXPECT_EQ(fMsgBox(u"x"_s, u"삭제"_s, MB_YESNO), IDNO);
    EXPECT_EQ(fMsgBox(u"x"_s, u"전표삭제"_s, MB_YESNO), IDYES);
    // Three boxes were asked for, but the one answered by the inner script is not in the outer
    // record.
    EXPECT_EQ(outer.texts(), (QStringList{u"x"_s, u"x"_s}));
}

TEST(MsgBox, RealBoxShowsLineBreaksAndKoreanButtons)
{
    MsgBoxScript::showRealBoxes(true);
    QString seenText;
    QStringList seenButtons;
    // Fires inside the box's own event loop, while fMsgBox has not yet returned and the captured
    // locals are alive.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenText = box->text();
        QAbstractButton *no = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            seenButtons.append(b->text());
            if (b->text().startsWith(u"아니요"_s))
                no = b;
        }
        ASSERT_NE(no, nullptr);
        // Ends the modal loop; without a click the call below would keep waiting.
        no->click();
    });
    const int answer =
        fMsgBox(u"창고 : 본사\r\r거래처 : 가"_s, u"새로운 전표를 추가하시겠습니까?."_s, MB_YESNO);
    MsgBoxScript::showRealBoxes(false);
    EXPECT_EQ(answer, IDNO);
    // Each carriage return arrives as a line feed, so a pair still leaves an empty line.
    EXPECT_EQ(seenText, u"창고 : 본사\n\n거래처 : 가"_s);
    EXPECT_EQ(seenButtons.size(), 2);
}

// A short text under a long caption: the box is wide enough for the caption.
TEST(MsgBox, RealBoxIsAsWideAsItsCaption)
{
    MsgBoxScript::showRealBoxes(true);
    const QString caption = u"(주)제림 dud arudoz KorvoPro Ver 1.0"_s;
    int width = 0, needed = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        needed = box->fontMetrics().horizontalAdvance(caption);
        box->buttons().first()->click();
    });
    fMsgBox(u"완료"_s, caption, MB_OK);
    MsgBoxScript::showRealBoxes(false);
    EXPECT_GT(needed, 0);
    // The 100 pixels come on top of the caption's own width: a caption of 300 pixels needs a box
    // of at least 400.
    EXPECT_GE(width, needed + 100);
}
