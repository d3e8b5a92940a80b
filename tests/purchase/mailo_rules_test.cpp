// Filling the purchase order's HTML template: the page, the line block, the sizes of template that
// cannot be used, prices left out, escaping.
#include "purchase/mailo_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::OrdMailLine;
using korvo::OrdMailValues;

namespace {

// A template of n lines: line k is "L<k>"; line 1 names the page's placeholders, line 2 the line
// placeholders outside the block, the block's first and last lines the line placeholders.
QStringList templateOf(int n)
{
    QStringList lines;
    for (int k = 1; k <= n; ++k)
        lines << u"L%1"_s.arg(k);
    if (n >= 2) {
        lines[0] = u"ⓐ|ⓑ|ⓒ|ⓓ|ⓔ|ⓕ|ⓖ|ⓗ|ⓘ|ⓙ|ⓚ|㉠|㉡|ⓣ|ⓥ|ⓧ|ⓨ|①|②|③|④|⑤|⑥|⑦|⑧|⑨|⑩|⑪|⑫|㉢"_s;
        lines[1] = u"ⓜ|ⓝ|ⓞ|ⓟ|ⓠ|ⓡ|ⓢ"_s;
    }
    if (n >= 163)
        lines[162] = u"<tr>ⓜ|ⓝ|ⓞ|ⓟ|ⓠ|ⓡ|ⓢ"_s;
    if (n >= 193)
        lines[192] = u"</tr>"_s;
    return lines;
}

OrdMailValues values()
{
    OrdMailValues v;
    v.warehouse = u"본사창고     [$$$$]"_s;
    v.date = u"2026.12.5"_s;
    v.number = u"0001"_s;
    v.manager = u"김담당"_s;
    v.total = u"3,300"_s;
    v.supplier = u"대한건설"_s;
    v.dueDate = u"20261220"_s;
    v.payment = u"현금"_s;
    v.delivery = u"현장도착"_s;
    v.supply = u"3,000"_s;
    v.vat = u"300"_s;
    v.remarks = u"급함 & 주의"_s;
    v.ownAddress = u"서울시 중구 1"_s;
    v.ownName = u"시험건자재"_s;
    v.ownOwner = u"홍대표"_s;
    v.ownNumber = u"111-11-11111"_s;
    v.ownPhone = u"02-123-4567"_s;
    v.ownFax = u"02-765-4321"_s;
    v.supplierAddress = u"부산시 동구 2"_s;
    v.supplierName = u"대한건설"_s;
    v.supplierOwner = u"김사장"_s;
    v.supplierNumber = u"222-22-22222"_s;
    v.supplierPhone = u"051) 111-2222"_s;
    v.supplierFax = u"051) 111-3333"_s;
    v.contact = u"박과장"_s;
    v.today = u"2026-12-13"_s;
    v.currentLine = {u"모래"_s, u"25kg"_s, u"포"_s,       u"3"_s,
                     u"1500"_s, u"4500"_s, u"20261220"_s, u"비고"_s};
    return v;
}

const QList<OrdMailLine> kLines = {
    {u"철근 <D10>"_s, u"8m"_s, u"본"_s, u"2.5"_s, u"1234.5"_s, u"3086.25"_s, u""_s, u"A&B"_s},
    {u"시멘트"_s, u"40kg"_s, u"포"_s, u"10"_s, u"6000"_s, u"60000"_s, u"20261224"_s, u""_s},
};

TEST(OrdMailTemplate, PageAndBlockWithEveryValue)
{
    const auto body = korvo::fillOrderTemplate(templateOf(200), values(), kLines);
    ASSERT_TRUE(body.refusal.isEmpty());
    ASSERT_EQ(body.lines.size(), 162 + 2 * 31 + 7);
    EXPECT_EQ(
        body.lines[0],
        u"본사창고     [$$$$]|2026.12.5|0001|김담당|3,300||대한건설|2026.12.20|현금|현장도착||"
        "3,000|300|급함 &amp; 주의||서울시 중구 1|시험건자재|홍대표|111-11-11111|02-123-4567|"
        "02-765-4321|김담당|부산시 동구 2|대한건설|김사장|222-22-22222|051) 111-2222|"
        "051) 111-3333|박과장|2026-12-13"_s);
    // Outside the block the line placeholders take the current line.
    EXPECT_EQ(body.lines[1], u"모래 / 25kg|포|3|1,500|4,500|2026.12.20|비고"_s);
    // The block once per line, in the lines' order; names keep their angle brackets visible; a
    // line without a due date leaves it empty. Prices and amounts show in whole won, as printed.
    EXPECT_EQ(body.lines[162], u"<tr>철근 <&nbsp;D10&nbsp;> / 8m|본|2.5|1,235|3,086||A&amp;B"_s);
    EXPECT_EQ(body.lines[192], u"</tr>"_s);
    EXPECT_EQ(body.lines[193], u"<tr>시멘트 / 40kg|포|10|6,000|60,000|2026.12.24|"_s);
    EXPECT_EQ(body.lines.last(), u"L200"_s);
}

TEST(OrdMailTemplate, WithoutPricesEveryAmountStaysEmpty)
{
    OrdMailValues v = values();
    v.withoutPrices = true;
    v.dueDate.clear();
    const auto body = korvo::fillOrderTemplate(templateOf(193), v, kLines);
    ASSERT_EQ(body.lines.size(), 162 + 2 * 31);
    EXPECT_TRUE(body.lines[0].startsWith(u"본사창고     [$$$$]|2026.12.5|0001|김담당||"_s));
    EXPECT_TRUE(body.lines[0].contains(u"|대한건설||현금|현장도착||||급함"_s))
        << qPrintable(body.lines[0]);
    EXPECT_EQ(body.lines[1], u"모래 / 25kg|포|3|||2026.12.20|비고"_s);
    EXPECT_EQ(body.lines[162], u"<tr>철근 <&nbsp;D10&nbsp;> / 8m|본|2.5||||A&amp;B"_s);
}

TEST(OrdMailTemplate, TemplateSizes)
{
    struct Case
    {
        int size;
        int lines;
        bool refused;
    };
    const Case cases[] = {
        {150, 150, false},   // no block: the order's lines are not listed
        {162, 162, false},
        {163, 0, true},   // ends on the block's first line
        {192, 0, true},
        {193, 162 + 2 * 31, false},
        {230, 162 + 2 * 31 + 37, false},
    };
    for (const Case &c : cases) {
        const auto body = korvo::fillOrderTemplate(templateOf(c.size), values(), kLines);
        EXPECT_EQ(body.lines.size(), c.lines) << c.size;
        EXPECT_EQ(!body.refusal.isEmpty(), c.refused) << c.size;
        if (c.refused) {
            EXPECT_TRUE(body.refusal.startsWith(u"발주서 기초화일의 형식이 올바르지 않습니다."_s));
        }
    }
    // An order without lines drops the block.
    EXPECT_EQ(korvo::fillOrderTemplate(templateOf(200), values(), {}).lines.size(), 162 + 7);
}

}   // namespace
