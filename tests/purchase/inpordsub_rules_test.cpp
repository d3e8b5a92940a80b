// The comparison of quotations without a window: slots, line matching, order lines.
#include "purchase/inpordsub_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::Decimal;

namespace {

// Takes UTF-16 text so that expected values such as 2.5 or 3086.25 are parsed as decimals and
// never pass through a double.
Decimal d(const char16_t *text)
{
    return Decimal::fromText(QStringView(text));
}

// Every answer gets the same date and number, so the tests tell suppliers apart by `mid` and
// `ccode` alone.
korvo::QuoteSupplier supplier(const QString &mid, const QString &ccode)
{
    return {mid, ccode, u"업체 "_s + ccode, u"20261212"_s, u"0001"_s, 0, 0, 0};
}

// The name is derived from `stcode`, while specification and unit are the same for every request
// line, so `macode` is what can link a line to a quotation.
korvo::RequestLine requestLine(int sno, const QString &stcode, const QString &macode,
                               const char16_t *qty)
{
    return {sno, stcode, u"000"_s, u"품목 "_s + stcode, u"규격"_s, u"개"_s, macode, d(qty)};
}

// The amount is always quantity times price. Without `ownCode` the last field stays empty too,
// which makes a line that is tied to no material of the requester.
korvo::QuoteLine quote(const QString &supplier, int sno, const QString &name, const QString &macode,
                       const char16_t *qty, const char16_t *upr, const QString &ownCode = {})
{
    const Decimal q = d(qty), u = d(upr);
    return {supplier,
            sno,
            name,
            u"규격"_s,
            u"개"_s,
            macode,
            q,
            u,
            q * u,
            ownCode,
            ownCode.isEmpty() ? QString() : u"001"_s};
}

}   // namespace

TEST(QuoteSlots, OneSlotPerSupplierByCustomerCodeAtMostFive)
{
    // S2 is the customer under two codes; seven codes, six suppliers.
    const QList<korvo::QuoteSupplier> answers{
        supplier(u"S7"_s, u"C700"_s), supplier(u"S2"_s, u"C250"_s), supplier(u"S1"_s, u"C100"_s),
        supplier(u"S2"_s, u"C200"_s), supplier(u"S5"_s, u"C500"_s), supplier(u"S4"_s, u"C400"_s),
        supplier(u"S6"_s, u"C600"_s)};
    const korvo::QuoteSlots slots = korvo::quoteSlots(answers);
    // Counts distinct suppliers, not codes or filled slots: seven answers hold S2 twice, which
    // leaves six, one more than the slots can show.
    EXPECT_EQ(slots.answered, 6);
    QStringList codes;
    for (const korvo::QuoteSupplier &s : slots.slots)
        codes << s.ccode;
    // Slots follow customer code, not the order of the answers. S2 appears once under C200, the
    // lower of its two codes, and C700 drops out as the sixth supplier.
    EXPECT_EQ(codes, (QStringList{u"C100"_s, u"C200"_s, u"C400"_s, u"C500"_s, u"C600"_s}));
    EXPECT_FALSE(korvo::tooManySuppliersText(6).isEmpty());
}

TEST(CompareRows, BaseLinkMatchesEachEstimateLineOnceAndNeverSums)
{
    const QList<korvo::QuoteSupplier> slots{supplier(u"A"_s, u"C1"_s), supplier(u"B"_s, u"C2"_s)};
    // Request lines 1 and 3 ask for the same base material; line 4 has none.
    const QList<korvo::RequestLine> request{requestLine(3, u"R3"_s, u"M1"_s, u"7"),
                                            requestLine(1, u"R1"_s, u"M1"_s, u"10"),
                                            requestLine(2, u"R2"_s, u"M2"_s, u"2.5"),
                                            requestLine(4, u"R4"_s, QString(), u"1")};
    const QList<korvo::QuoteLine> lines{quote(u"A"_s, 1, u"a1"_s, u"M1"_s, u"10", u"100"),
                                        quote(u"A"_s, 2, u"a2"_s, u"M2"_s, u"2.5", u"200"),
                                        quote(u"A"_s, 3, u"a3"_s, u"M1"_s, u"7", u"90"),
                                        quote(u"A"_s, 4, u"a4"_s, QString(), u"1", u"50"),
                                        quote(u"B"_s, 1, u"b1"_s, u"M2"_s, u"3", u"210"),
                                        quote(u"B"_s, 2, u"b2"_s, u"M9"_s, u"1", u"999")};
    const auto rows = korvo::compareRows(request, slots, lines, korvo::QuoteLink::Base);
    ASSERT_EQ(rows.size(), 3);

    struct Expect
    {
        int sno;
        const char16_t *qty0, *upr0, *upr1;   // nullptr: not quoted
    };
    const Expect expected[] = {{1, u"10", u"100", nullptr},
                               {2, u"2.5", u"200", u"210"},
                               {3, u"7", u"90", nullptr}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const korvo::CompareRow &row = rows[i];
        EXPECT_EQ(row.sno, Decimal(expected[i].sno));
        EXPECT_EQ(row.stcode, u"R"_s + QString::number(expected[i].sno));
        ASSERT_TRUE(row.slot[0].quoted);
        EXPECT_EQ(row.slot[0].qty, d(expected[i].qty0));   // the request's quantity
        EXPECT_EQ(row.slot[0].upr, d(expected[i].upr0));
        EXPECT_EQ(row.slot[1].quoted, expected[i].upr1 != nullptr);
        // B quotes only M2, so `upr1` holds text for row 2 alone; the other rows have no price to
        // parse.
        if (expected[i].upr1) {
            EXPECT_EQ(row.slot[1].upr, d(expected[i].upr1));
        }
        // Only two suppliers were passed in, so the slots after them must stay unquoted.
        for (int s = 2; s < korvo::kQuoteSlots; ++s)
            EXPECT_FALSE(row.slot[s].quoted);
    }
}

