// The report centre's rules: option groups per report, the period boxes and their texts, the
// catalogue's flag strings, slip kinds and form codes, footer places, margins and names.
#include "reports/rptopt_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

RptKey key(const QString &code)
{
    return {code.left(1), code.mid(1, 2), code.mid(3, 2), code.mid(5, 1)};
}

// Which groups show, row by row of the catalogue and for the tax-invoice radio choices.
TEST(RptOptRules, OptionVisibilityByReport)
{
    struct Case
    {
        const char16_t *code;
        RptRadios radios;
        // nameCode taxgubn taxgubn1 sup sup1 gubn2 kumk0 item adj supGubn/excel
        const char *shown;
    };
    const Case cases[] = {
        {u"101000", {}, "1000000000"},
        {u"102010", {}, "1000000000"},
        {u"201000", {}, "0010010000"},   // statement A4: site in remark and copy kind
        {u"201010", {}, "0010000000"},   // the half page has no copy choice
        {u"202000", {}, "0000000000"},
        {u"204000", {}, "1000001000"},
        {u"204010", {}, "1000001001"},   // delivery lines: order and export
        {u"206001", {}, "1000001000"},
        {u"207030", {}, "1000000000"},
        {u"301000", {}, "0000000000"},
        {u"304011", {}, "1000001000"},
        {u"309000", {}, "1000001000"},
        {u"310000", {}, "1000000000"},
        {u"401001", {}, "1000001100"},
        {u"402000", {}, "1000001100"},
        {u"501000", {0, 0, 0}, "0111110000"},
        {u"501000", {0, 1, 0}, "0111100000"},   // "A4 1/2": no copy choice
        {u"501000", {0, 0, 1}, "0110100000"},   // statements off: layout and copy hidden
        {u"501000", {1, 0, 0}, "0100000000"},   // purchase invoices
        {u"502000", {}, "1100000000"},
        {u"503000", {}, "1100001000"},
        {u"504001", {}, "0000000010"},
        {u"505000", {}, "0000000000"},
    };
    for (const Case &c : cases) {
        const QString code = QString::fromUtf16(c.code);
        const RptVisibility v = rptOptionVisibility(key(code), c.radios);
        const QString got = QString::fromLatin1("%1%2%3%4%5%6%7%8%9%10")
                                .arg(int(v.nameCode))
                                .arg(int(v.taxgubn))
                                .arg(int(v.taxgubn1))
                                .arg(int(v.sup))
                                .arg(int(v.sup1))
                                .arg(int(v.gubn2))
                                .arg(int(v.kumk0))
                                .arg(int(v.item))
                                .arg(int(v.adj))
                                .arg(int(v.supGubn));
        EXPECT_EQ(got, QString::fromLatin1(c.shown))
            << qPrintable(code) << " radios " << c.radios.taxgubn << c.radios.sup << c.radios.sup1;
        EXPECT_EQ(v.excel, v.supGubn) << qPrintable(code);
    }
}

TEST(RptOptRules, CheckPeriodCutsDaysAndRaisesTheToPart)
{
    struct Case
    {
        std::array<int, 8> in;
        std::array<bool, 8> shown;
        std::array<int, 8> out;
    };
    const std::array<bool, 8> all{{true, true, true, true, true, true, true, true}};
    std::array<bool, 8> noDays = all;
    noDays[RptPeriod::FromD] = noDays[RptPeriod::ToD] = false;
    const Case cases[] = {
        {{2024, 2, 31, 1, 2024, 2, 31, 9999}, all, {2024, 2, 29, 1, 2024, 2, 29, 9999}},
        {{2023, 2, 31, 1, 2023, 4, 31, 9999}, all, {2023, 2, 28, 1, 2023, 4, 30, 9999}},
        {{2024, 1, 31, 1, 2024, 1, 31, 9999}, all, {2024, 1, 31, 1, 2024, 1, 31, 9999}},
        {{2024, 5, 1, 1, 2023, 8, 1, 9999}, all, {2024, 5, 1, 1, 2024, 8, 1, 9999}},
        {{2024, 5, 1, 1, 2024, 1, 1, 9999}, all, {2024, 5, 1, 1, 2024, 5, 1, 9999}},
        {{2024, 5, 1, 1, 2025, 1, 1, 9999}, all, {2024, 5, 1, 1, 2025, 1, 1, 9999}},
        // days and numbers are not compared between the ends
        {{2024, 5, 20, 50, 2024, 5, 3, 7}, all, {2024, 5, 20, 50, 2024, 5, 3, 7}},
        // a hidden day is not cut
        {{2023, 2, 31, 1, 2023, 2, 31, 9999}, noDays, {2023, 2, 31, 1, 2023, 2, 31, 9999}},
    };
    for (const Case &c : cases) {
        RptPeriod p;
        p.value = c.in;
        p.shown = c.shown;
        pCheckPeriod(p);
        EXPECT_EQ(p.value, c.out) << c.in[0] << "-" << c.in[1] << "-" << c.in[2];
    }
}

