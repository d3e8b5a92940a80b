// The comparison of quotations and the purchase order made from one, against the local network:
// the member's request, its suppliers' answers (their estimates in the member's database, set
// up with the maintenance login) and the order written from a chosen supplier.
#include "app/core/slipkind.h"
#include "platform/ui/bandedheader.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "purchase/inpord.h"
#include "purchase/inpordsub.h"
#include "purchase/viwfavordtemp.h"
#include "tests/purchase/purchase_fixture.h"
#include "tests/support/entryaccess.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// These two values key every query and estimate in the file; joined they give 202612100001, the
// basecode written on the request, on each estimate and expected on the finished order.
const QString kDate = u"20261210"_s;
const QString kNo = u"0001"_s;

// Suppliers are created per test as members of their own, so their rows lie outside the company's
// and have to be removed here by the ids collected in m_suppliers.
class InpOrdSub : public test::PurchaseFixture
{
protected:
    // The base SetUp runs first because it provides the company and its materials, which the
    // statements below insert against and update.
    void SetUp() override
    {
        test::PurchaseFixture::SetUp();
        // The request: three lines, the second with a fractional quantity; the member's
        // materials carry base-material codes.
        ASSERT_TRUE(company.db.exec(
            u"insert into favmast (member_mid, fmscode, fmdate, fmno, fmsucode, fmchk, fmtitle, "
            "fmman, stsetcon_stsecode, stdelicon_stdecode, fmrefer1, basecode) values ($1, '$$$$', "
            "$2, $3, '##########', '1', '자재 견적', '김담당', '01', '02', '오전 납품', $4)"_s,
            {company.mid, kDate, kNo, kDate + kNo}))
            << qPrintable(company.db.error());
        // Quantities are text cast to numeric in the SQL, so 2.5 reaches the database exactly.
        const QList<std::pair<const char16_t *, const char16_t *>> asked{{u"000000000001", u"10"},
                                                                         {u"000000000002", u"2.5"},
                                                                         {u"000000000003", u"4"}};
        for (int i = 0; i < asked.size(); ++i) {
            ASSERT_TRUE(company.db.exec(
                u"insert into favdetail (favmast_member_mid, favmast_fmscode, favmast_fmdate, "
                "favmast_fmno, fdsno, fdseq, stitem_stcode, fdicode, fdqty) values ($1, '$$$$', $2, "
                "$3, $4::numeric, $4::numeric, $5, '000', $6::numeric)"_s,
                {company.mid, kDate, kNo, QString::number(i + 1),
                 QString::fromUtf16(asked[i].first), QString::fromUtf16(asked[i].second)}))
                << qPrintable(company.db.error());
            ASSERT_TRUE(company.db.exec(u"update meitem set macode = $2 where member_mid = $1 "
                                        "and stitem_stcode = $3"_s,
                                        {company.mid, u"MA"_s + QString::number(i + 1),
                                         QString::fromUtf16(asked[i].first)}));
        }
    }
    void TearDown() override
    {
        // Each supplier's estimate lines are deleted before their headers, and the rows in enter
        // last.
        for (const QString &mid : std::as_const(m_suppliers)) {
            company.db.exec(u"delete from estdetail where estmast_member_mid = $1"_s, {mid});
            company.db.exec(u"delete from estmast where member_mid = $1"_s, {mid});
            company.db.exec(u"delete from meitem where member_mid = $1"_s, {mid});
            company.db.exec(u"delete from enter where member_mid = $1"_s, {mid});
        }
    }

