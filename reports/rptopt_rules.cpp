/*
 * Holds the decisions of the report output centre as functions over plain values, without database
 * or widgets. rptOptionVisibility turns the report key and the radio buttons into the set of
 * visible filters, which rptFormCode and rptCopyKind then read. A period is started by
 * rptStartPeriod, corrected in place by pCheckPeriod and turned into padded text by pGetPeriod,
 * and that text is what rptPeriodReversed and rptExportName work on. The footer functions convert
 * between a place for each item, as stored, and an item for each place, as shown.
 */
#include "reports/rptopt_rules.h"

#include "app/core/commproc.h"

#include <QDate>
#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The group must have exactly two characters: "04" lies in 4 to 7, while "4" is refused although
// its number fits.
bool rptGroupIn(const QString &g, int from, int to)
{
    bool ok = false;
    const int n = g.toInt(&ok);
    return ok && g.size() == 2 && n >= from && n <= to;
}

}   // namespace

RptVisibility rptOptionVisibility(const RptKey &key, const RptRadios &radios)
{
    const QString &c = key.c;
    const QString &g = key.g;
    RptVisibility v;
    v.nameCode = c == u"1" || (c == u"2" && rptGroupIn(g, 4, 7))
                 || (c == u"3" && rptGroupIn(g, 4, 10)) || (c == u"4" && rptGroupIn(g, 1, 2))
                 || (c == u"5" && rptGroupIn(g, 2, 3));
    v.taxgubn = c == u"5" && rptGroupIn(g, 1, 3);
    // The flags below hang on one another. For key 5/01 with all radios at 0, taxgubn, taxgubn1,
    // sup1, sup and gubn2 are shown; sup1 at 1 hides sup and gubn2, and sup at 1 hides gubn2
    // alone.
    const bool salesInvoices = v.taxgubn && radios.taxgubn == 0 && c == u"5" && g == u"01";
    v.taxgubn1 = salesInvoices || (c == u"2" && g == u"01");
    v.sup1 = salesInvoices;
    v.sup = salesInvoices && radios.sup1 == 0;
    v.gubn2 = salesInvoices ? v.sup && radios.sup == 0 : c == u"2" && g == u"01" && key.s == u"00";
    v.kumk0 = (c == u"2" && rptGroupIn(g, 4, 6)) || (c == u"3" && rptGroupIn(g, 4, 9))
              || (c == u"4" && rptGroupIn(g, 1, 2)) || (c == u"5" && g == u"03");
    v.item = c == u"4" && rptGroupIn(g, 1, 2);
    v.adj = c == u"5" && g == u"04";
    v.supGubn = v.excel = c == u"2" && g == u"04" && key.s == u"01";
    return v;
}

// From the server day to the end of its month, with numbers 1 to 9999: "20240215" gives 2024-02-15
// to 2024-02-29. Characters after the eighth are ignored, and a date that cannot be read falls
// back to the local clock.
RptPeriod rptStartPeriod(const QString &serverDate)
{
    QDate d = QDate::fromString(serverDate.left(8), u"yyyyMMdd"_s);
    if (!d.isValid())
        d = QDate::currentDate();
    RptPeriod p;
    p.value = {
        d.year(), d.month(), d.day(), 1, d.year(), d.month(), fDaysInMonth(d.year(), d.month()),
        9999};
    return p;
}

void pCheckPeriod(RptPeriod &p)
{
    using B = RptPeriod::Box;
    auto cutDay = [&p](B day, B year, B month) {
        if (!p.shown[day])
            return;
        // The month is brought into 1 to 12 before its length is asked for. Day 31 in February
        // 2024 becomes 29.
        const int last = fDaysInMonth(p.value[year], std::clamp(p.value[month], 1, 12));
        if (p.value[day] > last)
            p.value[day] = last;
    };
    cutDay(B::FromD, B::FromY, B::FromM);
    cutDay(B::ToD, B::ToY, B::ToM);
    if (p.shown[B::ToY] && p.value[B::ToY] < p.value[B::FromY])
        p.value[B::ToY] = p.value[B::FromY];
    // Months are compared when the end year is not later: 2024-05 to 2024-03 ends in 05, while
    // 2024-11 to 2025-02 stays. Days are not raised, so a start on the 20th and an end on the 10th
    // of one month is left for rptPeriodReversed.
    if (p.shown[B::ToM] && p.value[B::ToY] <= p.value[B::FromY]
        && p.value[B::ToM] < p.value[B::FromM])
        p.value[B::ToM] = p.value[B::FromM];
}

// A hidden box gives an empty text, not zeros; a shown 7 with width 4 gives "0007".
QString fSpinText(bool shown, int value, int width)
{
    return shown ? fLPad(QString::number(value), width, u"0"_s) : QString();
}

