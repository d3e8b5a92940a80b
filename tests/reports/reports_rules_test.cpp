// The pure rules of the prints: what a statement run prints, the slip print's head lines and
// query parameters, the amount line.
#include "app/core/slipkind.h"
#include "app/print/reportrun.h"
#include "reports/slipprint_kinds.h"
#include "reports/statement_request.h"
#include "reports/statementhead.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Feeds hand-made print requests to the functions that settle a statement's range and captions, a
// slip's head lines and query, and the amount and date texts, and compares the results with
// literal values. No database or window takes part and the tests share no state, so their order
// does not matter. The table tests vary a few base requests, and SCOPED_TRACE names the case that
// failed.
TEST(StatementRunRules, KeysOrderAndOptions)
{
    PrintRequest window;
    window.gsPrtCaller = u"1"_s;
    window.gsPrtDateNo = u"202612100003"_s;
    window.gsPrtScode = u"$$$$"_s;
    window.gsPrtCcode = u"C001"_s;
    window.gsPrtOption = u"1"_s;
    window.gsPrtSort = u"1"_s;
    window.gsPrtCopyKind = u"0"_s;
    window.gsPrtSiteName = u"서울현장"_s;

    // Carries leftovers on purpose: neither the sort nor the site name may reach the result, so
    // line order stays on and siteName stays empty.
    PrintRequest centre;
    centre.gsPrtCaller = u"0"_s;
    centre.gsPrtOption = u"0"_s;
    centre.gsPrtSort = u"1"_s;   // left by the last window: not used
    centre.gsPrtCopyKind = u"1"_s;
    centre.gsPrtSiteName = u"남은값"_s;
    const auto period = [](bool sites) {
        ReportCentreChoices c;
        c.fromDateNo = u"202612010001"_s;
        c.toDateNo = u"202612319999"_s;
        c.siteNameInRemark = sites;
        return c;
    };
    // Named constants, because the cases below keep pointers to them.
    const ReportCentreChoices choices = period(true);
    const ReportCentreChoices noSites = period(false);

    struct Case
    {
        const char *what;
        PrintRequest request;
        const ReportCentreChoices *centre;
        bool fromWindow;
        QString from, to, scode;
        bool buyerNames, byLine;
        QString copy, site;
        // True in one case only: a centre run whose choices ask for site names. A window run
        // brings its own name in site.
        bool siteFromStatement;
    } cases[] = {
        {"window", window, nullptr, true, u"202612100003"_s, u"202612100003"_s, u"$$$$"_s, true,
         false, u"(공급받는자용)"_s, u"서울현장"_s, false},
        {"centre", centre, &choices, false, u"202612010001"_s, u"202612319999"_s, QString(), false,
         true, u"(공급자용)"_s, QString(), true},
        {"centre without site names", centre, &noSites, false, u"202612010001"_s, u"202612319999"_s,
         QString(), false, true, u"(공급자용)"_s, QString(), false},
        {"centre missing", centre, nullptr, false, QString(), QString(), QString(), false, true,
         u"(공급자용)"_s, QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without a centre the run still comes back, with an empty range. A window run has the
        // same key at both ends, 202612100003, so it covers one statement.
        const StatementRun run = statementRun(c.request, c.centre);
        EXPECT_EQ(run.fromWindow, c.fromWindow);
        EXPECT_EQ(run.fromDateNo, c.from);
        EXPECT_EQ(run.toDateNo, c.to);
        EXPECT_EQ(run.scode, c.scode);
        EXPECT_EQ(run.buyerNames, c.buyerNames);
        EXPECT_EQ(run.byLineNumber, c.byLine);
        EXPECT_EQ(run.copyCaption, c.copy);
        EXPECT_EQ(run.siteName, c.site);
        EXPECT_EQ(run.siteFromStatement, c.siteFromStatement);
    }
}

TEST(SlipPrintRules, HeadLines)
{
    PrintRequest r;
    r.gsPrtSname = u"본사창고"_s;
    r.gsPrtCname = u"대한건설"_s;
    r.gsPrtSiteName = u"서울현장"_s;
    PrintRequest noCustomer = r;
    noCustomer.gsPrtCname.clear();
    PrintRequest estimate = r;
    estimate.gsPrtSname.clear();
    PrintRequest noSite = r;
    noSite.gsPrtSiteName.clear();
    struct Case
    {
        const char *what;
        PrintRequest request;
        int kind;
        QString warehouse, customer;
        // Expected when the customer line is empty, as for kind 17. Kind 7 gets the same request,
        // but the page's recipient fills that line.
        bool low;
    } cases[] = {
        {"statement", r, 12, u"창    고 : 본사창고"_s, u"거 래 처 : 대한건설/서울현장"_s, false},
        {"no site", noSite, 13, u"창    고 : 본사창고"_s, u"거 래 처 : 대한건설"_s, false},
        {"disposal", noCustomer, 17, u"창    고 : 본사창고"_s, QString(), true},
        {"estimate", estimate, 8, QString(), u"거 래 처 : 대한건설/서울현장"_s, false},
        {"request: the page's recipient", noCustomer, 7, u"창    고 : 본사창고"_s,
         u"거 래 처 : 한빛상사"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The recipient is passed in each case, yet shows for kind 7 alone, and there without the
        // request's site name; kind 17 keeps an empty customer line.
        const SlipPrintHeadLines lines = slipPrintHeadLines(c.request, c.kind, u"한빛상사"_s);
        EXPECT_EQ(lines.warehouse, c.warehouse);
        EXPECT_EQ(lines.customer, c.customer);
        EXPECT_EQ(lines.warehouseLow, c.low);
    }
}

// Every value of the request is a parameter; the SQL text names only columns.
TEST(SlipPrintRules, QueryTakesValuesAsParameters)
{
    PrintRequest r;
    // The quotes would show up in the SQL text if a value were pasted into it.
    r.gsPrtScode = u"W'1"_s;
    r.gsPrtDateNo = u"20261210'01"_s;
    r.gsPrtSort = u"0"_s;
    for (int code : {7, 8, 11, 12, 13, 14, 15, 17, 18}) {
        SCOPED_TRACE(code);
        // Both lookups return pointers that are dereferenced here, so the list must hold known
        // codes; 16 has no print kind and gives null.
        const SlipPrintQuery q = slipPrintQuery(*slipKind(code), *slipPrintKind(code), r, u"M1"_s);
        EXPECT_FALSE(q.sql.contains(u"W'1"_s));
        EXPECT_FALSE(q.sql.contains(u"'01"_s));
        EXPECT_EQ(q.params.first().toString(), u"M1"_s);
        // The date and number are split after the eighth character: 20261210'01 leaves '01 as the
        // number, the last parameter.
        EXPECT_EQ(q.params.last().toString(), u"'01"_s);
        EXPECT_EQ(q.params.size(), code == 8 ? 3 : 4);
    }
    EXPECT_EQ(slipPrintKind(16), nullptr);
}

TEST(StatementHeadRules, AmountLine)
{
    EXPECT_EQ(statementAmountLine(Decimal(12345)),
              u"합계금액 :  일금 일만이천삼백사십오원정  (￦12,345)"_s);
    // The flag changes the gap before the bracket: one space instead of two.
    EXPECT_EQ(statementAmountLine(Decimal(12345), true),
              u"합계금액 :  일금 일만이천삼백사십오원정 (￦12,345)"_s);
    // A fraction: words of the whole part, the figures exact.
    EXPECT_EQ(statementAmountLine(Decimal::fromText(u"1000.25")),
              u"합계금액 :  일금 일천원정  (￦1,000.25)"_s);
    EXPECT_EQ(statementDateText(u"20261210"_s), u"2026년 12월 10일"_s);
}

}   // namespace
}   // namespace korvo
