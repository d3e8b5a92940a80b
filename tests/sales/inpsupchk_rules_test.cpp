// The texts of sending a statement: notice and template message with and without an order
// request, and the confirmation of a send and a resend.
#include "sales/inpsupchk_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// An order number such as 202612070003 is shown as 2026.12.07/0003: the first eight digits with
// dots, a slash, then the last four. Without one the notice drops that phrase, while the template
// writes 발주요청서없음/없음 in its place.
TEST(SupSendTexts, NoticeAndTemplateNameTheOrderRequest)
{
    EXPECT_EQ(
        korvo::supNoticeText(u"새한"_s, u"서울현장"_s, u""_s, false),
        u"새한 에서 서울현장 현장 납품전표가 도착했습니다!.\r\n납품전표조회에서 내용을 확인하세요."_s);
    EXPECT_EQ(
        korvo::supNoticeText(u"새한"_s, u"서울현장"_s, u"202612070003"_s, false),
        u"새한 에서 서울현장 현장 발주날짜 : 2026.12.07/0003 에 대한 납품전표가 도착했습니다!.\r\n납품전표조회에서 내용을 확인하세요."_s);
    // The order number is passed here too, yet the resend notice leaves it out and carries the
    // (재전송) mark.
    EXPECT_EQ(
        korvo::supNoticeText(u"새한"_s, u"서울현장"_s, u"202612070003"_s, true),
        u"새한 에서 서울현장 현장 납품전표가  도착했습니다!.(재전송)\r\n 납품전표조회에서 내용을 확인하세요."_s);

    // The template holds a backslash and the letter n as two characters; the notice above has real
    // line breaks.
    const QString head = u"[납품조서 도착안내] \\n새한에서 자재납품조서가 도착했습니다.\\n"
                         "Halvex건설통합ERP \u2013 납품조회에서 확인이 가능합니다.\\n\\n"
                         "발주현장 : 서울현장[S01]\\n"_s;
    EXPECT_EQ(korvo::supTemplateText(u"새한"_s, u"서울현장"_s, u"S01"_s, u""_s, u"20261210"_s),
              head + u"발주날짜 : 발주요청서없음/없음\\n납품날짜 : 2026.12.10"_s);
    EXPECT_EQ(korvo::supTemplateText(u"새한"_s, u"서울현장"_s, u"S01"_s, u"202612070003"_s,
                                     u"20261210"_s),
              head + u"발주날짜 : 2026.12.07/0003\\n납품날짜 : 2026.12.10"_s);
}

TEST(SupSendTexts, ConfirmationOfSendAndResend)
{
    EXPECT_EQ(korvo::supConfirmCaption(false), u"해당 거래명세서을 발송 하시겠습니까?"_s);
    EXPECT_EQ(korvo::supConfirmCaption(true), u"해당 거래명세서을 재전송 하시겠습니까?"_s);
    // The blanks around the amount are trimmed: " 3,300 " becomes 3,300원.
    EXPECT_EQ(
        korvo::supConfirmText(u" 3,300 "_s, false),
        u" 거래명세서 총금액이 3,300원입니다.\r\r 발송된 거래명세서(납품전표)는 재발송할 수 없습니다.\r\r (주)제림 ERP 프로그램을 사용하는 업체에 자료가 전송됩니다."_s);
    EXPECT_EQ(
        korvo::supConfirmText(u"3,300"_s, true),
        u" 거래명세서 총금액이 3,300원입니다.\r\r (주)제림 ERP 프로그램을 사용하는 업체에 자료가 전송됩니다."_s);
}