TEST(RptOptRules, PeriodTextsFollowTheShownBoxes)
{
    RptPeriod p = rptStartPeriod(u"20240215"_s);
    EXPECT_EQ(p.value, (std::array<int, 8>{2024, 2, 15, 1, 2024, 2, 29, 9999}));
    RptPeriodText t = pGetPeriod(p);
    EXPECT_EQ(t.fromKey(), u"202402150001"_s);
    EXPECT_EQ(t.toKey(), u"202402299999"_s);

    // Hidden days give empty parts; the numbers stay, shown or not.
    p.shown = *rptPeriodFlags(u"11011101"_s);
    t = pGetPeriod(p);
    EXPECT_EQ(t.fromDD, QString());
    EXPECT_EQ(t.toDD, QString());
    EXPECT_EQ(t.fromNo, u"0001"_s);
    EXPECT_EQ(t.toNo, u"9999"_s);
    EXPECT_EQ(t.fromKey(), u"2024020001"_s);
    EXPECT_EQ(t.fromMM, u"02"_s);

    EXPECT_EQ(fSpinText(true, 7, 4), u"0007"_s);
    EXPECT_EQ(fSpinText(false, 7, 4), QString());

    p = rptStartPeriod(u"20240215"_s);
    p.value[RptPeriod::FromNo] = 3;
    p.value[RptPeriod::ToD] = 15;
    p.value[RptPeriod::ToNo] = 2;
    EXPECT_TRUE(rptPeriodReversed(pGetPeriod(p)));
    p.value[RptPeriod::ToNo] = 3;
    EXPECT_FALSE(rptPeriodReversed(pGetPeriod(p)));
}

TEST(RptOptRules, FlagStrings)
{
    EXPECT_FALSE(rptPeriodFlags(QString()).has_value());
    EXPECT_EQ(*rptPeriodFlags(u"10000000"_s),
              (std::array<bool, 8>{true, false, false, false, false, false, false, false}));
    EXPECT_EQ(*rptPeriodFlags(u"1111"_s),   // a short text hides the rest
              (std::array<bool, 8>{true, true, true, true, false, false, false, false}));
    EXPECT_EQ(rptFilterFlags(u"1001"_s), (std::array<bool, 4>{true, false, false, true}));
    EXPECT_EQ(rptFilterFlags(QString()), (std::array<bool, 4>{}));
    EXPECT_EQ(rptFilterFlags(u"1X01"_s), (std::array<bool, 4>{true, false, false, true}));
}

