// The customer-price windows: one customer's prices with their usage, the cross table of all
// customers, and the price change started from it.
#include "master/inpcustupr.h"
#include "master/inpcustupr1.h"
#include "master/updcupr.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/ribbon.h"
#include "tests/master/master_fixture.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;

namespace {

// The cases insert prices for these codes but not the materials themselves, so the fixture must
// provide them. Lists sorted by name show sand (모래), cement (시멘트), steel (철근), which is not the
// order of the codes.
const QString kCement = u"000000000001"_s;
const QString kSand = u"000000000002"_s;
const QString kSteel = u"000000000003"_s;

// A price row: customer, warehouse, material and the seven prices (cuupr1..7).
bool addPrice(MasterFixture &f, const QString &ccode, const QString &scode, const QString &code,
              const QString &prices)
{
    // The prices come as one comma-separated text that the server splits into an array, so
    // "1,2,3,4,5,6,5500" puts 5500 in cuupr7. Give all seven: a missing entry reads as null, and
    // an eighth is ignored.
    return f.company.db.exec(
        u"insert into custupr (customer_member_mid, customer_ccode, cuscode, stitem_stcode, "
        "cuupr1, cuupr2, cuupr3, cuupr4, cuupr5, cuupr6, cuupr7) "
        "select $1, $2, $3, $4, p[1], p[2], p[3], p[4], p[5], p[6], p[7] "
        "from (select string_to_array($5, ',')::numeric[] p) x"_s,
        {f.company.mid, ccode, scode, code, prices});
}

// Turns each record into one text with its fields joined by '|', in the order of the given names,
// so a whole list can be compared in one check that covers its order and length too.
QStringList rows(ClientDataSet &ds, const QStringList &fields)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList cells;
        for (const QString &field : fields)
            cells.append(ds.textAt(r, ds.fieldIndex(field)));
        out.append(cells.join(u'|'));
    }
    return out;
}

// Gives null when the window does not open, so callers must check before use. No price list is
// loaded yet; that takes btnOpenClick().
TfrmInpCustupr *openPrices(MasterFixture &f, const QString &ccode)
{
    auto *w = f.open<TfrmInpCustupr>(u"frmInpCustUpr"_s, u"거래처별 단가관리"_s);
    if (!w)
        return nullptr;
    w->edtCustCode->setText(ccode);
    // Setting the text does not move the focus, so the exit handler is called by hand. The
    // customer's name and kind labels are expected to be filled after it.
    w->edtCustCodeExit();
    return w;
}

}   // namespace

TEST(InpCustupr, OneCustomersPricesByWarehouse)
{
    MasterFixture f;
    ASSERT_TRUE(addPrice(f, u"C001"_s, u"$$$$"_s, kCement, u"1,2,3,4,5,6,5500"_s));
    ASSERT_TRUE(addPrice(f, u"C001"_s, u"W2"_s, kCement, u"1,2,3,4,5,6,5600"_s));
    ASSERT_TRUE(addPrice(f, u"C001"_s, u"$$$$"_s, kSand, u"0,0,0,0,0,0,31000"_s));
    // A price of another customer, which must not appear in the list for C001.
    ASSERT_TRUE(addPrice(f, u"C002"_s, u"$$$$"_s, kSteel, u"0,0,0,0,0,0,880000"_s));
    auto *w = openPrices(f, u"C001"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->elblCustName->text(), u"대한건설"_s);
    EXPECT_EQ(w->elblCustgubn->text(), u"매입/매출"_s);

    // All warehouses: a row per warehouse, by name and then warehouse; steel has no price.
    w->btnOpenClick();
    EXPECT_EQ(rows(w->cdstCustupr, {u"stname"_s, u"sname"_s, u"cuupr7"_s}),
              (QStringList{u"모래|본사창고|31000"_s, u"시멘트|본사창고|5500"_s,
                           u"시멘트|제2창고|5600"_s}));
    // The list now matches the chosen conditions, so opening it again is locked.
    EXPECT_FALSE(w->btnOpen->isEnabled());
    // The count shows in the window's own status line; the main window's panels are left alone.
    EXPECT_EQ(w->stsbWork->panelText(0), u"※자재갯수 : 1 / 3"_s);
    EXPECT_EQ(f.host.stsbWork()->panelText(0), QString());

    // One warehouse.
    w->rbtnSite->setChecked(true);
    w->edtScode->setText(u"W2"_s);
    w->elblSiteName->setText(u"제2창고"_s);
    EXPECT_FALSE(w->cdstCustupr.isActive());   // a new warehouse closes the list
    w->btnOpenClick();
    EXPECT_EQ(rows(w->cdstCustupr, {u"stname"_s, u"sname"_s, u"cuupr7"_s}),
              QStringList{u"시멘트|제2창고|5600"_s});

    // A typed price is stored at once.
    ASSERT_TRUE(w->cdstCustupr.edit());
    w->cdstCustupr.fieldByName(u"cuupr3"_s).setValue(u"4800"_s);
    ASSERT_TRUE(w->cdstCustupr.post().ok());
    // Reading cuupr7 as well shows that the update changed the typed price and left its neighbour
    // alone.
    EXPECT_EQ(f.column(u"select cuupr3::text || '/' || cuupr7::text from custupr where "
                       "customer_member_mid = $1 and cuscode = 'W2'"_s),
              QStringList{u"4800/5600"_s});
}

