// The quotation comparison print: the member's request and its suppliers' answers (estimates in
// the member's database: sent by suppliers on both servers through the copy engine, or set up
// with the maintenance login), run through the report runner.
#include "app/host/formregistry.h"
#include "app/partners/partnercopy.h"
#include "app/print/reportrun.h"
#include "reports/forms.h"
#include "tests/reports/print_fixture.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Runs the quotation comparison print against a real member database and checks the text placed on
// its pages. A test writes a request first, then the suppliers and their estimates, either
// straight into the member's database or into a supplier's own and across with copyToPartner(),
// and then calls run() and reads the printed fields by name. An estimate points to its request by
// requester, warehouse, date and number, so these must agree with what request() wrote.
// CompareCentre hands the run the range a test has chosen. Supplier ids collect in m_foreign, by
// which TearDown() removes their rows.
class CompareCentre final : public QObject, public ReportCentre, public ReportCentreInput
{
public:
    // Filled before the run; reportCentreChoices() returns a copy, so a later change does not
    // reach a copy already taken.
    ReportCentreChoices choices;
    ReportCentreSettings reportCentreSettings() const override { return {}; }
    ReportCentreChoices reportCentreChoices() const override { return choices; }
};

class QuoteCompare : public test::PrintTest
{
protected:
    void SetUp() override
    {
        test::PrintTest::SetUp();
        // This registry ends with SetUp(), so the run depends on what registration leaves outside
        // it: the print forms kept in PrintFormRegistry::instance().
        FormRegistry forms;
        registerReportForms(forms);
    }
    void TearDown() override
    {
        for (const QString &mid : std::as_const(m_foreign)) {
            // Lines go before their heads. They name their owner in estmast_member_mid, not
            // member_mid, so the loop over the other tables cannot cover them.
            company.db.exec(u"delete from estdetail where estmast_member_mid = $1"_s, {mid});
            for (const QString &table :
                 {u"estmast"_s, u"meitem"_s, u"item"_s, u"customer"_s, u"enter"_s})
                company.db.exec(u"delete from "_s + table + u" where member_mid = $1"_s, {mid});
            // The member row goes last, after the rows that carry its mid.
            company.db.exec(u"delete from member where mid = $1"_s, {mid});
        }
    }

    // A request of warehouse `scode` with `lines` lines (line n: material 1 to 3 in turn,
    // quantity n), sent (its basecode set).
    void request(const QString &scode, const QString &date, const QString &no, int lines)
    {
        // The basecode is date and number run together: 20261210 and 0001 give 202612100001, the
        // form in which windowRequest() names a request too.
        ASSERT_TRUE(company.db.exec(
            u"insert into favmast (member_mid, fmscode, fmdate, fmno, fmsucode, fmchk, fmtitle, "
            "fmsdate, stsetcon_stsecode, stdelicon_stdecode, basecode) values ($1, $2, $3, $4, "
            "'##########', '1', '자재 견적', '20261230', '001', '002', $5)"_s,
            {company.mid, scode, date, no, date + no}))
            << qPrintable(company.db.error());
        // One statement writes all the lines, with fdsno and fdseq both taken from g. For g = 4
        // the material is 1 + 3 % 3 = 1 again; a count of 0 writes no line.
        ASSERT_TRUE(company.db.exec(
            u"insert into favdetail (favmast_member_mid, favmast_fmscode, favmast_fmdate, "
            "favmast_fmno, fdsno, fdseq, stitem_stcode, fdicode, fdqty) select $1, $2, $3, $4, g, "
            "g, '00000000000' || (1 + (g - 1) % 3), '000', g from generate_series(1, $5::int) g"_s,
            {company.mid, scode, date, no, QString::number(lines)}))
            << qPrintable(company.db.error());
    }

