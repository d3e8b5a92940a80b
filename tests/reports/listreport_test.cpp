// The list reports of the report centre run through the report runner against the company
// fixture: statements on both sides of the period start (2026.12.01), two customers, two
// warehouses, and a statement of an earlier year.
#include "app/host/formregistry.h"
#include "app/print/reportrun.h"
#include "platform/ui/msgbox.h"
#include "reports/forms.h"
#include "reports/listreport.h"
#include "platform/report/numbervalue.h"
#include "reports/listreport_master.h"
#include "reports/listreport_sales.h"
#include "platform/report/reportlayout.h"
#include "tests/reports/print_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <ostream>
#include "tests/support/qstringprint.h"

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class ListCentre final : public QObject, public ReportCentre, public ReportCentreInput
{
public:
    ReportCentreChoices choices;
    ReportCentreSettings settings;
    ReportCentreSettings reportCentreSettings() const override { return settings; }
    ReportCentreChoices reportCentreChoices() const override { return choices; }
};

struct ListLine
{
    QString material;
    QString qty;
    QString upr;
    QString kumk;
};

class ListReports : public test::PrintTest
{
protected:
    void SetUp() override
    {
        test::PrintTest::SetUp();
        FormRegistry forms;
        registerReportForms(forms);
        ASSERT_TRUE(company.db.exec(
            u"insert into tm_customer (tm_mid, tm_uid, ccode, tm_chk) values ($1, 'U1', 'C001', "
            "'0'), ($1, 'U1', 'C002', '0')"_s,
            {company.mid}))
            << qPrintable(company.db.error());
        ASSERT_TRUE(company.db.exec(
            u"insert into tm_site (tm_mid, tm_uid, scode, tm_chk) values ($1, 'U1', '$$$$', "
            "'0'), ($1, 'U1', 'W2', '0')"_s,
            {company.mid}))
            << qPrintable(company.db.error());
        ListCentre &c = centre;
        c.choices.fromYYYY = u"2026"_s;
        c.choices.fromMM = u"12"_s;
        c.choices.fromDD = u"01"_s;
        c.choices.fromNo = u"0001"_s;
        c.choices.toYYYY = u"2026"_s;
        c.choices.toMM = u"12"_s;
        c.choices.toDD = u"31"_s;
        c.choices.toNo = u"9999"_s;
        c.choices.fromDateNo = u"202612010001"_s;
        c.choices.toDateNo = u"202612319999"_s;
        c.settings.printDate = u"20261213"_s;
    }