TEST(InpCustupr, APriceRowIsDeletedOnlyAfterTheQuestion)
{
    MasterFixture f;
    ASSERT_TRUE(addPrice(f, u"C001"_s, u"$$$$"_s, kCement, u"1,2,3,4,5,6,5500"_s));
    auto *w = openPrices(f, u"C001"_s);
    ASSERT_NE(w, nullptr);
    w->btnOpenClick();
    ASSERT_EQ(w->cdstCustupr.recordCount(), 1);
    const QString count = u"select count(*)::text from custupr where customer_member_mid = $1"_s;

    MsgBoxScript script;
    // The same record is deleted twice, first with No and then with Yes. The count is read from
    // the database each time, so a row that only vanished from the list would not pass.
    script.answer(IDNO);
    EXPECT_FALSE(w->cdstCustupr.deleteRecord().ok());
    EXPECT_EQ(f.column(count), QStringList{u"1"_s});
    ASSERT_EQ(script.shown().size(), 1) << qPrintable(script.texts().join(u'|'));
    EXPECT_EQ(script.shown().at(0).caption, u"단가삭제"_s);
    script.answer(IDYES);
    EXPECT_TRUE(w->cdstCustupr.deleteRecord().ok());
    EXPECT_EQ(f.column(count), QStringList{u"0"_s});
}

TEST(InpCustupr, ViewOnlyNeitherEditsNorDeletes)
{
    MasterFixture f;
    // The tag has to be on the menu entry before openPrices() creates the window.
    f.host.setMenuTag(u"mitmCustupr"_s, 1);
    ASSERT_TRUE(addPrice(f, u"C001"_s, u"$$$$"_s, kCement, u"1,2,3,4,5,6,5500"_s));
    auto *w = openPrices(f, u"C001"_s);
    ASSERT_NE(w, nullptr);
    w->btnOpenClick();
    MsgBoxScript script;
    // No answer is scripted, since no question may come up: the deletion has to fail silently,
    // before asking.
    EXPECT_FALSE(w->cdstCustupr.deleteRecord().ok());
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(w->grdCustupr->isReadOnly());
}

