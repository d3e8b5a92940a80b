// The list reports of the report centre run through the report runner against the company
// fixture: statements on both sides of the period start (2026.12.01), two customers, two
// warehouses, and a statement of an earlier year.
#include "app/host/formregistry.h"
#include "app/print/reportrun.h"
#include "platform/ui/msgbox.h"
#include "reports/forms.h"
#include "reports/listreport.h"
#include "platform/report/numbervalue.h"
#include "reports/listreport_sales.h"
#include "tests/reports/print_fixture.h"

#include <QFile>

#include <ostream>

using namespace Qt::StringLiterals;

// Failures show the texts as they read.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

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
            QList<std::optional<QString>> values{company.mid, scode, date, no,
                                                 QString::number(n + 1), l.material};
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
                const Decimal d = v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>() : Decimal();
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
        return pReportRun(company.ctx, request, u"목록"_s, code, u"qrpt"_s + code,
                          u"qbndPHead"_s, u"qbndPFoot"_s, &centre, 2);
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
    const QStringList fields{u"smccode"_s, u"stcode"_s, u"upr"_s, u"qty"_s, u"kumk"_s,
                             u"nqty"_s, u"nkumk"_s};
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
              {{u"000000000002"_s, u""_s, u""_s, u""_s}, {u"000000000002"_s, u"4"_s, u"50"_s,
                                                          u"200"_s}});
    centre.choices.nameOrder = false;
    const QStringList fields{u"smdate"_s, u"stcode"_s, u"nqty"_s, u"upr"_s, u"nkumk"_s};
    centre.choices.materialsFirst = true;
    EXPECT_EQ(salesRows(u"Q204010"_s, fields),
              QStringList({u"20261205 000000000001 2 100 200"_s,
                           u"20261203 000000000002 0 0 0"_s,
                           u"20261203 000000000002 4 50 200"_s,
                           u"20261205 000000000002 3 50 150"_s}));
    centre.choices.materialsFirst = false;
    EXPECT_EQ(salesRows(u"Q204010"_s, fields),
              QStringList({u"20261203 000000000002 0 0 0"_s,
                           u"20261203 000000000002 4 50 200"_s,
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

    // Per warehouse: "[ 창 고 계 ]" under each warehouse, "[ 합    계 ]" at the end.
    ReportRunOutcome out = run(u"Q205001"_s);
    ASSERT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
    const report::ReportDocument &doc = *out.document;
    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_EQ(texts(doc, 0, u"qlblSumCaption"_s), QStringList{u"[ 창 고 계 ]"_s});
    EXPECT_EQ(texts(doc, 1, u"qlblSumCaption"_s),
              QStringList({u"[ 창 고 계 ]"_s, u"[ 합    계 ]"_s}));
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

    // "0 일때" on "미출력" leaves out a customer without any amount.
    ASSERT_TRUE(company.db.exec(
        u"update supdetail set sdkumk = 0 where supmast_site_member_mid = $1"
        " and supmast_smdate in ('20261110', '20260115') and supmast_site_scode <> '' "
        " and supmast_smno in ('0001', '0003')"_s,
        {company.mid}));
    centre.choices.zeroRowsHidden = true;
    EXPECT_EQ(salesRows(u"Q206000"_s, {u"ccode"_s}), QStringList{u"C001"_s});

    ReportRunOutcome out = run(u"Q206000"_s);
    ASSERT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
    EXPECT_EQ(texts(*out.document, 0, u"qlblPeriod"_s), QStringList{u"작업년도 : 2026 년"_s});
    EXPECT_EQ(texts(*out.document, 0, u"qlblSumCaption"_s), QStringList{u"[ 합    계 ]"_s});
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
    ASSERT_TRUE(company.db.exec(u"update tm_customer set tm_chk = '1' where tm_mid = $1"_s,
                                {company.mid}));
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
    const QString path = qEnvironmentVariable("KORVO_SOURCE_DIR")
                         + u"/tests/reports/fixtures/q204000.txt"_s;
    QFile stored(path);
    if (qEnvironmentVariableIsSet("KORVO_UPDATE_FIXTURES")) {
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        stored.write(text.toUtf8() + "\n");
        return;
    }
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << qPrintable(path);
    EXPECT_EQ(text.toStdString(), QString::fromUtf8(stored.readAll()).trimmed().toStdString());
}

} // namespace
} // namespace korvo