    void statement(const QString &scode, const QString &date, const QString &no,
                   const QString &ccode, const QList<ListLine> &lines)
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into supmast (site_member_mid, site_scode, smdate, smno, smccode, smsucode,"
            " smscode) values ($1, $2, $3, $4, $5::text, '##########', 'S' || $5::text)"_s,
            {company.mid, scode, date, no, ccode}))
            << qPrintable(company.db.error());
        for (int n = 0; n < lines.size(); ++n) {
            const ListLine &l = lines[n];
            QList<std::optional<QString>> values{
                company.mid, scode, date, no, QString::number(n + 1), l.material};
            values << (l.qty.isEmpty() ? std::nullopt : std::optional<QString>(l.qty))
                   << (l.upr.isEmpty() ? std::nullopt : std::optional<QString>(l.upr))
                   << (l.kumk.isEmpty() ? std::nullopt : std::optional<QString>(l.kumk));
            ASSERT_TRUE(company.db.exec(
                u"insert into supdetail (supmast_site_member_mid, supmast_site_scode,"
                " supmast_smdate, supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty,"
                " sdupr, sdkumk, sdremark) values ($1, $2, $3, $4, $5::numeric, $5::numeric, $6,"
                " '000', $7::numeric, $8::numeric, $9::numeric, '줄' || $5)"_s,
                values))
                << qPrintable(company.db.error());
        }
    }

    // The common documents: C001 before and in the period in "$$$$", C002 only before it (W2).
    void periodFixture()
    {
        statement(u"$$$$"_s, u"20261120"_s, u"0001"_s, u"C001"_s,
                  {{u"000000000001"_s, u"5"_s, u"100"_s, u"500"_s}});
        statement(u"$$$$"_s, u"20261205"_s, u"0001"_s, u"C001"_s,
                  {{u"000000000001"_s, u"2"_s, u"100"_s, u"200"_s},
                   {u"000000000002"_s, u"3"_s, u"50"_s, u"150"_s}});
        statement(u"W2"_s, u"20261110"_s, u"0001"_s, u"C002"_s,
                  {{u"000000000001"_s, u"1"_s, u"100"_s, u"100"_s}});
    }

    ListRun listRun() const
    {
        ListRun run;
        run.memberId = company.mid;
        run.userId = company.ctx.signIn.gsUserId;
        run.choices = centre.choices;
        run.uprNames = company.ctx.signIn.gsUprNames;
        return run;
    }

    // The rows of a form as it reads them, one text per row of the named fields.
    QStringList rowsOf(const ListReportDef &def, const QStringList &fields)
    {
        Result<report::RowSource> rows = listRows(company.ctx.SQLConnection, def, listRun());
        EXPECT_TRUE(rows.ok()) << qPrintable(rows.error().message);
        QStringList out;
        if (!rows)
            return out;
        for (int r = 0; r < rows->rowCount(); ++r) {
            QStringList values;
            for (const QString &f : fields) {
                const QVariant v = rows->value(r, f);
                const Decimal d =
                    v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>() : Decimal();
                values << (d.isNull() ? v.toString().trimmed() : d.toText());
            }
            out << values.join(u' ');
        }
        return out;
    }
    QStringList salesRows(const QString &code, const QStringList &fields)
    {
        return rowsOf(salesListDef(code, listRun()), fields);
    }

    ReportRunOutcome run(const QString &code)
    {
        PrintRequest request;
        request.gsPrtCaller = u"0"_s;
        return pReportRun(company.ctx, request, u"목록"_s, code, u"qrpt"_s + code, u"qbndPHead"_s,
                          u"qbndPFoot"_s, &centre, 2);
    }

    // Every text a page shows of the form's own bands (the runner's head items left out), one
    // line per item: name and text.
    static QString pageText(const report::ReportDocument &doc, int page)
    {
        QStringList out;
        for (const report::PageItem &item : doc.pages.value(page).items) {
            if (item.kind != report::ItemKind::Text || isCommonHeadItem(item.name))
                continue;
            const QString text = item.lines.join(u'|').trimmed();
            if (!text.isEmpty())
                out << item.name + u": "_s + text;
        }
        return out.join(u'\n');
    }

    ListCentre centre;
};

// 월계 counts the lines from the period's start, 누계 every line up to its end; a customer with
// only earlier deliveries keeps zero month figures.
TEST_F(ListReports, DeliveryTotalsMonthAndCumulated)
{
    periodFixture();
    centre.choices.nameOrder = false;
    const QStringList fields{u"smccode"_s, u"stcode"_s, u"upr"_s,  u"qty"_s,
                             u"kumk"_s,    u"nqty"_s,   u"nkumk"_s};
    EXPECT_EQ(salesRows(u"Q204000"_s, fields),
              QStringList({u"C001 000000000001 5000 2 200 7 700"_s,
                           u"C001 000000000002 30000 3 150 3 150"_s,
                           u"C002 000000000001 5000 0 0 1 100"_s}));
    // "0 일때" on "미출력": the customer without deliveries in the period is left out.
    centre.choices.zeroRowsHidden = true;
    EXPECT_EQ(salesRows(u"Q204000"_s, fields),
              QStringList({u"C001 000000000001 5000 2 200 7 700"_s,
                           u"C001 000000000002 30000 3 150 3 150"_s}));
    // Per warehouse: the warehouse comes first and names its rows.
    centre.choices.zeroRowsHidden = false;
    EXPECT_EQ(salesRows(u"Q204001"_s, {u"scode"_s, u"ssname"_s, u"smccode"_s, u"nkumk"_s}),
              QStringList({u"$$$$ 본사창고 C001 700"_s, u"$$$$ 본사창고 C001 150"_s,
                           u"W2 제2창고 C002 100"_s}));
}