// One usage row per slip with the highest price of the material on it; the row's warehouse
// limits every kind but estimates.
TEST(InpCustupr, UsageListsEachSlipOnceWithItsHighestPrice)
{
    MasterFixture f;
    ASSERT_TRUE(addPrice(f, u"C001"_s, u"$$$$"_s, kCement, u"1,2,3,4,5,6,5500"_s));
    auto &db = f.company.db;
    const QString mid = f.company.mid;
    // Slip 0001 of the same date exists in both warehouses, so date and number alone do not
    // identify a slip. The third slip belongs to another customer.
    ASSERT_TRUE(db.exec(u"insert into supmast (site_member_mid, site_scode, smdate, smno, smccode) "
                        "values ($1, '$$$$', '20261201', '0001', 'C001'), "
                        "($1, 'W2', '20261201', '0001', 'C001'), "
                        "($1, '$$$$', '20261205', '0002', 'C002')"_s,
                        {mid}));
    // The first slip has the material twice, at 5000 and 5200, and must give one row with 5200.
    // The prices 9999 (warehouse W2) and 7777 (customer C002) are higher on purpose: if either
    // filter were lost, they would show up in the result.
    ASSERT_TRUE(
        db.exec(u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, "
                "supmast_smdate, supmast_smno, sdsno, stitem_stcode, sdqty, sdupr, sdkumk) values "
                "($1, '$$$$', '20261201', '0001', 1, $2, 1, 5000, 5000), "
                "($1, '$$$$', '20261201', '0001', 2, $2, 1, 5200, 5200), "
                "($1, 'W2', '20261201', '0001', 1, $2, 1, 9999, 9999), "
                "($1, '$$$$', '20261205', '0002', 1, $2, 1, 7777, 7777)"_s,
                {mid, kCement}));
    // The estimate is inserted without a warehouse, so the warehouse of the price row cannot limit
    // it.
    ASSERT_TRUE(db.exec(u"insert into estmast (member_mid, emdate, emno, emccode) "
                        "values ($1, '20261130', '0003', 'C001')"_s,
                        {mid}));
    ASSERT_TRUE(db.exec(u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, "
                        "edsno, stitem_stcode, edqty, edupr, edkumk) "
                        "values ($1, '20261130', '0003', 1, $2, 1, 4900, 4900)"_s,
                        {mid, kCement}));
    auto *w = openPrices(f, u"C001"_s);
    ASSERT_NE(w, nullptr);
    w->btnOpenClick();

    MsgBoxScript script;
    script.answer(IDNO);
    w->btnUseClick();
    // Index 1 is the box after the question, the notice of cancellation, which has an empty
    // caption. value() gives an empty text if that box is absent, so the check fails without an
    // out-of-range access.
    EXPECT_EQ(boxes(script).value(1), u"|사용자가 작업을 취소하였습니다."_s);
    // isHidden() reads the panel's own state, so the result does not depend on whether the window
    // around it is on screen.
    EXPECT_TRUE(w->pnlUse->isHidden());
    script.answer(IDYES);
    w->btnUseClick();
    // While the usage panel is open its button is locked and shows a busy text; closing the panel
    // puts the usual text back.
    EXPECT_FALSE(w->btnUse->isEnabled());
    EXPECT_EQ(w->btnUse->text(), u"조회 중!"_s);
    EXPECT_EQ(rows(w->cdsUse, {u"gubn"_s, u"udate"_s, u"num"_s, u"upr"_s}),
              (QStringList{u"납품|2026.12.01|0001|5200"_s, u"견적|2026.11.30|0003|4900"_s}));
    w->btnUseCloseClick();
    EXPECT_TRUE(w->pnlUse->isHidden());
    EXPECT_EQ(w->btnUse->text(), u"사용현황조회"_s);
}

TEST(InpCustupr1, CrossTableOfCustomers)
{
    MasterFixture f;
    // Marks all customers of the company for the cross table. In the case with 120 customers this
    // step is left out, and the fixture's own customers do not appear there.
    ASSERT_TRUE(f.company.db.exec(u"update customer set cchk = '2' where member_mid = $1"_s,
                                  {f.company.mid}));
    // C001 has different prices in cuupr4 and cuupr7, so the expected 5500 shows that the table
    // starts on cuupr7.
    ASSERT_TRUE(addPrice(f, u"C001"_s, u"$$$$"_s, kCement, u"0,0,0,4100,0,0,5500"_s));
    ASSERT_TRUE(addPrice(f, u"C002"_s, u"$$$$"_s, kCement, u"0,0,0,0,0,0,5300"_s));
    // This price is for warehouse W2. The query runs for '$$$$', so sand must still show 0 for
    // C002 and not 99.
    ASSERT_TRUE(addPrice(f, u"C002"_s, u"W2"_s, kSand, u"0,0,0,0,0,0,99"_s));
    auto *w = f.open<TfrmInpCustupr1>(u"frmInpCustUpr1"_s, u"거래처별 단가조회"_s);
    ASSERT_NE(w, nullptr);

    MsgBoxScript script;
    // The warehouse is still empty, so the click ends in the message and loads nothing.
    w->btnQueryClick();
    EXPECT_EQ(boxes(script), QStringList{u"창고입력오류|검색할 창고를 입력해주십시오."_s});
    w->edtScode->setText(u"$$$$"_s);
    w->btnQueryClick();
    ASSERT_EQ(w->keptCustomers().size(), 2);
    EXPECT_EQ(w->keptCustomers().at(0).code, u"C001"_s);   // 대한건설 before 한빛상사
    // Every named material, 0 where a customer has no price at this warehouse.
    EXPECT_EQ(rows(w->cdstCustupr, {u"stname"_s, u"upr1"_s, u"cupr1"_s, u"cupr2"_s}),
              (QStringList{u"모래|30000|0|0"_s, u"시멘트|5000|5500|5300"_s, u"철근|900000|0|0"_s}));
    EXPECT_EQ(w->chosenCustomer(), 0);
    EXPECT_FALSE(w->btnQuery->isEnabled());

    // "매입" looks at receipt prices, "매출" back at delivery prices.
    w->rbtnBuy->setChecked(true);
    EXPECT_TRUE(w->rbtnWupr->isChecked());
    EXPECT_TRUE(w->btnQuery->isEnabled());
    w->rbtnSale->setChecked(true);
    EXPECT_TRUE(w->rbtnSupr->isChecked());

    // Choosing a cell of the second customer's column chooses that customer, and it stays.
    w->btnQueryClick();
    // The column is looked up by field name, since its position depends on the columns placed
    // before it.
    const int column = w->grdCustupr->columnIndex(u"cupr2"_s);
    ASSERT_GE(column, 0);
    w->grdCustupr->setCurrentIndex(w->grdCustupr->model()->index(1, column));
    EXPECT_EQ(w->chosenCustomer(), 1);
    // Column 1 is not a customer's price column, so moving there must not reset the choice to the
    // first customer.
    w->grdCustupr->setCurrentIndex(w->grdCustupr->model()->index(0, 1));
    EXPECT_EQ(w->chosenCustomer(), 1);
}