    // A supplier that is the member's customer `ccode`, with its own materials for the
    // member's three (same names; base-material codes MA1..MA3) and one more ("자갈").
    QString supplier(const QString &ccode, const QString &name)
    {
        const QString mid = test::uniqueId(u"Q"_s);
        // The id is noted before the first insert, so TearDown also clears a supplier whose setup
        // stopped halfway.
        m_suppliers << mid;
        // The same number goes into the supplier's own enter row and into the company's customer
        // row, and it differs between suppliers: C101 gives 901-00- followed by the last five
        // characters of the member id.
        const QString eno = u"9"_s + ccode.right(2) + u"-00-"_s + mid.right(5);
        EXPECT_TRUE(company.db.exec(u"insert into enter (member_mid, ecode, eno, ename) values "
                                    "($1, '00', $2, $3)"_s,
                                    {mid, eno, name}));
        EXPECT_TRUE(company.db.exec(u"insert into customer (member_mid, ccode, cname, cno, cchk) "
                                    "values ($1, $2, $3, $4, '0')"_s,
                                    {company.mid, ccode, name, eno}))
            << qPrintable(company.db.error());
        // The copied code keeps twelve characters: 000000000001 becomes S00000000001. Because it
        // differs from the company's code, a match between the two has to come from something
        // else, such as macode. The extra material has a null macode and so nothing to match on.
        EXPECT_TRUE(company.db.exec(
            u"insert into meitem (member_mid, stitem_stcode, meicode, stname, stsize, stunit, macode) "
            "select $1, 'S' || right(stitem_stcode, 11), '000', stname, stsize, stunit, macode "
            "from meitem where member_mid = $2 and stitem_stcode like '00000000000_' "
            "union all select $1, 'S00000000009', '000', '자갈', '25mm', '㎥', null"_s,
            {mid, company.mid}))
            << qPrintable(company.db.error());
        return mid;
    }
    // An estimate of the supplier answering the request, sent ("1") or not; prices per line
    // of the request (empty: not quoted), and optionally the extra material.
    void estimate(const QString &mid, const QString &date, const QList<QString> &prices,
                  const QString &state = u"1"_s, const QString &extraPrice = {})
    {
        // The emf columns point back at the company's request. The number is fixed at 0001, so a
        // supplier can have one estimate per date, and the totals stay 0 until the lines are in.
        ASSERT_TRUE(company.db.exec(
            u"insert into estmast (member_mid, emdate, emno, emccode, emfmid, emfscode, emfdate, "
            "emfno, emchk, basecode, emkumk, emvat, emtkumk) values ($1, $2, '0001', 'B001', $3, "
            "'$$$$', $4, $5, $6, $7, 0, 0, 0)"_s,
            {mid, date, company.mid, kDate, kNo, state, kDate + kNo}))
            << qPrintable(company.db.error());
        // The first three quantities repeat those of the request; the fourth, 3, belongs to the
        // extra material.
        const QStringList qty{u"10"_s, u"2.5"_s, u"4"_s, u"3"_s};
        QList<QString> all = prices;
        // The extra price has to land at index 3, so callers pass exactly three request prices and
        // use an empty string for a line that is not quoted.
        all << extraPrice;
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].isEmpty())
                continue;
            const QString code =
                i < 3 ? u"S0000000000"_s + QString::number(i + 1) : u"S00000000009"_s;
            ASSERT_TRUE(company.db.exec(
                u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno, "
                "edseq, stitem_stcode, edicode, edqty, edupr, edkumk) values ($1, $2, '0001', "
                "$3::numeric, $3::numeric, $4, '000', $5::numeric, $6::numeric, "
                "$5::numeric * $6::numeric)"_s,
                {mid, date, QString::number(i + 1), code, qty[i], all[i]}))
                << qPrintable(company.db.error());
        }
        // The header totals are derived from the stored lines. Prices 90, 190 and 290 give 900 +
        // 475 + 1160 = 2535, tax 253.5 and total 2788.5. At least one line must be quoted, because
        // a sum over no rows is null.
        ASSERT_TRUE(company.db.exec(
            u"update estmast e set emkumk = s.k, emvat = s.k * 0.1, emtkumk = s.k * 1.1 from "
            "(select sum(edkumk) k from estdetail where estmast_member_mid = $1 and "
            "estmast_emdate = $2) s where e.member_mid = $1 and e.emdate = $2"_s,
            {mid, date}));
    }

    // Opens the comparison directly on the request, without the host. A test that expects a
    // message must create its MsgBoxScript before calling this, as the message appears while the
    // request is being opened.
    std::unique_ptr<TfrmInpOrdSub> compare()
    {
        auto w = std::make_unique<TfrmInpOrdSub>(company.ctx, host);
        EXPECT_TRUE(w->openRequest(u"$$$$"_s, kDate, kNo));
        return w;
    }
    QString price(const TfrmInpOrdSub &w, int row, int slot) const
    {
        // Each slot takes two grid columns starting at column 4, so slot 0 has its price in column
        // 4, slot 1 in column 6 and slot 4 in column 12. The cell call takes the column before the
        // row.
        return w.DBAdvGrid1->cell(4 + 2 * slot, row);
    }

    // Member ids made by supplier(), kept only so that TearDown can delete their rows.
    QStringList m_suppliers;
};