// The delivery lines by material first or by date first; nulls read as 0 in both variants.
TEST_F(ListReports, DeliveryLinesInBothOrders)
{
    periodFixture();
    statement(u"$$$$"_s, u"20261203"_s, u"0001"_s, u"C001"_s,
              {{u"000000000002"_s, u""_s, u""_s, u""_s},
               {u"000000000002"_s, u"4"_s, u"50"_s, u"200"_s}});
    centre.choices.nameOrder = false;
    const QStringList fields{u"smdate"_s, u"stcode"_s, u"nqty"_s, u"upr"_s, u"nkumk"_s};
    centre.choices.materialsFirst = true;
    EXPECT_EQ(salesRows(u"Q204010"_s, fields),
              QStringList({u"20261205 000000000001 2 100 200"_s, u"20261203 000000000002 0 0 0"_s,
                           u"20261203 000000000002 4 50 200"_s,
                           u"20261205 000000000002 3 50 150"_s}));
    centre.choices.materialsFirst = false;
    EXPECT_EQ(salesRows(u"Q204010"_s, fields),
              QStringList({u"20261203 000000000002 0 0 0"_s, u"20261203 000000000002 4 50 200"_s,
                           u"20261205 000000000001 2 100 200"_s,
                           u"20261205 000000000002 3 50 150"_s}));
    EXPECT_EQ(salesRows(u"Q204011"_s, fields).value(0), u"20261203 000000000002 0 0 0"_s);

    // Printed: the subtotal leaves the unit price empty and sums quantity and amount.
    ReportRunOutcome out = run(u"Q204010"_s);
    ASSERT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
    const report::ReportDocument &doc = *out.document;
    EXPECT_EQ(texts(doc, 0, u"qrexSum5"_s).value(0), u"9"_s);
    EXPECT_TRUE(texts(doc, 0, u"qrexSum6"_s).isEmpty());
    EXPECT_EQ(texts(doc, 0, u"qrexSum7"_s).value(0), u"550"_s);
    EXPECT_EQ(texts(doc, 0, u"qrdbCol3"_s).value(0), u"2026.12.03"_s);
}

// The delivery lines print a unit price as every window and print shows it: in whole won (2.5
// as 3, 905,001.25 as 905,001), not with its fraction.
TEST_F(ListReports, DeliveryLinesPrintUnitPricesInWholeWon)
{
    periodFixture();
    statement(u"$$$$"_s, u"20261203"_s, u"0001"_s, u"C001"_s,
              {{u"000000000002"_s, u"1"_s, u"2.5"_s, u"2.5"_s},
               {u"000000000001"_s, u"2"_s, u"905001.25"_s, u"1810002.5"_s}});
    centre.choices.nameOrder = false;
    centre.choices.materialsFirst = false;
    ReportRunOutcome out = run(u"Q204010"_s);
    ASSERT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
    const QStringList prices = texts(*out.document, 0, u"qrdbCol6"_s);
    EXPECT_TRUE(prices.contains(u"3"_s)) << qPrintable(prices.join(u'|'));
    EXPECT_TRUE(prices.contains(u"905,001"_s)) << qPrintable(prices.join(u'|'));
    for (const QString &price : prices)
        EXPECT_FALSE(price.contains(u'.')) << qPrintable(price);
}

// The customer totals from the totals table: a customer with only earlier deliveries shows
// nothing for the period, its deliveries in the cumulated columns, and stays with "미출력".
TEST_F(ListReports, CustomerTotalsFromTheTotalsTable)
{
    periodFixture();
    centre.choices.zeroRowsHidden = true;
    const QStringList fields{u"ccode"_s, u"qty"_s, u"kumk"_s, u"nqty"_s, u"nkumk"_s};
    EXPECT_EQ(salesRows(u"Q205000"_s, fields),
              QStringList({u"C001 5 350 10 850"_s, u"C002 0 0 1 100"_s}));
    centre.choices.nameOrder = false;
    EXPECT_EQ(salesRows(u"Q205001"_s, {u"scode"_s, u"ccode"_s, u"kumk"_s, u"nkumk"_s}),
              QStringList({u"$$$$ C001 350 850"_s, u"W2 C002 0 100"_s}));

    // Per warehouse: "[ 합    계 ]" under each warehouse, "[    계    ]" at the end.
    ReportRunOutcome out = run(u"Q205001"_s);
    ASSERT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
    const report::ReportDocument &doc = *out.document;
    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_EQ(texts(doc, 0, u"qlblSumCaption"_s), QStringList{u"[ 합    계 ]"_s});
    EXPECT_EQ(texts(doc, 1, u"qlblSumCaption"_s),
              QStringList({u"[ 합    계 ]"_s, u"[    계    ]"_s}));
    EXPECT_EQ(texts(doc, 1, u"qlblHead1"_s), QStringList{u"창    고 : 제2창고"_s});
    EXPECT_EQ(texts(doc, 1, u"qlblPeriod"_s), QStringList{u"2026.12.01 ~ 2026.12.31"_s});
}