    // A supplier kept in the member's database only: its company row and the member's customer
    // `ccode` of the same registration number.
    QString supplier(const QString &ccode, const QString &name)
    {
        const QString mid = test::uniqueId(u"Q"_s);
        // Noted before the first insert, so TearDown() also clears up after an insert that failed
        // halfway.
        m_foreign << mid;
        // EXPECT, because an ASSERT cannot leave a function that returns a value. The mid serves
        // as registration number (eno) as well, and customer() stores the same text as cno, which
        // ties the two rows together.
        EXPECT_TRUE(company.db.exec(u"insert into enter (member_mid, ecode, eno, ename) values "
                                    "($1, '00', $1, $2)"_s,
                                    {mid, name}));
        customer(ccode, name, mid);
        return mid;
    }
    void customer(const QString &ccode, const QString &name, const QString &eno)
    {
        // The row belongs to the member, not to the supplier; the supplier shows up in it through
        // cno alone.
        EXPECT_TRUE(company.db.exec(u"insert into customer (member_mid, ccode, cname, cno, cchk) "
                                    "values ($1, $2, $3, $4, '0')"_s,
                                    {company.mid, ccode, name, eno}))
            << qPrintable(company.db.error());
    }

    // The SQL of an estimate of `mid` answering the request, and of its lines: price per line
    // number (empty: not quoted), quantity the request's line number; totals from its lines.
    static QStringList estimateSql()
    {
        return {u"insert into estmast (member_mid, emdate, emno, emccode, emfmid, emfscode, "
                "emfdate, emfno, emchk, basecode, emkumk, emvat, emtkumk) values ($1, $2, $3, "
                "'B001', $4, $5, $6, $7, '1', $8, 0, 0, 0)"_s,
                u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno, "
                "edseq, stitem_stcode, edicode, edqty, edupr, edkumk) values ($1, $2, $3, "
                "$4::numeric, $4::numeric, '000000000001', '000', $4::numeric, $5::numeric, "
                "$4::numeric * $5::numeric)"_s,
                u"update estmast e set emkumk = s.k, emvat = s.k / 10, emtkumk = s.k * 11 / 10 "
                "from (select sum(edkumk) k from estdetail where estmast_member_mid = $1 and "
                "estmast_emdate = $2 and estmast_emno = $3) s where e.member_mid = $1 "
                "and e.emdate = $2 and e.emno = $3"_s};
    }
    // The database is a parameter so that the same estimate can be written at the supplier's side
    // or at the member's. requestKey holds warehouse, date and number in that order, and all three
    // must be there.
    static void writeEstimate(test::PgSession &db, const QString &mid, const QString &requester,
                              const QString &date, const QString &no, const QStringList &requestKey,
                              const QStringList &prices)
    {
        const QStringList sql = estimateSql();
        // The estimate gets the request's basecode, built from the request's date and number, not
        // from its own.
        ASSERT_TRUE(db.exec(sql[0], {mid, date, no, requester, requestKey[0], requestKey[1],
                                     requestKey[2], requestKey[1] + requestKey[2]}))
            << qPrintable(db.error());
        for (int i = 0; i < prices.size(); ++i) {
            if (prices[i].isEmpty())
                continue;
            ASSERT_TRUE(db.exec(sql[1], {mid, date, no, QString::number(i + 1), prices[i]}))
                << qPrintable(db.error());
        }
        // Has to follow the lines, since it sums what is stored for this estimate.
        ASSERT_TRUE(db.exec(sql[2], {mid, date, no})) << qPrintable(db.error());
    }
    // Writes under the supplier's mid in the member's database, where a sent copy would also lie.
    // The default key is the request most tests write; date and no are the estimate's own key, so
    // a second estimate of one supplier needs another pair.
    void estimate(const QString &mid, const QStringList &prices,
                  const QStringList &requestKey = {u"$$$$"_s, u"20261210"_s, u"0001"_s},
                  const QString &date = u"20261211"_s, const QString &no = u"0001"_s)
    {
        writeEstimate(company.db, mid, company.mid, date, no, requestKey, prices);
    }

    PrintRequest windowRequest(const QString &scode = u"$$$$"_s,
                               const QString &dateNo = u"202612100001"_s)
    {
        PrintRequest r;
        // "1" stands for a request window that names one document; the centre test sends "0" and a
        // range instead.
        r.gsPrtCaller = u"1"_s;
        r.gsPrtDateNo = dateNo;
        r.gsPrtScode = scode;
        return r;
    }