// Two suppliers each have two estimates. The first sent both, so its later one counts; the
// second's later one has state 3, so the earlier, sent one must be used even though a newer date
// exists.
TEST_F(InpOrdSub, SupplierThatAnsweredTwiceHasOneSlotFromItsLatestEstimate)
{
    const QString a = supplier(u"C101"_s, u"가나건재"_s);
    const QString b = supplier(u"C102"_s, u"다라상사"_s);
    estimate(a, u"20261211"_s, {u"100"_s, u"200"_s, u"300"_s});
    estimate(a, u"20261212"_s, {u"90"_s, u"190"_s, u"290"_s});
    estimate(b, u"20261211"_s, {u"95"_s, u"210"_s, {}});
    estimate(b, u"20261212"_s, {u"1"_s, u"1"_s, u"1"_s}, u"3"_s);   // written, never sent

    MsgBoxScript script;
    auto w = compare();
    EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u" | "_s));
    ASSERT_EQ(w->slots().size(), 2);
    EXPECT_EQ(w->slots()[0].ccode, u"C101"_s);
    EXPECT_EQ(w->slots()[0].emdate, u"20261212"_s);
    EXPECT_EQ(w->slots()[1].ccode, u"C102"_s);
    EXPECT_EQ(w->rbSlot[0]->text(), u"가나건재"_s);
    // The window is never shown here, so isVisible would be false for every button; isVisibleTo
    // tells whether this one is hidden in its own right.
    EXPECT_FALSE(w->rbSlot[2]->isVisibleTo(w.get()));
    EXPECT_EQ(w->gridHeader->bandOf(4)->caption, u"가나건재"_s);
    // The latest estimate's total, not both estimates'.
    EXPECT_EQ(w->edtTkumk[0]->text().trimmed(), u"2,789"_s);   // 2535 and its tax

    // One line per request line; each price is one estimate's price, never a sum.
    ASSERT_EQ(w->rows().size(), 3);
    EXPECT_EQ(price(*w, 0, 0), u"90"_s);
    EXPECT_EQ(price(*w, 1, 0), u"190"_s);
    EXPECT_EQ(price(*w, 0, 1), u"95"_s);
    EXPECT_EQ(price(*w, 1, 1), u"210"_s);
    EXPECT_TRUE(price(*w, 2, 1).isEmpty());   // not quoted by the second supplier
    EXPECT_EQ(w->DBAdvGrid1->cell(3, 1), u"2.5"_s);

    // The member link: the estimates' own lines, the one without a material of the member
    // shown with an empty code.
    w->rb7->setChecked(true);
    ASSERT_EQ(w->slots().size(), 2);
    ASSERT_EQ(w->rows().size(), 3);
    estimate(b, u"20261213"_s, {u"96"_s, {}, {}}, u"1"_s, u"40"_s);
    // Checking a radio button that is already checked emits no toggle, so the test goes to rb6 and
    // back to make the window read the new estimate.
    w->rb6->setChecked(true);
    w->rb7->setChecked(true);
    ASSERT_EQ(w->rows().size(), 4);
    EXPECT_EQ(w->rows()[3].stname, u"자갈"_s);
    EXPECT_TRUE(w->rows()[3].stcode.isEmpty());
    // The price 96 replaces the 95 of the supplier's earlier estimate in the same slot.
    EXPECT_EQ(w->rows()[0].slot[1].upr, Decimal(96));
}

TEST_F(InpOrdSub, MoreThanFiveSuppliersAreToldAndTheFirstFiveByCodeCompared)
{
    // Suppliers are created from C206 down to C201, so an order by code cannot come about merely
    // from the order of insertion.
    for (int i = 6; i >= 1; --i) {
        const QString mid = supplier(u"C20"_s + QString::number(i), u"업체"_s + QString::number(i));
        estimate(mid, u"20261211"_s, {QString::number(100 + i), {}, {}});
    }
    MsgBoxScript script;
    auto w = compare();
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_EQ(script.texts()[0], tooManySuppliersText(6));
    ASSERT_EQ(w->slots().size(), 5);
    EXPECT_EQ(w->slots()[0].ccode, u"C201"_s);
    EXPECT_EQ(w->slots()[4].ccode, u"C205"_s);
    // Supplier i quotes 100 + i, so the fifth slot must show 105 from C205, and C206 with 106 is
    // the one left out.
    EXPECT_EQ(price(*w, 0, 4), u"105"_s);
}