RptPeriodText pGetPeriod(const RptPeriod &p)
{
    using B = RptPeriod::Box;
    RptPeriodText t;
    t.fromYYYY = fSpinText(p.shown[B::FromY], p.value[B::FromY], 4);
    t.fromMM = fSpinText(p.shown[B::FromM], p.value[B::FromM], 2);
    t.fromDD = fSpinText(p.shown[B::FromD], p.value[B::FromD], 2);
    // The numbers are written whether or not their boxes are shown, so the limits 1 and 9999 still
    // apply to a hidden pair.
    t.fromNo = fSpinText(true, p.value[B::FromNo], 4);
    t.toYYYY = fSpinText(p.shown[B::ToY], p.value[B::ToY], 4);
    t.toMM = fSpinText(p.shown[B::ToM], p.value[B::ToM], 2);
    t.toDD = fSpinText(p.shown[B::ToD], p.value[B::ToD], 2);
    t.toNo = fSpinText(true, p.value[B::ToNo], 4);
    return t;
}

// Text order agrees with date order because the parts are padded to fixed widths. Equal ends are
// not reversed.
bool rptPeriodReversed(const RptPeriodText &t)
{
    return t.fromKey() > t.toKey();
}

// An empty text answers "no flags given", which differs from eight hidden boxes. A short text
// hides the rest: "110" shows the first two.
std::optional<std::array<bool, 8>> rptPeriodFlags(const QString &flags)
{
    if (flags.isEmpty())
        return std::nullopt;
    std::array<bool, 8> shown{};
    for (int i = 0; i < 8; ++i)
        shown[i] = i < flags.size() && flags[i] == u'1';
    return shown;
}

// Unlike rptPeriodFlags, an empty text here simply means four times false.
std::array<bool, 4> rptFilterFlags(const QString &flags)
{
    std::array<bool, 4> shown{};
    for (int i = 0; i < 4; ++i)
        shown[i] = i < flags.size() && flags[i] == u'1';
    return shown;
}

// Joins the first three levels and looks them up: 2, 07 and 00 give "20700" and so kind "12". A
// key outside the table gives an empty text, for which rptRights has its own fallback.
QString rptSlipKind(const RptKey &key)
{
    struct Kind
    {
        const char16_t *cgs;
        const char16_t *kind;
    };
    static const Kind kinds[] = {
        {u"20700", u"12"}, {u"20701", u"8"},  {u"20702", u"15"},
        {u"20703", u"18"}, {u"20704", u"17"}, {u"31000", u"11"},
        {u"31001", u"13"}, {u"31002", u"7"},  {u"31003", u"14"},
    };
    const QString cgs = key.c + key.g + key.s;
    for (const Kind &k : kinds)
        if (cgs == QStringView(k.cgs))
            return QString::fromUtf16(k.kind);
    return {};
}

QList<RptRight> rptRights(const RptKey &key, bool purchaseSide, bool linkedStatements)
{
    static const RptRight customer{u"mitmCustomer"_s, u"거래처관리"_s},
        material{u"mitmUpr"_s, u"취급자재관리"_s}, item{u"mitmItem"_s, u"자재구분코드"_s},
        statement{u"mitmSup"_s, u"거래명세서"_s}, estimate{u"mitmEstimate"_s, u"견적서"_s},
        returnIn{u"mitmHin"_s, u"반품입고"_s}, damage{u"mitmLos"_s, u"파손/폐기"_s},
        order{u"mitmOrder"_s, u"발주서"_s}, request{u"mitmFav"_s, u"견적의뢰서"_s},
        receipt{u"mitmWar"_s, u"입고"_s}, returnOut{u"mitmGiv"_s, u"반품출고"_s},
        stock{u"mitmItemIO"_s, u"자재수불현황"_s},
        salesTax{u"mitmTaxM"_s, u"매출 세금계산서관리"_s},
        purchaseTax{u"mitmTaxMI"_s, u"매입 세금계산서관리"_s},
        receivables{u"mitmTaxT"_s, u"미수금조회 및 수금관리"_s},
        payables{u"mitmTaxTI"_s, u"미지급조회 및 지급관리"_s};
    const QString cg = key.c + key.g;
    if (key.c == u"1")
        return {cg == u"101" ? customer : cg == u"102" ? material : item};
    // Must stay ahead of the general branches for categories 2 and 3, which would give 207 the
    // statement right and 310 the receipt right whatever the slip. An unknown slip falls back to
    // statement or order by its category.
    if (cg == u"207" || cg == u"310") {
        const QString kind = rptSlipKind(key);
        static const QHash<QString, RptRight> byKind{{u"12"_s, statement}, {u"8"_s, estimate},
                                                     {u"15"_s, returnIn},  {u"18"_s, damage},
                                                     {u"17"_s, damage},    {u"11"_s, order},
                                                     {u"13"_s, receipt},   {u"7"_s, request},
                                                     {u"14"_s, returnOut}};
        return {byKind.value(kind, key.c == u"2" ? statement : order)};
    }
    if (key.c == u"2")
        return {cg == u"202" || cg == u"203" ? estimate : statement};
    if (key.c == u"3") {
        if (cg == u"302")
            return {request};
        // Groups from 07 on are receipts, the earlier ones orders; 302 has been answered above.
        return {key.g.toInt() >= 7 ? receipt : order};
    }
    if (key.c == u"4")
        return {stock};
    if (key.c == u"5") {
        // Tested before purchaseSide, because in these two groups the last key level decides
        // between payables and receivables.
        if (key.g == u"04" || key.g == u"05")
            return {key.t == u"0" ? payables : receivables};
        if (purchaseSide)
            return {purchaseTax};
        if (linkedStatements && key.g == u"01")
            return {salesTax, statement};
        return {salesTax};
    }
    return {};
}