TEST(RptOptRules, SlipKindsFormCodesAndCopyKind)
{
    const std::pair<const char16_t *, const char16_t *> kinds[] = {
        {u"207000", u"12"}, {u"207010", u"8"},  {u"207020", u"15"}, {u"207030", u"18"},
        {u"207040", u"17"}, {u"310000", u"11"}, {u"310010", u"13"}, {u"310020", u"7"},
        {u"310030", u"14"}, {u"201000", u""},   {u"301000", u""},   {u"204010", u""},
    };
    for (const auto &[code, kind] : kinds)
        EXPECT_EQ(rptSlipKind(key(QString::fromUtf16(code))), QString::fromUtf16(kind))
            << qPrintable(QString::fromUtf16(code));

    struct Case
    {
        const char16_t *code;
        RptRadios radios;
        const char16_t *form;
    };
    const Case forms[] = {
        {u"501000", {0, 0, 0}, u"Q501000"}, {u"501000", {0, 1, 0}, u"Q501002"},   // "A4 1/2"
        {u"501000", {0, 0, 1}, u"Q501002"},                                       // statements off
        {u"501000", {1, 1, 0}, u"Q501000"},   // purchase invoices keep the row's form
        {u"502000", {0, 1, 0}, u"Q502000"}, {u"201000", {0, 1, 1}, u"Q201000"},
    };
    for (const Case &c : forms) {
        const RptKey k = key(QString::fromUtf16(c.code));
        EXPECT_EQ(rptFormCode(k, u"Q"_s + k.code(), rptOptionVisibility(k, c.radios), c.radios),
                  QString::fromUtf16(c.form))
            << qPrintable(k.code()) << c.radios.taxgubn << c.radios.sup << c.radios.sup1;
    }

    const RptVisibility statement = rptOptionVisibility(key(u"201000"_s), {});
    EXPECT_EQ(rptCopyKind(statement, 0), u"0"_s);
    EXPECT_EQ(rptCopyKind(statement, 1), u"1"_s);
    EXPECT_EQ(rptCopyKind(rptOptionVisibility(key(u"201010"_s), {}), 0), u"1"_s);
}

TEST(RptOptRules, FooterPlacesNeverShowOneItemTwice)
{
    // The stored columns, shown; unknown or empty values fall back to the default place.
    EXPECT_EQ(rptFooterFromColumns(u"0"_s, u"1"_s, u"2"_s), (RptFooterItems{0, 1, 2}));
    EXPECT_EQ(rptFooterFromColumns(u"1"_s, u"2"_s, u"0"_s), (RptFooterItems{2, 0, 1}));
    EXPECT_EQ(rptFooterFromColumns(QString(), u"9"_s, u"2"_s), (RptFooterItems{0, 1, 2}));
    // Two items stored at one place: the later wins it, the other keeps a place of its own.
    const RptFooterItems clash = rptFooterFromColumns(u"0"_s, u"0"_s, u"2"_s);
    EXPECT_EQ(clash[0], 1);
    EXPECT_EQ(clash[1] + clash[2], 0 + 2);

    // "용지" chosen on the left: the left's "ISO" moves to where "용지" was.
    RptFooterItems items = rptFooterChoose({0, 1, 2}, 0, 2);
    EXPECT_EQ(items, (RptFooterItems{2, 1, 0}));
    EXPECT_EQ(rptFooterColumn(items, 2), u"0"_s);   // ropospsize
    EXPECT_EQ(rptFooterColumn(items, 0), u"2"_s);   // roposiso
    EXPECT_EQ(rptFooterColumn(items, 1), u"1"_s);   // roposename
    EXPECT_EQ(rptFooterChoose(items, 1, 1), items);
}

TEST(RptOptRules, MarginsPagesNamesAndPatterns)
{
    EXPECT_EQ(rptClampMargin(-1000), 0);
    EXPECT_EQ(rptClampMargin(15), 15);
    EXPECT_EQ(rptClampMargin(1000), 50);
    EXPECT_EQ(rptToPage(5, 3), 5);
    EXPECT_EQ(rptToPage(2, 9), 9);

    RptPeriodText t{u"2026"_s, u"12"_s, u"01"_s, u"0001"_s, u"2026"_s, u"12"_s, u"31"_s, u"9999"_s};
    EXPECT_EQ(rptExportName(u"거래처별 납품현황"_s, t),
              u"거래처별 납품현황2026.12.01(0001)-2026.12.31(9999)"_s);

    EXPECT_EQ(rptLikeContains(u"철"_s), u"%철%"_s);
    EXPECT_EQ(rptLikeContains(u"50%_a\\b"_s), u"%50\\%\\_a\\\\b%"_s);
    EXPECT_EQ(rptLikeContains(QString()), u"%%"_s);
}

}   // namespace
}   // namespace korvo