// Twelve month buckets of the year, the earlier years' carry-over, and two customers'
// statements of one day and warehouse each counted once for their own customer.
TEST_F(ListReports, YearlyAmountsPerMonth)
{
    periodFixture();
    statement(u"$$$$"_s, u"20251231"_s, u"0001"_s, u"C001"_s,
              {{u"000000000001"_s, u"1"_s, u"1000"_s, u"1000"_s}});
    statement(u"$$$$"_s, u"20260115"_s, u"0002"_s, u"C001"_s,
              {{u"000000000003"_s, u"1"_s, u"70"_s, u"70"_s}});
    statement(u"$$$$"_s, u"20260115"_s, u"0003"_s, u"C002"_s,
              {{u"000000000003"_s, u"1"_s, u"30"_s, u"30"_s}});
    centre.choices.nameOrder = false;
    QStringList fields{u"ccode"_s, u"sdkumk"_s};
    for (int m = 1; m <= 12; ++m)
        fields << u"dt%1"_s.arg(m);
    fields << u"dttot"_s << u"total"_s;
    EXPECT_EQ(salesRows(u"Q206000"_s, fields),
              QStringList({u"C001 1000 70 0 0 0 0 0 0 0 0 0 500 350 920 1920"_s,
                           u"C002 0 30 0 0 0 0 0 0 0 0 0 100 0 130 130"_s}));

    // The yearly lists ignore "0 일때": a customer without any amount still prints.
    ASSERT_TRUE(company.db.exec(
        u"update supdetail set sdkumk = 0 where supmast_site_member_mid = $1"
        " and supmast_smdate in ('20261110', '20260115') and supmast_site_scode <> '' "
        " and supmast_smno in ('0001', '0003')"_s,
        {company.mid}));
    centre.choices.zeroRowsHidden = true;
    EXPECT_EQ(salesRows(u"Q206000"_s, {u"ccode"_s}), QStringList({u"C001"_s, u"C002"_s}));

    ReportRunOutcome out = run(u"Q206000"_s);
    ASSERT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
    EXPECT_EQ(texts(*out.document, 0, u"qlblPeriod"_s), QStringList{u"작업년도 : 2026 년"_s});
    EXPECT_EQ(texts(*out.document, 0, u"qlblSumCaption"_s), QStringList{u"[ 합    계 ]"_s});
}

// Where a plan computes the lines' whole-won shares (its WindowAgg nodes): each such node with
// the times it ran and whether it runs inside a materialized step of the query (a CTE's plan).
struct ShareStep
{
    int loops = 0;
    bool inStep = false;
};

void shareSteps(const QJsonObject &node, bool inStep, QList<ShareStep> &out)
{
    inStep = inStep || node.value(u"Subplan Name"_s).toString().startsWith(u"CTE "_s);
    if (node.value(u"Node Type"_s).toString() == u"WindowAgg"_s)
        out.append({node.value(u"Actual Loops"_s).toInt(), inStep});
    for (const QJsonValue &child : node.value(u"Plans"_s).toArray())
        shareSteps(child.toObject(), inStep, out);
}

