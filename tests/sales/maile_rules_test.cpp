// Filling the estimate's HTML template: the page, the line block, the sizes of template that
// cannot be used and escaping.
#include "sales/maile_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::EstMailLine;
using korvo::EstMailValues;

namespace {

// A template of n lines: line k is "L<k>", the block's first line names the line placeholders.
QStringList templateOf(int n)
{
    QStringList lines;
    for (int k = 1; k <= n; ++k)
        lines << u"L%1"_s.arg(k);
    if (n >= 202)
        lines[201] = u"<td>ⓠ</td><td>ⓡ ⓢ ⓣ</td><td>ⓥ|ⓧ|ⓨ</td>"_s;
    lines[0] = u"<h1>ⓐ ⓑ</h1>"_s;
    return lines;
}

const QList<EstMailLine> kThreeLines = {
    {u"1"_s, u"시멘트"_s, u"40kg"_s, u"포"_s, u"10"_s, u"5,000"_s, u"50,000"_s},
    {u"2"_s, u"모래"_s, u"1㎥"_s, u"㎥"_s, u"3"_s, u"30,000"_s, u"90,000"_s},
    {u"3"_s, u"철근 <D10>"_s, u"D10"_s, u"톤"_s, u"1.5"_s, u"900,000"_s, u"1,350,000"_s},
};

}   // namespace

TEST(EstMailTemplate, SizesOfTemplate)
{
    struct Case
    {
        int n;
        bool refused;
        int lines;
    };
    const Case cases[] = {
        {150, false, 150},   // no block at all
        {201, false, 201},
        {202, true, 0},   // the block would run past the end
        {234, true, 0},
        {235, false, 201 + 3 * 34},
        {236, false, 201 + 3 * 34 + 1},
        {300, false, 201 + 3 * 34 + 65},
    };
    EstMailValues v;
    v.customer = u"대한건설"_s;
    for (const Case &c : cases) {
        const auto body = korvo::fillEstimateTemplate(templateOf(c.n), v, kThreeLines);
        EXPECT_EQ(!body.refusal.isEmpty(), c.refused) << c.n;
        EXPECT_EQ(body.lines.size(), c.lines) << c.n;
    }
    // An estimate without lines writes no block.
    EXPECT_EQ(korvo::fillEstimateTemplate(templateOf(240), v, {}).lines.size(), 201 + 5);
}

TEST(EstMailTemplate, EveryPlaceholderOfALineIsReplacedAndEscaped)
{
    EstMailValues v;
    v.customer = u"A&B <건설>"_s;
    v.title = u"제목 ⓐ 그대로"_s;   // a placeholder inside a value stays
    v.currentLine = kThreeLines.at(2);
    QStringList t = templateOf(240);
    t[5] = u"ⓠ ⓡ ⓟ ① ⑤ ㉢ ⓛ"_s;   // line values outside the block take the current line
    v.total = korvo::estTotalText(korvo::Decimal(0));
    v.supply = u"1,490,000"_s;
    const auto body = korvo::fillEstimateTemplate(t, v, kThreeLines);
    ASSERT_TRUE(body.refusal.isEmpty());
    EXPECT_EQ(body.lines[0], u"<h1>A&amp;B &lt;건설&gt; 제목 ⓐ 그대로</h1>"_s);
    EXPECT_EQ(body.lines[5], u"3 철근 &lt;D10&gt; 합계금액 : 일금 원정  (￦) 1,490,000   ⓛ"_s);
    EXPECT_EQ(body.lines[201], u"<td>1</td><td>시멘트 40kg 포</td><td>10|5,000|50,000</td>"_s);
    EXPECT_EQ(body.lines[201 + 34], u"<td>2</td><td>모래 1㎥ ㎥</td><td>3|30,000|90,000</td>"_s);
    EXPECT_TRUE(body.lines[201 + 68].startsWith(u"<td>3</td><td>철근 &lt;D10&gt; D10"_s));
    EXPECT_EQ(body.lines[201 + 1], u"L203"_s);
    EXPECT_EQ(body.lines.last(), u"L240"_s);
}

TEST(EstMailTemplate, TotalInWords)
{
    EXPECT_EQ(korvo::estTotalText(korvo::Decimal(1234000)),
              u"합계금액 : 일금 일백이십삼만사천원정  (￦1,234,000)"_s);
}