QString rptFormCode(const RptKey &key, const QString &risource, const RptVisibility &shown,
                    const RptRadios &radios)
{
    // The visibility and the radios must come from the same state. For 5/01 with taxgubn at 0, the
    // other form is taken when sup is hidden or stands at 1; otherwise the catalogue's own form is
    // kept.
    const bool salesInvoices =
        shown.sup1 && shown.taxgubn && radios.taxgubn == 0 && key.c == u"5" && key.g == u"01";
    if (salesInvoices && (!shown.sup || radios.sup == 1))
        return u"Q501002"_s;
    return risource;
}

// A hidden choice counts as "1", whatever its radio still holds.
QString rptCopyKind(const RptVisibility &shown, int gubn2)
{
    return shown.gubn2 && gubn2 == 0 ? u"0"_s : u"1"_s;
}

// Starts from the default order and applies each column as a swap, so an empty, invalid or
// repeated place still leaves each item in exactly one place. Columns "0", "0" and "" give {1, 0,
// 2}: the later item wins the place and the earlier one moves.
RptFooterItems rptFooterFromColumns(const QString &posIso, const QString &posName,
                                    const QString &posPaper)
{
    RptFooterItems items{0, 1, 2};
    const QString columns[3] = {posIso.trimmed(), posName.trimmed(), posPaper.trimmed()};
    for (int item = 0; item < 3; ++item) {
        bool ok = false;
        const int place = columns[item].toInt(&ok);
        if (ok && columns[item].size() == 1 && place >= 0 && place <= 2)
            items = rptFooterChoose(items, place, item);
    }
    return items;
}

RptFooterItems rptFooterChoose(RptFooterItems items, int place, int item)
{
    if (place < 0 || place > 2 || item < 0 || item > 2)
        return items;
    // Kept before it is overwritten, as the place that loses the item receives it. Choosing item 2
    // for place 0 in {0, 1, 2} first gives {0, 1, 0} and then {2, 1, 0}.
    const int given = items[place];
    for (int &shown : items)
        if (shown == item)
            shown = given;
    items[place] = item;
    return items;
}

// The inverse of the arrangement: in {2, 1, 0} item 0 stands at place "2". An item found nowhere
// answers its default place.
QString rptFooterColumn(const RptFooterItems &items, int item)
{
    for (int place = 0; place < 3; ++place)
        if (items[place] == item)
            return QString::number(place);
    return QString::number(item);
}

int rptClampMargin(int mm)
{
    return std::clamp(mm, 0, 50);
}

int rptToPage(int fromPage, int toPage)
{
    return std::max(fromPage, toPage);
}

// A title followed by "2024.05.01(0001)-2024.05.31(9999)". The dots and brackets stay even where a
// hidden part is empty.
QString rptExportName(const QString &title, const RptPeriodText &p)
{
    return title + p.fromYYYY + u"."_s + p.fromMM + u"."_s + p.fromDD + u"("_s + p.fromNo + u")-"_s
           + p.toYYYY + u"."_s + p.toMM + u"."_s + p.toDD + u"("_s + p.toNo + u")"_s;
}

// Makes the typed text match literally: "50%" becomes "%50\%%". Going character by character keeps
// the added backslashes from being escaped again.
QString rptLikeContains(const QString &text)
{
    QString escaped;
    for (const QChar ch : text) {
        if (ch == u'%' || ch == u'_' || ch == u'\\')
            escaped += u'\\';
        escaped += ch;
    }
    return u"%"_s + escaped + u"%"_s;
}

}   // namespace korvo