// The yearly lists compute each statement's line shares once, in a step of their own, whatever
// plan the joins after it get: a planner that misjudged small tables once ran them inside a
// loop over customers and materials (159,200 times for the demo's 824 statements).
TEST_F(ListReports, YearlyListsShareEachStatementOnceWhateverThePlan)
{
    periodFixture();
    statement(u"$$$$"_s, u"20260115"_s, u"0002"_s, u"C002"_s,
              {{u"000000000003"_s, u"1"_s, u"70"_s, u"70"_s},
               {u"000000000002"_s, u"1"_s, u"2.5"_s, u"2.5"_s}});
    const int statements =
        company.db
            .value(u"select count(*) from supmast where site_member_mid = $1"_s, {company.mid})
            .toInt();
    const QList<QStringList> plans{
        {},
        {u"enable_hashjoin"_s, u"enable_mergejoin"_s, u"enable_material"_s},
        {u"enable_nestloop"_s, u"enable_hashjoin"_s},
    };
    for (const QString &code : {u"Q206000"_s, u"Q206001"_s}) {
        for (const QStringList &off : plans) {
            for (const QString &setting : off)
                ASSERT_TRUE(company.db.exec(u"set "_s + setting + u" = off"_s));
            const ListReportDef def = salesListDef(code, listRun());
            QList<std::optional<QString>> params;
            for (const QVariant &v : def.query.params)
                params << v.toString();
            const QString plan =
                company.db.value(u"explain (analyze, timing off, format json) "_s + def.query.sql,
                                 params);
            for (const QString &setting : off)
                ASSERT_TRUE(company.db.exec(u"reset "_s + setting));
            ASSERT_FALSE(plan.isEmpty()) << qPrintable(company.db.error());
            QList<ShareStep> steps;
            shareSteps(QJsonDocument::fromJson(plan.toUtf8())
                           .array()
                           .first()
                           .toObject()
                           .value(u"Plan"_s)
                           .toObject(),
                       false, steps);
            ASSERT_FALSE(steps.isEmpty()) << qPrintable(code);
            for (const ShareStep &step : steps) {
                EXPECT_TRUE(step.inStep) << qPrintable(code) << " " << qPrintable(off.join(u' '));
                EXPECT_LE(step.loops, statements)
                    << qPrintable(code) << " " << qPrintable(off.join(u' '));
            }
        }
    }
}

// Approval boxes print on every page, or on the first page only when the centre asks for it.
TEST_F(ListReports, ApprovalsOnTheFirstPageOnlyWhenTicked)
{
    periodFixture();
    centre.settings.line1 = {true, {u"담당"_s, u"과장"_s, u"사장"_s}};
    for (const bool firstOnly : {false, true}) {
        centre.settings.signFirstPageOnly = firstOnly;
        ReportRunOutcome out = run(u"Q204000"_s);
        ASSERT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
        const report::ReportDocument &doc = *out.document;
        ASSERT_EQ(doc.pages.size(), 2);
        EXPECT_EQ(texts(doc, 0, u"qlblSign012"_s), QStringList{u"사장"_s});
        EXPECT_EQ(texts(doc, 1, u"qlblSign012"_s).size(), firstOnly ? 0 : 1) << firstOnly;
        EXPECT_EQ(item(doc, 1, u"shpSign01"_s) != nullptr, !firstOnly);
    }
}

// A customer whose lines run over three pages is named in the head of each of them.
TEST_F(ListReports, LongCustomerNamedOnEveryPage)
{
    QList<ListLine> lines;
    for (int n = 0; n < 80; ++n)
        lines.append({u"000000000001"_s, u"1"_s, u"10"_s, u"10"_s});
    statement(u"$$$$"_s, u"20261202"_s, u"0001"_s, u"C001"_s, lines);
    statement(u"$$$$"_s, u"20261202"_s, u"0002"_s, u"C002"_s,
              {{u"000000000001"_s, u"1"_s, u"10"_s, u"10"_s}});
    centre.choices.nameOrder = false;
    ReportRunOutcome out = run(u"Q204010"_s);
    ASSERT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
    const report::ReportDocument &doc = *out.document;
    ASSERT_GE(doc.pages.size(), 4);
    const int last = int(doc.pages.size()) - 1;
    for (int p = 0; p < last; ++p)
        EXPECT_EQ(texts(doc, p, u"qlblHead2"_s), QStringList{u"거 래 처 : 대한건설"_s}) << p;
    EXPECT_EQ(texts(doc, last, u"qlblHead2"_s), QStringList{u"거 래 처 : 한빛상사"_s});
    EXPECT_EQ(texts(doc, last - 1, u"qrexSum7"_s).value(0), u"800"_s);
}