// View only on the price entry: the cross table selects whole rows, before and after a load,
// and no range can be set.
TEST(InpCustupr1, ViewOnlySelectsWholeRowsWithoutRanges)
{
    MasterFixture f;
    ASSERT_TRUE(f.company.db.exec(u"update customer set cchk = '2' where member_mid = $1"_s,
                                  {f.company.mid}));
    // The tag sits on the price entry's menu item and not on one for the cross table, so the right
    // to change prices is what decides here.
    f.host.setMenuTag(u"mitmCustupr"_s, 1);
    auto *w = f.open<TfrmInpCustupr1>(u"frmInpCustUpr1"_s, u"거래처별 단가조회"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->grdCustupr->selectionBehavior(), QAbstractItemView::SelectRows);
    w->edtScode->setText(u"$$$$"_s);
    w->btnQueryClick();
    ASSERT_TRUE(w->cdstCustupr.isActive());
    // The handler is called directly, which gets past the disabled button. The handler itself must
    // therefore leave the selection mode as it was.
    w->btnRan1Click();
    EXPECT_EQ(w->grdCustupr->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(w->grdCustupr->selectionMode(), QAbstractItemView::SingleSelection);
    for (QPushButton *b : {w->btnRan1, w->btnRan2, w->btnRan3})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    w->rbtnByCode->setChecked(true);   // a choice releases a range: still whole rows
    EXPECT_EQ(w->grdCustupr->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(w->btnRan1->isEnabled());
}

TEST(InpCustupr1, AHundredCustomersAreShownAndTheRestSaid)
{
    MasterFixture f;
    // Makes K001 to K120, with the number padded to three digits so that text order equals number
    // order.
    ASSERT_TRUE(f.company.db.exec(
        u"insert into customer (member_mid, ccode, cname, cchk) "
        "select $1, 'K' || lpad(i::text, 3, '0'), '거래처' || lpad(i::text, 3, '0'), '2' "
        "from generate_series(1, 120) i"_s,
        {f.company.mid}));
    auto *w = f.open<TfrmInpCustupr1>(u"frmInpCustUpr1"_s, u"거래처별 단가조회"_s);
    ASSERT_NE(w, nullptr);
    w->edtScode->setText(u"$$$$"_s);
    // Ordering by code makes the cut predictable: K001 to K100 are kept and the last 20 customers
    // are left out.
    w->rbtnByCode->setChecked(true);
    MsgBoxScript script;
    w->btnQueryClick();
    ASSERT_EQ(w->keptCustomers().size(), TfrmInpCustupr1::kMaxCustomers);
    EXPECT_EQ(w->keptCustomers().first().code, u"K001"_s);
    EXPECT_EQ(w->keptCustomers().last().code, u"K100"_s);
    EXPECT_GE(w->grdCustupr->columnIndex(u"cupr100"_s), 0);
    // One box for the whole load, and it names the full number found, 120, not the number shown.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.shown().at(0).text.contains(u"120"_s));
}

// The price change from the cross table: the chosen customer, the marked materials, one run.
TEST(UpdCupr, CopiesScaledMemberPricesToTheChosenCustomer)
{
    MasterFixture f;
    ASSERT_TRUE(f.company.db.exec(u"update customer set cchk = '2' where member_mid = $1"_s,
                                  {f.company.mid}));
    // 1005 is chosen for the rounding: 50 % of it is 502.5, exactly between two whole prices.
    ASSERT_TRUE(f.company.db.exec(u"update meitem set mesupr = 1005 where member_mid = $1 "
                                  "and stitem_stcode = $2"_s,
                                  {f.company.mid, kSand}));
    // Seven different prices make it visible if the run writes to any column but cuupr7. Sand gets
    // no row for C002, so the run has to insert one there and update one for cement.
    ASSERT_TRUE(addPrice(f, u"C002"_s, u"$$$$"_s, kCement, u"11,12,13,14,15,16,17"_s));
    auto *w = f.open<TfrmInpCustupr1>(u"frmInpCustUpr1"_s, u"거래처별 단가조회"_s);
    ASSERT_NE(w, nullptr);
    w->edtScode->setText(u"$$$$"_s);
    w->btnQueryClick();
    w->chooseCustomer(1);   // C002
    // Starting a range is what enables btnRan2, and the rows to change are marked only after it.
    w->btnRan1Click();
    EXPECT_TRUE(w->btnRan2->isEnabled());
    // Cement and sand marked, steel not.
    auto *selection = w->grdCustupr->selectionModel();
    // Rows 0 and 1 are sand and cement, as the table is sorted by name. Select without a clear
    // flag adds the second row to the first, and Rows extends each mark over the full row.
    for (int row : {0, 1})
        selection->select(w->grdCustupr->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);

    MsgBoxScript script;
    QStringList seen;
    // btnRan2Click() does not return until the modal dialog closes, so the steps inside the dialog
    // are queued first and run from the dialog's own event loop. The locals captured by reference
    // stay valid because the click returns only after those steps.
    auto drive = [&](const QString &rate, bool round) {
        QTimer::singleShot(0, [&, rate, round] {
            // A failed assertion here leaves only the lambda, not the test, and then nothing
            // closes a dialog that is open.
            auto *d = qobject_cast<TfrmUpdCupr *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            seen.append(d->findChild<QLabel *>(u"lblCust"_s)->text());
            // The seventh price is preselected, which is why the results below change only cuupr7.
            EXPECT_TRUE(d->rbtnT7->isChecked());
            d->edtRate->setText(rate);
            d->rbtnRound->setChecked(round);
            d->btnRunClick();
            // Closes the dialog even after a refused rate; otherwise btnRan2Click() would never
            // return.
            d->accept();
        });
        w->btnRan2Click();
    };
    // An empty or zero rate is refused before the question.
    drive(u"0.00"_s, true);
    drive(QString(), true);
    EXPECT_EQ(boxes(script), (QStringList{u"변경작업|변경할 요율을 적용하십시오!"_s,
                                          u"변경작업|변경할 요율을 적용하십시오!"_s}));
    EXPECT_EQ(seen.value(0), u"거래처 : [C002] 한빛상사"_s);

    script.clear();
    script.answer(IDYES);
    drive(u"50"_s, true);
    // concat_ws skips nulls, so the six zeros before 502 show that the new sand row stores real
    // zeros. Steel was not marked and must have no row.
    EXPECT_EQ(f.column(
                  u"select stitem_stcode || ':' || concat_ws(',', cuupr1, cuupr2, cuupr3, "
                  "cuupr4, cuupr5, cuupr6, cuupr7) from custupr where customer_member_mid = $1 "
                  "and customer_ccode = 'C002' order by 1"_s),
              (QStringList{kCement + u":11,12,13,14,15,16,2500"_s,   // 5000 × 50 %
                           kSand + u":0,0,0,0,0,0,502"_s}));         // 502.5 to the even 502
    // C001 was shown in the same table but not chosen, so it must have received no prices.
    EXPECT_EQ(f.column(u"select count(*)::text from custupr where customer_member_mid = $1 "
                       "and customer_ccode = 'C001'"_s),
              QStringList{u"0"_s});
    // The table was read again and still shows the same customer chosen.
    EXPECT_EQ(rows(w->cdstCustupr, {u"stname"_s, u"cupr2"_s}),
              (QStringList{u"모래|502"_s, u"시멘트|2500"_s, u"철근|0"_s}));
    EXPECT_EQ(w->chosenCustomer(), 1);
    // Each opening of the dialog was handed the chosen customer.
    EXPECT_EQ(seen, QStringList(3, u"거래처 : [C002] 한빛상사"_s));
}
