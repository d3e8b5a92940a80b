/*
 * Checks the descriptions of the three code windows and the rules that decide on editing and
 * deleting a code, without a form or database. The expected texts are written out here, so a
 * change of wording in a description fails a case. The rules are plain functions of the
 * description, the view-only flag and the code, which lets a table of cases cover their order of
 * precedence.
 */
#include "master/codetable.h"
#include "tests/support/qstringprint.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;

namespace {

struct Window
{
    const CodeTableDesc &desc;
    QString codeMessage;
    QString question;
    QString fixedCode;
};

QList<Window> windows()
{
    return {
        {hcodeTable(), u"위치코드는 수정할 수 없습니다.\r삭제 후 재입력 하세요."_s,
         u"삭제하시겠습니까?"_s, QString()},
        {itemTable(), u"자재구분코드는 수정할 수 없습니다.\r삭제 후 재입력 하세요."_s,
         u"삭제하시겠습니까?"_s, u"000"_s},
        {bankTable(), u"은행코드는 수정할 수 없습니다.\r삭제 후 재입력 하세요."_s,
         u"해당 은행을 삭제하시겠습니까?"_s, QString()},
    };
}

}   // namespace

TEST(CodeTable, DescriptionsOfTheThreeWindows)
{
    for (const Window &w : windows()) {
        SCOPED_TRACE(qPrintable(w.desc.formName));
        EXPECT_EQ(w.desc.codeMessage, w.codeMessage);
        EXPECT_EQ(w.desc.deleteQuestion, w.question);
        EXPECT_EQ(w.desc.fixedCode, w.fixedCode);
        // The code column comes first and is the one that locks.
        ASSERT_FALSE(w.desc.columns.isEmpty());
        EXPECT_EQ(w.desc.columns.first().field, w.desc.codeField);
        EXPECT_TRUE(w.desc.sql.contains(u":mid"_s));
        // No quote anywhere means the statement holds no text literal; the member id comes in
        // through :mid.
        EXPECT_FALSE(w.desc.sql.contains(u'\''));
    }
    EXPECT_EQ(itemTable().fixedMessage,
              u"기본 자재구분코드는 삭제할 수 없습니다.\r명칭을 바꾸세요."_s);
}

TEST(CodeTable, CodeLocksOnceStored)
{
    // The first argument says whether the row is new, the second is its stored code. Only a stored
    // row that already has a code is refused.
    EXPECT_TRUE(codeEditRefused(false, u"A1"_s));
    EXPECT_FALSE(codeEditRefused(true, u"A1"_s));      // a new row takes any code
    EXPECT_FALSE(codeEditRefused(false, QString()));   // a stored row without a code yet
}

TEST(CodeTable, DeleteStepBeforeTheServer)
{
    struct Case
    {
        const CodeTableDesc &desc;
        bool viewOnly;
        QString code;
        DeleteStep step;
    };
    // The order matters: view only wins over the fixed code, and the fixed code wins over the
    // question. "000 " with a trailing blank still counts as the fixed code.
    const Case cases[] = {
        {hcodeTable(), true, u"01"_s, DeleteStep::Cancel},
        {itemTable(), true, u"000"_s, DeleteStep::Cancel},   // view only says nothing at all
        {bankTable(), true, u"01"_s, DeleteStep::Cancel},
        {itemTable(), false, u"000"_s, DeleteStep::RefuseFixed},   // before the question
        {itemTable(), false, u"000 "_s, DeleteStep::RefuseFixed},
        {itemTable(), false, u"001"_s, DeleteStep::Ask},
        {hcodeTable(), false, u"000"_s, DeleteStep::Ask},   // only categories keep "000"
        {bankTable(), false, u"000"_s, DeleteStep::Ask},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.desc.formName + u' ' + c.code));
        EXPECT_EQ(deleteStep(c.desc, c.viewOnly, c.code), c.step);
    }
}

TEST(CodeTable, UsedCodeMessageNamesThePlace)
{
    // The message is built from the table's code word, the code in brackets and the place passed
    // in.
    EXPECT_EQ(codeInUseMessage(bankTable(), u"03"_s, u"거래처"_s),
              u"은행코드 [03]은(는) 거래처에서 사용중이므로 삭제할 수 없습니다."_s);
}
