// The estimate window's pure rules.
#include "sales/inpest_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// One table runs every state through estEditable and estStateDisplay together, so a state's lock
// and its two labels are checked side by side. "5" and a null state stand for values outside the
// named ones: locked, with both labels empty. The green texts of "4" and "1" differ by a single
// space, so compare them exactly when changing either.
TEST(InpEstRules, StateLabelsAndEditing)
{
    struct Case
    {
        QString state;
        bool editable;
        QString green;
        QString red;
    };
    const Case cases[] = {
        {u"3"_s, true, {}, {}},
        {u"4"_s, true, u"☞ 견적 미확인"_s, u"※ E-mail로 견적발송된 전표입니다."_s},
        {u"1"_s, false, u"☞ 견적미확인"_s, u"※ 견적발송된 전표입니다."_s},
        {u"0"_s, false, u"☞ 견적 확인"_s, u"※ 견적발송된 전표입니다."_s},
        {u"5"_s, false, {}, {}},
        {QString(), false, {}, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(estEditable(c.state), c.editable) << qPrintable(c.state);
        const EstStateDisplay d = estStateDisplay(c.state);
        EXPECT_EQ(d.laEstchk, c.green) << qPrintable(c.state);
        EXPECT_EQ(d.lblEst, c.red) << qPrintable(c.state);
    }
}

TEST(InpEstRules, AddingLines)
{
    // The mailed question comes first; then an answer to a request refuses; then the customer.
    EXPECT_EQ(estAddLinesStep(u"4"_s, u"202612010001"_s, true, true).kind, AddLinesStep::Ask);
    // Flipping just the last flag moves the same mailed answer from the question to the refusal.
    EXPECT_EQ(estAddLinesStep(u"4"_s, u"202612010001"_s, true, false).kind, AddLinesStep::Refuse);
    EXPECT_EQ(estAddLinesStep(u"3"_s, QString(), false, true).text,
              u"거래처부터 선택해 주십시오."_s);
    // A request number of blanks counts as none, so nothing refuses the new line.
    EXPECT_EQ(estAddLinesStep(u"3"_s, u"  "_s, true, true).kind, AddLinesStep::Go);
}

TEST(InpEstRules, DeleteQuestions)
{
    EXPECT_EQ(estLineDeleteStep(u"3"_s, QString()).cancelMessage,
              u"사용자가 작업을 취소하였습니다."_s);
    EXPECT_EQ(estLineDeleteStep(u"4"_s, QString()).text,
              u"거래처에 메일로 발송된 전표입니다. 삭제하시겠습니까?"_s);
    // With a request number the request's own text wins over the mailed one, though the state is
    // still "4".
    EXPECT_TRUE(
        estLineDeleteStep(u"4"_s, u"202612010001"_s).text.startsWith(u"거래처에서 발송된"_s));
    EXPECT_EQ(estSlipDeleteStep(u"3"_s, QString()).caption, u"전표삭제"_s);
    EXPECT_TRUE(estSlipDeleteStep(u"3"_s, u"202612010001"_s)
                    .text.endsWith(u"삭제후 다시 작성할 수 없습니다."_s));
}

TEST(InpEstRules, NewEstimate)
{
    // A customer code of blanks is refused like a missing one.
    EXPECT_TRUE(newEstimateRefusal(u" "_s, u"20261211"_s).has_value());
    EXPECT_FALSE(newEstimateRefusal(u"C001"_s, u"20261211"_s).has_value());
    // Month and day print without padding (3, not 03), while the slip number keeps its zeros.
    EXPECT_EQ(newEstimateQuestion(u"대한건설"_s, 2026, 12, 3, u"0002"_s),
              u"거래처 : 대한건설\r\r2026.12.3일자에 0002번 전표를 추가합니다"_s);
}

}   // namespace
}   // namespace korvo
