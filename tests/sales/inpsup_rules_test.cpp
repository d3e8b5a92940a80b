// The statement window's pure rules: locks by right, closing date, state and history; checks,
// questions and conversions.
#include "sales/inpsup_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// The state display over the kit's lock: labels by state and the resend note, "재전송" shown
// only where the statement cannot be sent anew.
TEST(SupStateDisplay, Table)
{
    struct Case
    {
        // Goes into both slipLock and supStateDisplay, so a row tests the two together.
        const char *state;
        const char *refer;
        bool viewOnly, dateOpen, history;
        // resendShown is checked against the display, the other two against the lock: a resend
        // button can be shown and still be disabled.
        bool resendShown, resendEnabled, modify;
        const char *label;
    };
    // State "1" shows the pair at work: without history modify is offered and resend is disabled,
    // with history they swap. State "0" keeps resend disabled even with history. State "3" hides
    // resend while the lines are open, but shows it disabled under view only or a closed date.
    const Case cases[] = {
        {"3", "", false, true, false, false, false, false, ""},
        {"4", "", false, true, false, false, false, false, "☞ 납품 미확인"},
        {"1", "", false, true, false, true, false, true, "☞ 납품미확인"},
        {"5", "", false, true, true, true, true, false, "☞ 납품미확인"},
        {"1", "2024 재전송", false, true, true, true, true, false, "☞ 납품미확인(재전송)"},
        {"0", "", false, true, true, true, false, false, "☞ 납품 확인"},
        {"6", "재전송", false, true, false, true, false, false, "☞ 납품 확인(재전송)"},
        {"3", "", true, true, false, true, false, false, ""},
        {"3", "", false, false, false, true, false, false, ""},
    };
    for (const Case &c : cases) {
        const QString state = QString::fromUtf8(c.state);
        SCOPED_TRACE(std::string(c.state) + (c.viewOnly ? " view only" : "")
                     + (c.dateOpen ? "" : " closed") + (c.history ? " history" : ""));
        SlipLockInput in;
        in.viewOnly = c.viewOnly;
        in.dateOpen = c.dateOpen;
        in.state = state;
        in.hasHistory = c.history;
        const SlipLock lock = slipLock(in);
        // The lock comes first because the display is built from it. The final true is what makes
        // the order view visible below.
        const SupStateDisplay d = supStateDisplay(lock, state, QString::fromUtf8(c.refer), true);
        EXPECT_EQ(d.resendVisible, c.resendShown);
        EXPECT_EQ(lock.resendEnabled, c.resendEnabled);
        EXPECT_EQ(lock.modifyVisible, c.modify);
        EXPECT_EQ(d.laSupchk, QString::fromUtf8(c.label));
        EXPECT_TRUE(d.orderViewVisible);
        // Neither the view-only right nor a closed date leaves a line cell writable.
        if (c.viewOnly || !c.dateOpen) {
            EXPECT_FALSE(lock.gridEditable);
        }
    }
    // With the last argument false and no state, both the order view and resend stay hidden, even
    // under a default lock.
    EXPECT_FALSE(supStateDisplay(slipLock({}), QString(), QString(), false).orderViewVisible);
    EXPECT_FALSE(supStateDisplay(slipLock({}), QString(), QString(), false).resendVisible);
}

TEST(SupStateDisplay, NoticeTexts)
{
    // One default lock serves all four calls, so only the state can change the notice.
    const SlipLock lock;
    EXPECT_EQ(supStateDisplay(lock, u"1"_s, {}, true).lblSup, u"※ 납품발송된 전표입니다."_s);
    EXPECT_EQ(supStateDisplay(lock, u"0"_s, {}, true).lblSup,
              u"※ 납품발송된 전표입니다.\r   확인된 전표는 재전송 \r   할 수 없습니다."_s);
    EXPECT_EQ(supStateDisplay(lock, u"4"_s, {}, true).lblSup,
              u"※ E-mail로 납품발송된 전표입니다."_s);
    EXPECT_TRUE(supStateDisplay(lock, u"3"_s, {}, true).lblSup.isEmpty());
}