// No chosen customer: the runner's no-data message; a failing query is told as a failure.
TEST_F(ListReports, EmptySelectionAndFailedQuery)
{
    periodFixture();
    ASSERT_TRUE(
        company.db.exec(u"update tm_customer set tm_chk = '1' where tm_mid = $1"_s, {company.mid}));
    {
        MsgBoxScript script;
        EXPECT_EQ(run(u"Q204000"_s).status, ReportRunOutcome::NoData);
        EXPECT_EQ(run(u"Q206000"_s).status, ReportRunOutcome::NoData);
        EXPECT_EQ(script.texts().value(0), u"지정된 범위안에 출력할 내용이 없습니다."_s);
    }
    registerListReport(u"Q999990"_s, u"시험"_s, [](const ListRun &) {
        ListReportDef def;
        def.query = {u"select * from no_such_table where member_mid = $1"_s, {u"X"_s}};
        return def;
    });
    MsgBoxScript script;
    const ReportRunOutcome failed = run(u"Q999990"_s);
    EXPECT_EQ(failed.status, ReportRunOutcome::QueryFailed);
    EXPECT_TRUE(script.texts().value(0).startsWith(u"출력할 자료를 읽지 못했습니다."_s));
}

// The price lists by search text: "%" and "_" find only themselves, an empty text keeps every
// material (a nameless one too); the seven-price list keeps the chosen classes and names its
// price columns by the member's price names; the class list the chosen classes.
TEST_F(ListReports, MasterPriceListsAndClasses)
{
    const QStringList setup{
        u"insert into item (member_mid, icode, iname) values ($1, '000', '자재'),"
        " ($1, '001', '골재')"_s,
        u"update meitem set stname = '시멘트 100%' where member_mid = $1"
        " and stitem_stcode = '000000000001'"_s,
        u"update meitem set stname = '철근_D10', meicode = '000' where member_mid = $1"
        " and stitem_stcode = '000000000003'"_s,
        u"update meitem set meicode = '001', mepupr = 31000 where member_mid = $1"
        " and stitem_stcode = '000000000002'"_s,
        u"insert into meitem (member_mid, stitem_stcode, meicode) values ($1, '000000000004',"
        " '000')"_s,
        u"insert into meitem (member_mid, stitem_stcode, meicode, stname) values ($1,"
        " '000000000005', '000', '벽돌')"_s,
        u"insert into meitem (member_mid, stitem_stcode, meicode, stname) values ($1,"
        " '000000000006', '001', null)"_s,
        u"insert into tm_item (tm_mid, tm_uid, icode, tm_chk) values ($1, 'U1', '000', '1'),"
        " ($1, 'U1', '001', '0')"_s,
    };
    for (const QString &sql : setup)
        ASSERT_TRUE(company.db.exec(sql, {company.mid})) << qPrintable(company.db.error());
    centre.choices.nameOrder = false;
    const auto prices = [this](const QString &code, const QString &text) {
        centre.choices.searchText = text;
        return rowsOf(masterListDef(code, listRun()), {u"stcode"_s});
    };
    EXPECT_EQ(prices(u"Q102000"_s, u"%"_s), QStringList{u"000000000001"_s});
    EXPECT_EQ(prices(u"Q102000"_s, u"_"_s), QStringList{u"000000000003"_s});
    EXPECT_EQ(prices(u"Q102000"_s, u"모래"_s), QStringList{u"000000000002"_s});
    // An empty search keeps every material with a name: the nameless 000000000004 never prints.
    EXPECT_EQ(prices(u"Q102000"_s, u""_s), QStringList({u"000000000001"_s, u"000000000002"_s,
                                                        u"000000000003"_s, u"000000000005"_s}));
    // 000000000006, nameless in the chosen class, does not print either.
    EXPECT_EQ(prices(u"Q102010"_s, u""_s), QStringList{u"000000000002"_s});
    EXPECT_EQ(rowsOf(masterListDef(u"Q103000"_s, listRun()), {u"icode"_s, u"iname"_s}),
              QStringList{u"001 골재"_s});

    // A zero price prints empty in the two-price list (four rows, three prices: 벽돌 has none).
    centre.choices.searchText.clear();
    ReportRunOutcome list = run(u"Q102000"_s);
    ASSERT_EQ(list.status, ReportRunOutcome::Built) << qPrintable(list.error);
    EXPECT_EQ(texts(*list.document, 0, u"qrdbCol4"_s),
              QStringList({u"5,000"_s, u"30,000"_s, u"900,000"_s}));
    EXPECT_EQ(bandCount(*list.document, 0, u"qbndDetail"_s), 4);
    EXPECT_EQ(texts(*list.document, 0, u"qlblSort"_s), QStringList{u"< 코드순 >"_s});

    company.ctx.signIn.gsUprNames[2] = u"특판가"_s;
    ReportRunOutcome seven = run(u"Q102010"_s);
    ASSERT_EQ(seven.status, ReportRunOutcome::Built) << qPrintable(seven.error);
    QStringList captions;
    for (int c = 4; c < 11; ++c)
        captions << texts(*seven.document, 0, u"qlblCaption%1"_s.arg(c)).value(0);
    EXPECT_EQ(captions, QStringList({u"표준단가"_s, u"공시단가"_s, u"특판가"_s, u"단가2"_s,
                                     u"단가3"_s, u"단가4"_s, u"단가5"_s}));
    EXPECT_EQ(texts(*seven.document, 0, u"qrdbCol5"_s), QStringList{u"31,000"_s});
}