// Follows one order from the choice of a supplier through the order dialog to the stored rows and
// the order window, using the third slot so that a mix-up with the first would show in the prices.
TEST_F(InpOrdSub, OrderFromSlotThreeKeepsFractionalQuantityAndShowsTheOrder)
{
    for (int i = 1; i <= 3; ++i) {
        const QString mid = supplier(u"C30"_s + QString::number(i), u"공급"_s + QString::number(i));
        estimate(mid, u"20261211"_s,
                 {QString::number(1000 * i), QString::number(1000 * i) + u".5"_s,
                  i == 2 ? QString() : QString::number(300 * i)});
    }
    auto w = compare();
    ASSERT_EQ(w->slots().size(), 3);
    {
        // With no radio button checked the click must stop at this message. The script has its own
        // scope so that the one below starts empty.
        MsgBoxScript script;
        w->btnOrderClick();
        EXPECT_EQ(script.texts(), QStringList{u"거래처를 선택하여 주십시오."_s});
    }
    w->rbSlot[2]->setChecked(true);
    EXPECT_EQ(w->DBAdvGrid1->cell(3, 1), u"2.5"_s);

    MsgBoxScript script;
    // The callback has to be registered before the click, because the order dialog is modal and
    // btnOrderClick returns only once it has closed.
    test::whenOpen(u"frmViwFavOrdTemp"_s, [](QWidget *d) {
        auto *order = qobject_cast<TfrmViwFavOrdTemp *>(d);
        ASSERT_NE(order, nullptr);
        // Year, month and day are packed into one number. This is the date the dialog proposes by
        // itself, and the queries below look for the order on that day.
        EXPECT_EQ(order->spedYY->value() * 10000 + order->spedMM->value() * 100
                      + order->spedDD->value(),
                  20261213);
        order->btnMakeClick();
    });
    w->btnOrderClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);   // the comparison is closed
    EXPECT_TRUE(script.texts().contains(u"전송작업을 완료하였습니다"_s))
        << qPrintable(script.texts().join(u" | "_s));

    const auto header = company.db.query(
        u"select omno, omccode, omchk, omman, stsetcon_stsecode, stdelicon_stdecode, omrefer1, "
        "basecode, omkumk::text, omtkumk::text from ordmast where site_member_mid = $1 "
        "and site_scode = '$$$$' and omdate = '20261213'"_s,
        {company.mid});
    ASSERT_EQ(header.size(), 1);
    // Column 0, the order number, is left out here and compared with the order window further
    // down. From the person in charge to the basecode, the values equal those of the request.
    EXPECT_EQ(header[0].mid(1, 7), (QStringList{u"C303"_s, u"3"_s, u"김담당"_s, u"01"_s, u"02"_s,
                                                u"오전 납품"_s, kDate + kNo}));
    // The totals of the lines: 30000 + 7501.25 + 3600, and a tenth of it as tax.
    EXPECT_EQ(Decimal::fromText(header[0][8]), Decimal::fromText(u"41101.25"));
    EXPECT_EQ(Decimal::fromText(header[0][9]), Decimal::fromText(u"45211.375"));
    const auto lines = company.db.query(
        u"select odsno::text, stitem_stcode, odqty::text, odupr::text, odkumk::text from "
        "orddetail where ordmast_site_member_mid = $1 and ordmast_omdate = '20261213' "
        "order by odsno"_s,
        {company.mid});
    // The material codes are the company's own, not the supplier's S codes, and the second line
    // keeps its quantity: 2.5 x 3000.5 = 7501.25.
    const QList<QStringList> expected{{u"1"_s, u"000000000001"_s, u"10"_s, u"3000"_s, u"30000"_s},
                                      {u"2"_s, u"000000000002"_s, u"2.5"_s, u"3000.5"_s,
                                       u"7501.25"_s},
                                      {u"3"_s, u"000000000003"_s, u"4"_s, u"900"_s, u"3600"_s}};
    ASSERT_EQ(lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i][0], expected[i][0]);
        EXPECT_EQ(lines[i][1], expected[i][1]);
        EXPECT_EQ(Decimal::fromText(lines[i][2]), Decimal::fromText(expected[i][2]));
        EXPECT_EQ(Decimal::fromText(lines[i][3]), Decimal::fromText(expected[i][3]));
        EXPECT_EQ(Decimal::fromText(lines[i][4]), Decimal::fromText(expected[i][4]));
    }
    // The order window shows the new order.
    auto *ord = qobject_cast<TfrmInpOrd *>(host.findForm(u"frmInpOrd"_s));
    ASSERT_NE(ord, nullptr);
    EXPECT_EQ(ord->dayText(), u"20261213"_s);
    EXPECT_EQ(test::entry(*ord).edtNo->text(), header[0][0]);
    EXPECT_EQ(test::entry(*ord).cdstDetail.recordCount(), 3);
}