    // The owner is passed for a run from the centre, where it is the CompareCentre; a window run
    // leaves it null.
    report::ReportDocument run(const PrintRequest &r, QObject *owner = nullptr)
    {
        ReportRunOutcome out =
            pReportRun(company.ctx, r, u"견적대비표"_s, u"Q203000"_s, u"qrptQ203000"_s,
                       u"qbndPHead"_s, u"qbndPFoot"_s, owner, 2);
        EXPECT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
        // A run without a document yields an empty one, so the caller's page checks fail instead
        // of a null pointer being read.
        return out.document ? *out.document : report::ReportDocument();
    }

    // Member ids other than the company's own whose rows TearDown() deletes from company.db. Add
    // an id before writing rows under it.
    QStringList m_foreign;
};

// A supplier on the member's server and one on the other server answer through the copy
// engine; both are compared with their own prices and totals.
TEST_F(QuoteCompare, SuppliersOnBothServersAnswer)
{
    request(u"$$$$"_s, u"20261210"_s, u"0001"_s, 2);
    test::Company::Options near, far;
    far.secondServer = true;
    test::Company nearSupplier(near), farSupplier(far);
    ASSERT_TRUE(nearSupplier.ok() && farSupplier.ok());
    // The sent copies lie in the member's database under the suppliers' ids, so these need
    // clearing there too.
    m_foreign << nearSupplier.mid << farSupplier.mid;
    struct Side
    {
        test::Company *supplier;
        QString ccode, name;
        QStringList prices;
    };
    const QList<Side> sides{{&nearSupplier, u"C101"_s, u"가까운건재"_s, {u"100"_s, u"200"_s}},
                            {&farSupplier, u"C102"_s, u"먼상사"_s, {u"110"_s, u"190"_s}}};
    for (const Side &s : sides) {
        // Sets the registration number to the supplier's mid, the value customer() then stores for
        // the member's customer.
        ASSERT_TRUE(s.supplier->db.exec(u"update enter set eno = $1, ename = $2 "
                                        "where member_mid = $1"_s,
                                        {s.supplier->mid, s.name}));
        customer(s.ccode, s.name, s.supplier->mid);
        writeEstimate(s.supplier->db, s.supplier->mid, company.mid, u"20261211"_s, u"0001"_s,
                      {u"$$$$"_s, u"20261210"_s, u"0001"_s}, s.prices);
        // Written, then sent: the send sets "1".
        ASSERT_TRUE(s.supplier->db.exec(u"update estmast set emchk = '3' where member_mid = $1"_s,
                                        {s.supplier->mid}));
        // Names the estimate by its own date and number, and the requester as the receiver.
        const PartnerCopyResult sent =
            copyToPartner(s.supplier->ctx.SQLConnection, s.supplier->ctx.signIn,
                          PartnerDocKind::Estimate, {u"20261211"_s, u"0001"_s}, company.mid);
        ASSERT_TRUE(sent.done) << qPrintable(sent.reason);
    }
    // Both copies must have arrived before the print is worth checking; emfmid holds the
    // requester's id.
    EXPECT_EQ(company.db.value(u"select count(*) from estmast where emfmid = $1"_s, {company.mid}),
              u"2"_s);

    const report::ReportDocument doc = run(windowRequest());
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(texts(doc, 0, u"qrdName1"_s), QStringList{u"가까운건재"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdName2"_s), QStringList{u"먼상사"_s});
    EXPECT_TRUE(texts(doc, 0, u"qrdName3"_s).isEmpty());
    EXPECT_EQ(texts(doc, 0, u"qrdupr1"_s), QStringList({u"100"_s, u"200"_s}));
    // Amounts are price times the request's quantity: 110 * 1 and 190 * 2.
    EXPECT_EQ(texts(doc, 0, u"qrdkumk2"_s), QStringList({u"110"_s, u"380"_s}));
    // The totals are without tax: 100 + 400 = 500 here, and 110 + 380 = 490 for the other
    // supplier.
    EXPECT_EQ(texts(doc, 0, u"qrdTotal1"_s), QStringList{u"500"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdTotal2"_s), QStringList{u"490"_s});
    EXPECT_EQ(texts(doc, 0, u"qrlNo"_s), QStringList{u"[ 0001 ]"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdfmdate"_s), QStringList{u"2026.12.10"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdstsename"_s), QStringList{u"현금"_s});
    EXPECT_TRUE(band(doc, 0, u"qbndPHead"_s));
}

// Six answers: five slots in customer-code order and "외 1곳"; a supplier that skipped a line
// shows empty cells there and its own estimate's total.
TEST_F(QuoteCompare, SixAnswersFillFiveSlotsAndCountTheRest)
{
    request(u"$$$$"_s, u"20261210"_s, u"0001"_s, 3);
    // Written from C106 down to C101, so names in rising order can't come from the order of the
    // inserts.
    for (int i = 6; i >= 1; --i) {
        const QString mid = supplier(u"C10%1"_s.arg(i), u"공급%1"_s.arg(i));
        estimate(mid, i == 2 ? QStringList{u"10"_s, {}, u"30"_s}
                             : QStringList{u"10"_s, u"20"_s, u"30"_s});
    }
    const report::ReportDocument doc = run(windowRequest());
    ASSERT_EQ(doc.pageCount(), 1);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(texts(doc, 0, u"qrdName%1"_s.arg(k)), QStringList{u"공급%1"_s.arg(k)});
    // Six answers less five slots leave one, C106.
    EXPECT_EQ(texts(doc, 0, u"qrlMore"_s), QStringList{u"외 1곳"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdupr2"_s), QStringList({u"10"_s, u"30"_s}));
    EXPECT_EQ(texts(doc, 0, u"qrdupr1"_s), QStringList({u"10"_s, u"20"_s, u"30"_s}));
    EXPECT_EQ(texts(doc, 0, u"qrdTotal1"_s), QStringList{u"140"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdTotal2"_s), QStringList{u"100"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdfdqty"_s), QStringList({u"1"_s, u"2"_s, u"3"_s}));
}

// Two suppliers whose estimates carry the same date and number keep their own lines and totals.
TEST_F(QuoteCompare, EqualEstimateKeysKeepTheirOwnLines)
{
    request(u"$$$$"_s, u"20261210"_s, u"0001"_s, 2);
    // Both estimates take the default date and number, so the supplier's mid alone tells their
    // lines apart. Each quotes a different line: 1 * 100 = 100 against 2 * 300 = 600.
    estimate(supplier(u"C101"_s, u"갑상사"_s), {u"100"_s, {}});
    estimate(supplier(u"C102"_s, u"을상사"_s), {{}, u"300"_s});
    const report::ReportDocument doc = run(windowRequest());
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(texts(doc, 0, u"qrdkumk1"_s), QStringList{u"100"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdkumk2"_s), QStringList{u"600"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdTotal1"_s), QStringList{u"100"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdTotal2"_s), QStringList{u"600"_s});
}

// Forty lines: the names repeat above the lines of page 2 only; the totals print once.
TEST_F(QuoteCompare, LongRequestRepeatsTheNamesOnLaterPages)
{
    request(u"$$$$"_s, u"20261210"_s, u"0001"_s, 40);
    QStringList prices;
    for (int i = 0; i < 40; ++i)
        prices << u"10"_s;
    estimate(supplier(u"C101"_s, u"긴견적상사"_s), prices);
    const report::ReportDocument doc = run(windowRequest());
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_FALSE(band(doc, 0, u"ColumnHeaderBand2"_s));
    ASSERT_TRUE(band(doc, 1, u"ColumnHeaderBand2"_s));
    EXPECT_EQ(texts(doc, 1, u"qrdName1"_s), QStringList{u"긴견적상사"_s});
    int lines = 0, totals = 0;
    // Counted over all pages, since where the lines break depends on the layout.
    for (int p = 0; p < doc.pageCount(); ++p) {
        lines += bandCount(doc, p, u"DetailBand1"_s);
        totals += bandCount(doc, p, u"QRBand1"_s);
    }
    EXPECT_EQ(lines, 40);
    EXPECT_EQ(totals, 1);
}

// From the centre: three requests (two of them of the same date and number in two warehouses)
// give three comparisons, each with its own head; an unanswered one is left out.
TEST_F(QuoteCompare, CentreRangeGivesAComparisonPerRequest)
{
    request(u"$$$$"_s, u"20261210"_s, u"0001"_s, 1);
    request(u"W2"_s, u"20261210"_s, u"0001"_s, 2);
    request(u"$$$$"_s, u"20261211"_s, u"0002"_s, 1);
    request(u"$$$$"_s, u"20261212"_s, u"0001"_s, 1);   // nobody answered
    const QString a = supplier(u"C101"_s, u"첫상사"_s);
    const QString b = supplier(u"C102"_s, u"둘상사"_s);   // not chosen
    estimate(a, {u"10"_s}, {u"$$$$"_s, u"20261210"_s, u"0001"_s}, u"20261211"_s, u"0001"_s);
    estimate(a, {u"20"_s, u"21"_s}, {u"W2"_s, u"20261210"_s, u"0001"_s}, u"20261211"_s, u"0002"_s);
    estimate(a, {u"30"_s}, {u"$$$$"_s, u"20261211"_s, u"0002"_s}, u"20261212"_s, u"0001"_s);
    // Answers the first request too, under the same estimate key as the first supplier's; it would
    // fill slot 2 of page 1 if the choice of customers were ignored.
    estimate(b, {u"99"_s}, {u"$$$$"_s, u"20261210"_s, u"0001"_s}, u"20261211"_s, u"0001"_s);
    ASSERT_TRUE(company.db.exec(
        u"insert into tm_site (tm_mid, tm_uid, scode, tm_chk) values ($1, 'U1', '$$$$', '0'), "
        "($1, 'U1', 'W2', '0')"_s,
        {company.mid}));
    // A tm_chk of '0' marks a chosen row and '1' one left out, so C102 must not print.
    ASSERT_TRUE(company.db.exec(
        u"insert into tm_customer (tm_mid, tm_uid, ccode, tm_chk) values ($1, 'U1', 'C101', '0'), "
        "($1, 'U1', 'C102', '1')"_s,
        {company.mid}));
    CompareCentre centre;
    centre.choices = ReportCentreChoices();
    // The range also takes in the request of 20261212, so that one is missing for want of an
    // answer, not because of its date.
    centre.choices.fromDateNo = u"202612010001"_s;
    centre.choices.toDateNo = u"202612209999"_s;
    centre.choices.siteNameInRemark = true;
    PrintRequest r;
    r.gsPrtCaller = u"0"_s;
    const report::ReportDocument doc = run(r, &centre);
    ASSERT_EQ(doc.pageCount(), 3);
    // Pages follow date and number; the two requests numbered 0001 of 20261210 come with warehouse
    // $$$$ before W2.
    const QString warehouses[] = {u"본사창고"_s, u"제2창고"_s, u"본사창고"_s};
    const QString numbers[] = {u"[ 0001 ]"_s, u"[ 0001 ]"_s, u"[ 0002 ]"_s};
    const QStringList prices[] = {{u"10"_s}, {u"20"_s, u"21"_s}, {u"30"_s}};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(texts(doc, p, u"qrdsname"_s), QStringList{warehouses[p]});
        EXPECT_EQ(texts(doc, p, u"qrlNo"_s), QStringList{numbers[p]});
        EXPECT_EQ(texts(doc, p, u"qrdName1"_s), QStringList{u"첫상사"_s});
        EXPECT_TRUE(texts(doc, p, u"qrdName2"_s).isEmpty());
        EXPECT_EQ(texts(doc, p, u"qrdupr1"_s), prices[p]);
    }

    // The request window names its warehouse: only that warehouse's request of the number.
    const report::ReportDocument one = run(windowRequest(u"W2"_s));
    ASSERT_EQ(one.pageCount(), 1);
    EXPECT_EQ(texts(one, 0, u"qrdsname"_s), QStringList{u"제2창고"_s});
    EXPECT_EQ(texts(one, 0, u"qrdupr1"_s), QStringList({u"20"_s, u"21"_s}));
}

}   // namespace
}   // namespace korvo