// The customer list: the chosen customers, kind in words, telephone with or without area code.
TEST_F(ListReports, MasterCustomerList)
{
    ASSERT_TRUE(company.db.exec(
        u"update customer set cgubn = case ccode when 'C001' then '0' else '1' end,"
        " ddd_ddno = case ccode when 'C001' then '02' else '' end, ctel = '123-4567',"
        " caddr1 = '서울시', caddr2 = '중구' where member_mid = $1"_s,
        {company.mid}));
    centre.choices.nameOrder = false;
    EXPECT_EQ(rowsOf(masterListDef(u"Q101000"_s, listRun()),
                     {u"ccode"_s, u"cgubn"_s, u"tel"_s, u"addr"_s}),
              QStringList(
                  {u"C001 법인 02-123-4567 서울시 중구"_s, u"C002 개인 123-4567 서울시 중구"_s}));
    ReportRunOutcome out = run(u"Q101000"_s);
    ASSERT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
    // Two printed lines per customer: the registration number under the name.
    const report::PageItem *name = item(*out.document, 0, u"qrdbCol2"_s);
    const report::PageItem *number = item(*out.document, 0, u"qrdbCol3"_s);
    ASSERT_TRUE(name && number);
    EXPECT_EQ(name->rect.left(), number->rect.left());
    EXPECT_GT(number->rect.top(), name->rect.top());
}

// The whole text of the customer totals of two customers, page by page.
TEST_F(ListReports, DeliveryTotalsGoldenText)
{
    periodFixture();
    centre.choices.nameOrder = false;
    ReportRunOutcome out = run(u"Q204000"_s);
    ASSERT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
    const report::ReportDocument &doc = *out.document;
    ASSERT_EQ(doc.pages.size(), 2);
    const QString text = u"---- 1\n"_s + pageText(doc, 0) + u"\n---- 2\n"_s + pageText(doc, 1);
    const QString path =
        qEnvironmentVariable("KORVO_SOURCE_DIR") + u"/tests/reports/fixtures/q204000.txt"_s;
    QFile stored(path);
    if (qEnvironmentVariableIsSet("KORVO_UPDATE_FIXTURES")) {
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        stored.write(text.toUtf8() + "\n");
        return;
    }
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << qPrintable(path);
    EXPECT_EQ(text.toStdString(), QString::fromUtf8(stored.readAll()).trimmed().toStdString());
}

// The frame over rows of its own, laid out without the runner.
report::ReportDocument laidOut(const ListReportDef &def, const report::RowSource &rows)
{
    const std::unique_ptr<report::Report> rpt = listReport(def, ListRun(), rows);
    return report::ReportLayout(*rpt).run();
}

QStringList pageTexts(const report::ReportDocument &doc, const QString &name)
{
    QStringList out;
    for (const report::ReportPage &page : doc.pages)
        for (const report::PageItem &item : page.items)
            if (item.name == name)
                out << item.lines.join(u'|');
    return out;
}