// Drives the order dialog directly through both refusals, so its own checks are tested even where
// the comparison window would have stopped earlier.
TEST_F(InpOrdSub, OrderRefusedWithoutTheOrderRightOrOnAClosedDay)
{
    const QString mid = supplier(u"C401"_s, u"마바건재"_s);
    estimate(mid, u"20261211"_s, {u"100"_s, {}, {}});
    struct Case
    {
        const char *what;
        int tag;
        int year;
        QString message;
    };
    // Tag 1 takes the order right away and tag 0 gives it back, so the second case can fail only
    // because of its date, moved into 2025.
    const Case cases[] = {{"view only", 1, 2026, u"발주서를 작성할 권한이 없습니다."_s},
                          {"closed day", 0, 2025, u"마감일이전에는 전표의 추가가 불가합니다"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        host.setMenuTag(u"mitmOrder"_s, c.tag);
        auto w = compare();
        w->rbSlot[0]->setChecked(true);
        // This builds by hand what the comparison would pass on: the request, the chosen
        // supplier's code and the lines quoted in slot 0.
        QuotationOrder order{w->request(), w->slots()[0].ccode, quoteOrderLines(w->rows(), 0)};
        TfrmViwFavOrdTemp d(company.ctx, host, w.get());
        // The order has to be handed over before FormCreate, which sets the dialog up from it.
        d.takeHandOver(order);
        ASSERT_TRUE(d.FormCreate().ok());
        d.spedYY->setValue(c.year);
        MsgBoxScript script;
        d.btnMakeClick();
        EXPECT_TRUE(script.texts().contains(c.message))
            << qPrintable(script.texts().join(u" | "_s));
        EXPECT_TRUE(d.writtenNumber().isEmpty());
        // Only the missing right is checked here; on the closed day the comparison would go on and
        // open the modal order dialog, which nothing in this test would close.
        if (c.tag != 0) {
            // The comparison says so before it asks anything.
            script.clear();
            w->btnOrderClick();
            EXPECT_EQ(script.texts(), QStringList{c.message});
        }
    }
    // Counted once after both cases, so a row written by either attempt fails the test.
    EXPECT_EQ(company.db.value(u"select count(*) from ordmast where site_member_mid = $1"_s,
                               {company.mid}),
              u"0"_s);
}

TEST_F(InpOrdSub, OpenedByNameOnTheRequestHandedOver)
{
    const QString mid = supplier(u"C501"_s, u"사아상사"_s);
    estimate(mid, u"20261211"_s, {u"100"_s, u"200"_s, {}});
    {
        // No request handed over: said so, nothing opens.
        MsgBoxScript script;
        EXPECT_EQ(host.openForm(u"frmInpOrdSub"_s, u"견적 비교"_s), nullptr);
        EXPECT_EQ(script.texts(),
                  QStringList{u"견적을 비교할 견적의뢰서를 먼저 선택해 주십시오."_s});
    }
    // Starts at -1 so that the check at the end fails if the callback never ran; the host returns
    // null both for a refusal and for a dialog that has finished.
    int rows = -1;
    test::whenOpen(u"frmInpOrdSub"_s, [&rows](QWidget *d) {
        auto *w = qobject_cast<TfrmInpOrdSub *>(d);
        ASSERT_NE(w, nullptr);
        rows = int(w->rows().size());
        w->btnClose->click();
    });
    EXPECT_EQ(host.openForm(u"frmInpOrdSub"_s, u"견적 비교"_s,
                            handing(QuotationRequestKey{u"$$$$"_s, kDate, kNo})),
              nullptr);   // a dialog that ran
    // The request has three lines, but the only supplier left the third unquoted, and a line
    // without a price from anyone gets no row.
    EXPECT_EQ(rows, 2);
}

TEST_F(InpOrdSub, RequestNobodyAnsweredOpensNoWindow)
{
    // The window's own opening refuses, so the host shows nothing.
    TfrmInpOrdSub w(company.ctx, host);
    w.takeHandOver({u"$$$$"_s, kDate, kNo});
    MsgBoxScript script;
    EXPECT_FALSE(w.FormCreate());
    EXPECT_EQ(script.texts(), QStringList{u"견적서를 보낸 거래처가 없습니다."_s});
}

}   // namespace
}   // namespace korvo