TEST(CompareRows, MemberLinkSharesLinesOfOneMaterialAcrossSlotsOnly)
{
    const QList<korvo::QuoteSupplier> slots{supplier(u"A"_s, u"C1"_s), supplier(u"B"_s, u"C2"_s)};
    const QList<korvo::QuoteLine> lines{
        quote(u"A"_s, 1, u"시멘트"_s, QString(), u"10", u"100", u"000000000001"_s),
        quote(u"A"_s, 2, u"자갈"_s, QString(), u"3", u"30"),
        quote(u"B"_s, 1, u"시멘트"_s, QString(), u"12", u"95", u"000000000001"_s),
        quote(u"B"_s, 2, u"자갈"_s, QString(), u"4", u"33"),
        // B quotes cement a second time: a line of its own, not added to the first.
        quote(u"B"_s, 3, u"시멘트"_s, QString(), u"1", u"80", u"000000000001"_s)};
    // With an empty request the rows come from the quotations themselves. Cement is paired by the
    // requester's code 000000000001; gravel has no such code but still shares a row, its name,
    // specification and unit being equal for A and B.
    const auto rows = korvo::compareRows({}, slots, lines, korvo::QuoteLink::Member);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].stcode, u"000000000001"_s);
    EXPECT_EQ(rows[0].slot[0].upr, Decimal(100));
    EXPECT_EQ(rows[0].slot[1].upr, Decimal(95));
    EXPECT_EQ(rows[0].slot[1].qty, Decimal(12));   // each slot its own quantity
    EXPECT_EQ(rows[1].stname, u"자갈"_s);
    EXPECT_TRUE(rows[1].stcode.isEmpty());   // no material of the requester
    EXPECT_EQ(rows[1].slot[1].upr, Decimal(33));
    EXPECT_EQ(rows[2].sno, Decimal(3));
    // B's second cement line cannot join row 0, where B's slot is already taken, and it must not
    // borrow A's price, so A's slot stays empty here.
    EXPECT_FALSE(rows[2].slot[0].quoted);
    EXPECT_EQ(rows[2].slot[1].upr, Decimal(80));
}

TEST(QuoteOrderLines, ChosenSlotsQuantityPriceAndAmountWithDecimals)
{
    // The closing empty braces leave every slot unquoted, so only the slots assigned below count
    // as quoted.
    korvo::CompareRow quoted{1, u"R1"_s, u"001"_s, u"a"_s, u""_s, u""_s, {}};
    quoted.slot[0] = {true, d(u"3"), d(u"100"), d(u"300")};
    quoted.slot[2] = {true, d(u"2.5"), d(u"1234.5"), d(u"3000")};   // amount as quoted: ignored
    korvo::CompareRow notQuoted{2, u"R2"_s, u"001"_s, u"b"_s, u""_s, u""_s, {}};
    notQuoted.slot[0] = {true, d(u"1"), d(u"10"), d(u"10")};
    korvo::CompareRow noMaterial{3, QString(), QString(), u"c"_s, u""_s, u""_s, {}};
    noMaterial.slot[2] = {true, d(u"1"), d(u"10"), d(u"10")};

    // The slot index is zero-based, so 2 is the third supplier. R2 is quoted only in slot 0 and
    // the third row has no `stcode`, so neither becomes an order line.
    const auto lines = korvo::quoteOrderLines({quoted, notQuoted, noMaterial}, 2);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].stcode, u"R1"_s);
    EXPECT_EQ(lines[0].qty, d(u"2.5"));
    EXPECT_EQ(lines[0].upr, d(u"1234.5"));
    // Worked out again as 2.5 × 1234.5 = 3086.25, with the fraction kept, instead of taking the
    // quoted 3000.
    EXPECT_EQ(lines[0].kumk, d(u"3086.25"));
    // Five suppliers fill indexes 0 to 4, so 5 lies past the last slot and must give an empty
    // list.
    EXPECT_TRUE(korvo::quoteOrderLines({quoted}, 5).isEmpty());
}