// A group footer asked for only from a number of rows: left out after fewer, printed after as
// many or more, its sums those of its own group.
TEST(ListFrame, GroupFooterFromItsRowCount)
{
    report::RowSource rows({u"grp"_s, u"amt"_s});
    const QList<std::pair<QString, int>> lines{{u"A"_s, 1}, {u"B"_s, 2}, {u"B"_s, 3}, {u"C"_s, 4},
                                               {u"C"_s, 5}, {u"C"_s, 6}, {u"D"_s, 7}};
    for (const auto &[group, amount] : lines)
        rows.appendRow({group, amount});
    const struct
    {
        int fromRows;
        QStringList footers;
    } cases[] = {
        {0, {u"1"_s, u"5"_s, u"15"_s, u"7"_s}},
        {1, {u"1"_s, u"5"_s, u"15"_s, u"7"_s}},
        {2, {u"5"_s, u"15"_s}},
        {3, {u"15"_s}},
        {4, {}},
    };
    for (const auto &c : cases) {
        ListReportDef def;
        def.columns = {ListColumn::text(u"구분"_s, u"grp"_s, 80),
                       ListColumn::number(u"금액"_s, u"amt"_s, 80, kListAmountMask).sum()};
        ListGroup group{{u"grp"_s}, false, u"[ 계 ]"_s};
        group.footerFromRows = c.fromRows;
        def.groups = {group};
        def.summaryCaption = u"[ 합 계 ]"_s;
        const report::ReportDocument doc = laidOut(def, rows);
        QStringList sums = pageTexts(doc, u"qrexSum1"_s);
        // The summary's total comes last whatever the footers.
        ASSERT_FALSE(sums.isEmpty()) << c.fromRows;
        EXPECT_EQ(sums.takeLast(), u"28"_s) << c.fromRows;
        EXPECT_EQ(sums, c.footers) << c.fromRows;
    }
}

// Captions over a row of two lines: a spanning caption takes a line of its own above the
// captions it spans; a cell without a caption of its own under one of the same place and
// width joins it; a column over both lines reaches up through the span's line.
TEST(ListFrame, CaptionsOfATwoLineRow)
{
    ListReportDef def;
    def.columns = {ListColumn::text(u"거래처"_s, u"c"_s, 100).onLines(0, 2),
                   ListColumn::number(u"수량"_s, u"q"_s, 60, kListQtyMask).under(u"월 계"_s),
                   ListColumn::number({}, u"k"_s, 60, kListAmountMask).onLine(1).under(u"월 계"_s),
                   ListColumn::number(u"누계"_s, u"n"_s, 60, kListQtyMask).under(u"월 계"_s),
                   ListColumn::text(u"비고"_s, u"r"_s, 60).onLine(1).under(u"월 계"_s)};
    report::RowSource rows({u"c"_s, u"q"_s, u"k"_s, u"n"_s, u"r"_s});
    rows.appendRow({u"대한건설"_s, 1, 100, 2, u"메모"_s});
    const report::ReportDocument doc = laidOut(def, rows);
    ASSERT_EQ(doc.pages.size(), 1);
    const auto rectOf = [&doc](const QString &name) {
        for (const report::PageItem &item : doc.pages[0].items)
            if (item.name == name)
                return item.rect;
        return QRectF();
    };
    const QRectF span = rectOf(u"shpOver1"_s);
    const QRectF customer = rectOf(u"shpCaption0"_s);
    const QRectF qty = rectOf(u"shpCaption1"_s);
    const QRectF cumulated = rectOf(u"shpCaption3"_s);
    const QRectF remark = rectOf(u"shpCaption4"_s);
    ASSERT_FALSE(span.isNull());
    EXPECT_EQ(pageTexts(doc, u"qlblOver1"_s), QStringList{u"월 계"_s});
    // The span over the columns it names, the customer's caption from the top to the bottom.
    EXPECT_NEAR(span.left(), qty.left(), 0.5);
    EXPECT_NEAR(span.right(), cumulated.right(), 0.5);
    EXPECT_NEAR(span.top(), customer.top(), 0.5);
    EXPECT_NEAR(span.bottom(), qty.top(), 0.5);
    // The amount has no caption: the quantity's cell reaches to the bottom; the remark has one.
    EXPECT_TRUE(rectOf(u"shpCaption2"_s).isNull());
    EXPECT_NEAR(qty.bottom(), customer.bottom(), 0.5);
    EXPECT_NEAR(remark.bottom(), customer.bottom(), 0.5);
    EXPECT_NEAR(cumulated.bottom(), remark.top(), 0.5);
    EXPECT_EQ(pageTexts(doc, u"qlblCaption4"_s), QStringList{u"비고"_s});
    // The detail: both lines, the amount under the quantity.
    EXPECT_NEAR(rectOf(u"qrdbCol2"_s).left(), rectOf(u"qrdbCol1"_s).left(), 0.5);
    EXPECT_GT(rectOf(u"qrdbCol2"_s).top(), rectOf(u"qrdbCol1"_s).top());
}

}   // namespace
}   // namespace korvo