TEST(SupRules, NewStatementChecks)
{
    EXPECT_TRUE(
        newStatementRefusal(u" "_s, u"C1"_s)->startsWith(u"새로운 전표추가에는 창고코드"_s));
    // A customer of blanks only is no customer.
    EXPECT_TRUE(
        newStatementRefusal(u"$$$$"_s, u"   "_s)->startsWith(u"새로운 전표추가에는 거래처코드"_s));
    // No refusal comes back once both codes are given.
    EXPECT_FALSE(newStatementRefusal(u"$$$$"_s, u"C1"_s));
    // The date parts are numbers and print unpadded, 2024.3.5, while the slip number is text and
    // keeps its zeros, 0007.
    EXPECT_EQ(
        newStatementQuestion(u"본사창고"_s, u"가나상사"_s, 2024, 3, 5, u"0007"_s),
        u" 창고 : 본사창고\r\r거래처 : 가나상사\r\r2024.3.5 일자에 0007번 전표를 추가합니다"_s);
}

TEST(SupRules, DeleteQuestions)
{
    struct Case
    {
        QString state, basecode;
        bool builder;
        DeleteStep::Kind kind;
        QString caption;
        // Tells only whether a message for a declined question exists, not its wording.
        bool cancelMessage;
    };
    // The last two rows differ in the builder flag alone: with a basecode, true refuses the
    // deletion and false still asks. A refusal carries no caption.
    const Case lineCases[] = {
        {u"3"_s, {}, false, DeleteStep::Ask, u"삭제"_s, true},
        {u"4"_s, {}, false, DeleteStep::Ask, u"삭제"_s, false},
        {u"3"_s, u"202403050001"_s, true, DeleteStep::Refuse, {}, false},
        {u"3"_s, u"202403050001"_s, false, DeleteStep::Ask, u"삭제"_s, false},
    };
    for (const Case &c : lineCases) {
        const DeleteStep s = lineDeleteStep(c.state, c.basecode, c.builder);
        EXPECT_EQ(s.kind, c.kind) << qPrintable(c.state + c.basecode);
        EXPECT_EQ(s.caption, c.caption);
        EXPECT_EQ(!s.cancelMessage.isEmpty(), c.cancelMessage);
    }
    EXPECT_EQ(slipDeleteStep(u"3"_s, {}).caption, u"전표삭제"_s);
    EXPECT_EQ(slipDeleteStep(u"4"_s, {}).text,
              u"거래처에 메일로 발송된 전표입니다. 삭제하시겠습니까?"_s);
    EXPECT_TRUE(slipDeleteStep(u"3"_s, u"202403050001"_s).text.contains(u"발주요청조회"_s));
}

TEST(SupRules, BuilderOrderRequest)
{
    // The trailing blank must not stop the match.
    EXPECT_TRUE(isOrderOnlyBuilder(u"999-99-99999 "_s, u"999-99-99999"_s));
    EXPECT_FALSE(isOrderOnlyBuilder(u"123-45-67890"_s, u"999-99-99999"_s));
    // Two empty numbers are equal, yet a customer without a number must not pass for the builder.
    EXPECT_FALSE(isOrderOnlyBuilder(QString(), QString()));

    EXPECT_EQ(orderRequestText(QString()), u"발주요청서가 없습니다."_s);
    // The first eight digits are the date and the last four the number: 20240305 and 0012.
    EXPECT_EQ(orderRequestText(u"202403050012"_s), u"2024년 03월 05일 0012번"_s);
}

TEST(SupRules, Amounts)
{
    // No rounding before the header: 3 x 1,005 = 3,015, its tax 301.5.
    EXPECT_EQ(lineAmount(Decimal(3), Decimal(1005)), Decimal(3015));
    // Compared as text, so the scale counts too: 0.750 would fail.
    EXPECT_EQ(lineAmount(Decimal::fromText(u"2.5"), Decimal::fromText(u"0.3")).toText(), u"0.75"_s);
    EXPECT_EQ(lineAmount(Decimal(), Decimal(5)), Decimal(0));
}

TEST(SupRules, PrintRefusals)
{
    // The missing selection is reported although the count is 3, so it does not depend on the
    // count.
    EXPECT_EQ(*printRefusal(false, 3, false), u"출력할 전표가 선택되지 않았습니다"_s);
    EXPECT_EQ(*printRefusal(true, 0, false), u"출력할 데이터가 없습니다."_s);
    EXPECT_TRUE(printRefusal(true, 11, true)->startsWith(u"거래명세서 1/2"_s));
    // Ten is the last count that passes with the flag set; eleven is refused above.
    EXPECT_FALSE(printRefusal(true, 10, true));
    // Without the flag the same eleven pass.
    EXPECT_FALSE(printRefusal(true, 11, false));
}

}   // namespace
}   // namespace korvo
