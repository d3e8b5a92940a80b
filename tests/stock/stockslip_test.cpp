// The return, damage and disposal slip windows against the local network.
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "stock/inpgiv.h"
#include "stock/inphin.h"
#include "stock/inplos.h"
#include "reports/forms.h"
#include "tests/stock/stockslip_fixture.h"
#include "tests/support/handoverrecorder.h"
#include "tests/support/partnersites.h"
#include "tests/support/previewcapture.h"
#include "tests/support/testnet.h"
#include "tests/support/entryaccess.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class StockSlip : public test::StockSlipFixture
{
protected:
    TfrmInpGiv *openGiv() { return open<TfrmInpGiv>(u"frmInpGiv"_s, u"반품출고관리"_s); }
    TfrmInpHin *openHin() { return open<TfrmInpHin>(u"frmInpHin"_s, u"반품입고관리"_s); }
    TfrmInpLos *openLos() { return open<TfrmInpLos>(u"frmInpLos"_s, u"폐기/파손관리"_s); }

    // "전표추가" answered Yes: the number it added (empty when it added nothing).
    QString insertSlip(StockSlipForm *w, QStringList *texts = nullptr)
    {
        MsgBoxScript script;
        script.answer(IDYES);
        const InsertResult r = w->btnMastInsertClick();
        if (texts)
            *texts = script.texts();
        return r.inserted ? r.number : QString();
    }
    void choose(StockSlipForm *w, const QString &scode, const QString &ccode = {},
                const QString &site = {})
    {
        test::entry(*w).edtScode->setText(scode);
        if (test::entry(*w).edtCustCode) {
            test::entry(*w).edtCustCode->setText(ccode);
            w->edtCcode->setText(site);
        }
    }
    // A partner company in the central database whose business number is customer C003's, with
    // a site in use ("B01") and one out of use ("B02").
    void partnerWithSites()
    {
        m_partner.emplace(company, u"C003"_s);
        ASSERT_TRUE(m_partner->ok());
    }

    std::optional<test::PartnerWithSites> m_partner;
};

TEST_F(StockSlip, ReturnOutTotalsStockAndNumbers)
{
    TfrmInpGiv *w = openGiv();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"반품출고"_s);
    // Several warehouses: the server date, no warehouse, nothing loaded.
    EXPECT_EQ(w->dayText(), u"20261213"_s);
    EXPECT_TRUE(test::entry(*w).edtScode->text().isEmpty());
    EXPECT_FALSE(test::entry(*w).cdstMast.isActive());

    choose(w, u"$$$$"_s, u"C001"_s);
    EXPECT_EQ(test::entry(*w).edtCustName->text(), u"대한건설"_s);
    EXPECT_TRUE(test::entry(*w).btnMastInsert->isEnabled());
    QStringList texts;
    EXPECT_EQ(insertSlip(w, &texts), u"0001"_s);
    // The warehouse by its name.
    EXPECT_EQ(texts,
              QStringList{u"창고 : 본사창고\r\r2026.12.13 일자에 0001번 전표를 추가합니다"_s});
    EXPECT_FALSE(test::entry(*w).btnMastInsert->isEnabled());
    EXPECT_EQ(server(u"select gmccode || '/' || coalesce(gmmid, '') || '/' || gmchk || '/' || "
                     "gmsucode from givmast where site_member_mid = $1"_s),
              u"C001//3/##########"_s);

    addLine(w, 1, u"000000000001"_s, 3, 1000);
    EXPECT_EQ(test::entry(*w).edtKumk->text().trimmed(), u"3,000"_s);
    EXPECT_EQ(test::entry(*w).edtVat->text().trimmed(), u"300"_s);
    EXPECT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"3,300"_s);
    EXPECT_EQ(server(u"select gmkumk::int || '/' || gmvat::int || '/' || gmtkumk::int from givmast "
                     "where site_member_mid = $1"_s),
              u"3000/300/3300"_s);
    EXPECT_EQ(server(u"select sum(sudt14qty)::int || '/' || sum(sudt14kumk)::int from sudtotal "
                     "where sudtmid = $1"_s),
              u"3/3000"_s);
    EXPECT_TRUE(w->statusBar1->currentMessage().startsWith(u"※자재갯수 : 1 / 1"_s));

    {
        MsgBoxScript script;
        script.answer(IDYES);
        ASSERT_TRUE(test::entry(*w).cdstDetail.deleteRecord().ok());
        EXPECT_EQ(script.texts(), QStringList{u"삭제합니다. "_s});
    }
    EXPECT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"0"_s);
    EXPECT_EQ(server(u"select gmkumk::int || '/' || gmvat::int || '/' || gmtkumk::int from givmast "
                     "where site_member_mid = $1"_s),
              u"0/0/0"_s);
    EXPECT_EQ(server(u"select count(*) from korvo_admin_stock_compare($1)"_s), u"0"_s);

    // Numbers count per warehouse and date, not per customer; return-in has its own.
    test::entry(*w).edtCustCode->setText(u"C002"_s);
    EXPECT_TRUE(test::entry(*w).btnMastInsert->isEnabled());
    EXPECT_EQ(insertSlip(w), u"0002"_s);
    TfrmInpHin *in = openHin();
    ASSERT_TRUE(in);
    choose(in, u"$$$$"_s, u"C001"_s);
    EXPECT_EQ(insertSlip(in), u"0001"_s);
    EXPECT_EQ(server(u"select count(*) from hinmast where site_member_mid = $1"_s), u"1"_s);
}

// Escape with no line being typed leaves each slip window open, with its slip shown; on a line
// being typed it gives the line up and the window stays too.
TEST_F(StockSlip, EscapeNeverClosesTheWindow)
{
    const std::vector<std::pair<QString, std::function<StockSlipForm *()>>> windows = {
        {u"giv"_s, [this] { return openGiv(); }},
        {u"hin"_s, [this] { return openHin(); }},
        {u"los"_s, [this] { return openLos(); }}};
    for (const auto &[name, opener] : windows) {
        SCOPED_TRACE(name.toStdString());
        QPointer<StockSlipForm> w = opener();
        ASSERT_TRUE(w);
        choose(w, u"$$$$"_s, u"C001"_s);
        ASSERT_FALSE(insertSlip(w).isEmpty());
        addLine(w, 1, u"000000000001"_s, 3, 1000);
        for (QWidget *target : {static_cast<QWidget *>(w.data()),
                                static_cast<QWidget *>(test::entry(*w).dgrdExcute)}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
            QCoreApplication::processEvents();
            ASSERT_TRUE(w);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(test::entry(*w).cdstDetail.recordCount(), 1);
        }
    }
}

// "전표추가" on the window: what is refused, with which message, and that no slip or number is
// used up.
// A return quantity its column cannot hold (or whose amount would not fit) is refused in the
// grid with a message: the line, the totals and the stock keep what was stored.
TEST_F(StockSlip, ReturnQuantityBeyondTheColumnIsRefused)
{
    TfrmInpGiv *w = openGiv();
    ASSERT_TRUE(w);
    choose(w, u"$$$$"_s, u"C001"_s);
    ASSERT_EQ(insertSlip(w), u"0001"_s);
    addLine(w, 1, u"000000000001"_s, 3, 1000);
    const SlipKind &k = w->kind();
    QAbstractItemModel *model = test::entry(*w).dgrdExcute->model();
    const QModelIndex qty = model->index(0, test::entry(*w).dgrdExcute->columnIndex(k.quantity));
    ASSERT_TRUE(qty.isValid());
    for (const QString &typed : {u"99999999999999999"_s, u"9999999999999"_s}) {
        SCOPED_TRACE(typed.toStdString());
        MsgBoxScript script;
        EXPECT_FALSE(model->setData(qty, typed, Qt::EditRole));
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts().at(0).startsWith(u"'"_s + typed + u"' : "_s))
            << qPrintable(script.texts().at(0));
        EXPECT_TRUE(script.texts().at(0).endsWith(u"정수부 15자리까지입니다."_s))
            << qPrintable(script.texts().at(0));
        EXPECT_EQ(test::entry(*w).cdstDetail.fieldByName(k.quantity).asDecimal(), Decimal(3));
        EXPECT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"3,300"_s);
        EXPECT_EQ(server(u"select gmkumk::int || '/' || gmtkumk::int from givmast "
                         "where site_member_mid = $1"_s),
                  u"3000/3300"_s);
        EXPECT_EQ(server(u"select sum(sudt14qty)::int::text from sudtotal where sudtmid = $1"_s),
                  u"3"_s);
    }
}

// Lines whose amounts fit their column but whose totals would not fit the header's: the line
// that makes a total too big is refused with a message, and nothing of it is written (a new
// line, a changed one); the slip, its lines, the total boxes and the stock keep what was stored.
TEST_F(StockSlip, ALineMakingATotalTooBigForTheHeaderIsRefusedWhole)
{
    TfrmInpGiv *w = openGiv();
    ASSERT_TRUE(w);
    choose(w, u"$$$$"_s, u"C001"_s);
    ASSERT_EQ(insertSlip(w), u"0001"_s);
    const SlipKind &k = w->kind();
    ClientDataSet &lines = test::entry(*w).cdstDetail;
    const int hundredTrillion = 100000000;   // times a price of 1,000,000 won: 10^14
    addLine(w, 1, u"000000000001"_s, 5 * hundredTrillion, 1000000);
    const QString stored = u"500000000000000/550000000000000/1/500000000"_s;
    const auto written = [this, &k] {
        return server(u"select gmkumk::bigint || '/' || gmtkumk::bigint || '/' || "
                      "(select count(*) from %1 where %2 = $1) || '/' || "
                      "(select sum(sudt14qty)::bigint from sudtotal where sudtmid = $1) "
                      "from givmast where site_member_mid = $1"_s.arg(k.lineTable, k.lineKey[0]));
    };
    ASSERT_EQ(written(), stored);
    ASSERT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"550,000,000,000,000"_s);

    struct Case
    {
        const char *name;
        bool newLine;
        int qty;
    };
    // A second line: 1,100,000,000,000,000 supplied. The line changed: 950,000,000,000,000
    // supplied fits, but not the 1,045,000,000,000,000 with tax.
    for (const Case &c : {Case{"a second line", true, 6 * hundredTrillion},
                          Case{"the line changed", false, 950000000}}) {
        SCOPED_TRACE(c.name);
        MsgBoxScript script;
        if (c.newLine) {
            addLine(w, 2, u"000000000001"_s, c.qty, 1000000);
        } else {
            lines.first();
            ASSERT_TRUE(lines.edit());
            lines.fieldByName(k.quantity).setValue(QVariant::fromValue(Decimal(c.qty)));
            ASSERT_TRUE(lines.post().ok());
        }
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts().at(0).startsWith(u"전표 내역이 저장되지 않았습니다."_s))
            << qPrintable(script.texts().at(0));
        EXPECT_TRUE(script.texts().at(0).endsWith(u"정수부 15자리까지입니다."_s))
            << qPrintable(script.texts().at(0));
        EXPECT_EQ(written(), stored);
        EXPECT_EQ(lines.recordCount(), 1);
        EXPECT_EQ(lines.changeCount(), 0);
        lines.first();
        EXPECT_EQ(lines.fieldByName(k.quantity).asDecimal(), Decimal(5 * hundredTrillion));
        EXPECT_EQ(test::entry(*w).edtKumk->text().trimmed(), u"500,000,000,000,000"_s);
        EXPECT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"550,000,000,000,000"_s);
    }
    // A line that keeps the totals within the header is written as before.
    addLine(w, 2, u"000000000001"_s, 3, 1000);
    EXPECT_EQ(written(), u"500000000003000/550000000003300/2/500000003"_s);
}

TEST_F(StockSlip, InsertRuleOnTheWindow)
{
    ASSERT_TRUE(company.db.exec(
        u"insert into givmast (site_member_mid, site_scode, gmdate, gmno, gmccode, gmchk) "
        "values ($1, '$$$$', '20261213', '0001', 'C001', '3')"_s,
        {company.mid}));
    struct Case
    {
        const char *name;
        bool viewOnly;
        QString date, scode, ccode;
        bool enabled;
        QString message;
    };
    const QString closed = u"마감일 이전에는 전표의 추가가 불가합니다"_s;
    const QString noScode =
        u"새로운 전표추가에는 창고코드가 필요합니다.\r\r창고를 선택하신후에 다시 작업해주십시오.!!"_s;
    const QString noCcode =
        u"새로운 전표추가에는 거래처코드가 필요합니다.\r\r거래처코드를 선택하신후에 다시 작업해주십시오.!!"_s;
    const QString unknown =
        u"등록되지 않은 거래처코드입니다.\r\r거래처코드를 선택하신후에 다시 작업해주십시오.!!"_s;
    const Case cases[] = {
        {"slip present", false, u"20261213"_s, u"$$$$"_s, u"C001"_s, false, QString()},
        {"view only", true, u"20261212"_s, u"$$$$"_s, u"C001"_s, false, QString()},
        {"view only, slip", true, u"20261213"_s, u"$$$$"_s, u"C001"_s, false, QString()},
        {"closed date", false, u"20260901"_s, u"$$$$"_s, u"C001"_s, false, closed},
        {"closed, no warehouse", false, u"20260901"_s, QString(), QString(), true, closed},
        {"no warehouse", false, u"20261212"_s, QString(), u"C001"_s, true, noScode},
        {"no customer", false, u"20261212"_s, u"$$$$"_s, QString(), true, noCcode},
        {"unknown customer", false, u"20261212"_s, u"$$$$"_s, u"Z'9"_s, true, unknown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host.setMenuTag(u"mitmGiv"_s, c.viewOnly ? 1 : 0);
        auto *w = openGiv();
        ASSERT_TRUE(w);
        test::entry(*w).dpDate->setYmd(c.date);
        choose(w, c.scode, c.ccode);
        if (c.ccode == u"Z'9"_s) {
            EXPECT_TRUE(test::entry(*w).edtCustName->text().isEmpty());
        }
        // A closed date or no warehouse: the button follows the date (the click still says why).
        EXPECT_EQ(test::entry(*w).btnMastInsert->isEnabled(), c.enabled && c.message != closed);
        // "자재추가" follows the right and the date alone.
        EXPECT_EQ(test::entry(*w).btnTnsItem->isEnabled(), !c.viewOnly && c.message != closed);
        QStringList texts;
        EXPECT_EQ(insertSlip(w, &texts), QString());
        EXPECT_EQ(texts, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        closeMdiChild(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(host.findForm(u"frmInpGiv"_s), nullptr);
    }
    EXPECT_EQ(server(u"select count(*) from givmast where site_member_mid = $1"_s), u"1"_s);
    // No number was drawn by a refusal: the next one is "0002".
    host.setMenuTag(u"mitmGiv"_s, 0);
    auto *w = openGiv();
    choose(w, u"$$$$"_s, u"C002"_s);
    EXPECT_EQ(insertSlip(w), u"0002"_s);
}

// View only: the slip shows, its lines cannot be changed or deleted (without a word), it prints.
TEST_F(StockSlip, ViewOnlyKeepsTheLines)
{
    storedSlip(18, u"$$$$"_s, u"20261213"_s, u"0001"_s, {u"lmkumk"_s}, {u"500"_s},
               u"000000000002"_s, 1, 500);
    host.setMenuTag(u"mitmLos"_s, 1);
    TfrmInpLos *w = openLos();
    ASSERT_TRUE(w);
    choose(w, u"$$$$"_s);
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 1);
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    EXPECT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"500"_s);
    EXPECT_TRUE(test::entry(*w).dgrdExcute->isReadOnly());
    EXPECT_FALSE(test::entry(*w).btnTnsItem->isEnabled());
    EXPECT_FALSE(test::entry(*w).btnMastInsert->isEnabled());
    {
        MsgBoxScript script;
        (void)test::entry(*w).cdstDetail.deleteRecord();
        w->dgrdExcuteDblClick();
        EXPECT_TRUE(script.texts().isEmpty());
    }
    EXPECT_EQ(server(u"select count(*) from losdetail where losmast_site_member_mid = $1"_s),
              u"1"_s);
    test::HandOverRecorder<PrintRequest> printed(host.forms(), u"frmQ307003"_s);
    {
        MsgBoxScript script;
        script.answer(IDYES).answer(IDOK);
        w->btnPrtClick();
        EXPECT_EQ(script.texts().value(0), u"파손전표를 출력하시겠습니까??"_s);
    }
    ASSERT_EQ(printed.taken().size(), 1);
    EXPECT_EQ(printed.last().gsPrtKind, u"18"_s);
}

TEST_F(StockSlip, DamageAndDisposalOnTwoTabs)
{
    TfrmInpLos *w = openLos();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"폐기 / 파손"_s);
    ASSERT_TRUE(w->tsLos);
    EXPECT_EQ(w->tsLos->tabText(0), u"파손관리"_s);
    EXPECT_EQ(w->tsLos->currentIndex(), 0);
    EXPECT_EQ(w->kind().code, 18);
    choose(w, u"$$$$"_s);
    QStringList texts;
    EXPECT_EQ(insertSlip(w, &texts), u"0001"_s);
    addLine(w, 1, u"000000000002"_s, 2, 1500);
    EXPECT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"3,000"_s);
    EXPECT_FALSE(test::entry(*w).edtVat->isVisible());
    EXPECT_EQ(server(u"select lmkumk::int || '/' || coalesce(lmvat::text, '-') || '/' || lmsucode "
                     "from losmast where site_member_mid = $1"_s),
              u"3000/-/##########"_s);
    EXPECT_EQ(test::entry(*w).dgrdExcute->columns().at(5).caption, u"파손수량"_s);

    // The other tab: the other kind, same warehouse and date, its own numbers.
    w->tsLos->setCurrentIndex(1);
    EXPECT_EQ(w->kind().code, 17);
    EXPECT_EQ(test::entry(*w).dgrdExcute->columns().at(7).caption, u"폐기금액"_s);
    EXPECT_FALSE(test::entry(*w).cdstDetail.isActive()
                 && test::entry(*w).cdstDetail.recordCount() > 0);
    EXPECT_TRUE(test::entry(*w).btnMastInsert->isEnabled());
    EXPECT_EQ(insertSlip(w), u"0001"_s);
    addLine(w, 1, u"000000000003"_s, 1, 700);
    EXPECT_EQ(server(u"select jmkumk::int from junmast where site_member_mid = $1"_s), u"700"_s);

    w->tsLos->setCurrentIndex(0);
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 1);
    EXPECT_EQ(test::entry(*w).cdstDetail.fieldByName(u"ldqty"_s).asDecimal(), Decimal(2));
    EXPECT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"3,000"_s);
    EXPECT_EQ(server(u"select sum(sudt18qty)::int || '/' || sum(sudt17qty)::int from sudtotal "
                     "where sudtmid = $1"_s),
              u"2/1"_s);
    EXPECT_EQ(server(u"select count(*) from korvo_admin_stock_compare($1)"_s), u"0"_s);
}

// The date box only chooses: a date changed while no warehouse is chosen writes into no header.
TEST_F(StockSlip, DateBoxNeverMovesAHeader)
{
    TfrmInpGiv *w = openGiv();
    ASSERT_TRUE(w);
    choose(w, u"$$$$"_s, u"C001"_s);
    ASSERT_EQ(insertSlip(w), u"0001"_s);
    addLine(w, 1, u"000000000001"_s, 1, 100);
    test::entry(*w).edtScode->clear();
    EXPECT_FALSE(test::entry(*w).cdstMast.isActive());
    test::entry(*w).dpDate->setFocus();
    test::entry(*w).dpDate->setYmd(u"20261214"_s);
    test::entry(*w).edtCustCode->setFocus();   // leaves the date box
    QCoreApplication::processEvents();
    EXPECT_EQ(server(u"select gmdate from givmast where site_member_mid = $1"_s), u"20261213"_s);
    EXPECT_EQ(server(u"select count(*) from givdetail where givmast_gmdate = '20261213' "
                     "and givmast_site_member_mid = $1"_s),
              u"1"_s);
    // Back on the warehouse: the new date has no slip yet.
    test::entry(*w).edtScode->setText(u"$$$$"_s);
    EXPECT_TRUE(test::entry(*w).cdstMast.isActive());
    EXPECT_EQ(test::entry(*w).cdstMast.recordCount(), 0);
    EXPECT_TRUE(test::entry(*w).btnMastInsert->isEnabled());
}

TEST_F(StockSlip, TypedSiteCodes)
{
    partnerWithSites();
    TfrmInpGiv *out = openGiv();
    ASSERT_TRUE(out);
    MsgBoxScript script;
    choose(out, u"$$$$"_s, u"C003"_s, u"B01"_s);
    EXPECT_EQ(out->edtCname->text(), u"송도현장"_s);
    // Return-out finds a site out of use too; return-in does not.
    out->edtCcode->setText(u"B02"_s);
    EXPECT_EQ(out->edtCname->text(), u"폐쇄현장"_s);
    TfrmInpHin *in = openHin();
    ASSERT_TRUE(in);
    choose(in, u"$$$$"_s, u"C003"_s, u"B02"_s);
    EXPECT_TRUE(in->edtCname->text().isEmpty());
    in->edtCcode->setText(u"B01"_s);
    EXPECT_EQ(in->edtCname->text(), u"송도현장"_s);
    // Quotes are a code like any other: no site, no error, the header filter still runs.
    for (const QString &code : {u"B01'"_s, u"' or '1'='1"_s, u"B\"01"_s}) {
        in->edtCcode->setText(code);
        EXPECT_TRUE(in->edtCname->text().isEmpty()) << qPrintable(code);
        EXPECT_TRUE(test::entry(*in).cdstMast.isActive()) << qPrintable(code);
        EXPECT_EQ(test::entry(*in).cdstMast.recordCount(), 0);
    }
    EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u" | "_s));
}

TEST_F(StockSlip, OpenedAtASlipAndPrintHandOvers)
{
    partnerWithSites();
    storedSlip(14, u"W2"_s, u"20261205"_s, u"0003"_s, {u"gmccode"_s, u"gmscode"_s, u"gmchk"_s},
               {u"C003"_s, u"B01"_s, u"3"_s}, u"000000000001"_s, 4, 250);
    storedSlip(17, u"$$$$"_s, u"20261201"_s, u"0001"_s, {}, {}, u"000000000002"_s, 1, 500);

    // As the materials window's usage list opens them.
    TfrmInpGiv *w = openGiv();
    ASSERT_TRUE(w);
    w->openAt(u"W2"_s, u"C003"_s, u"20261205"_s, u"0003"_s, u"B01"_s, 0);
    EXPECT_EQ(w->dayText(), u"20261205"_s);
    EXPECT_EQ(test::entry(*w).edtSname->text(), u"제2창고"_s);
    EXPECT_EQ(test::entry(*w).edtCustName->text(), u"튼튼건설"_s);
    EXPECT_EQ(w->edtCname->text(), u"송도현장"_s);
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0003"_s);
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 1);
    EXPECT_FALSE(w->openAtMode());

    registerReportForms(host.forms());
    {
        // "전표" previews the slip print of the shown slip.
        MsgBoxScript script;
        script.answer(IDYES);
        QStringList pages;
        test::closePreviewLater(pages);
        test::entry(*w).rbSort2->setChecked(true);
        w->btnPrtClick();
        EXPECT_EQ(script.texts(), QStringList{u"반품출고전표를 출력하시겠습니까??"_s});
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].contains(u"상기와 같이 [반품출고] 합니다."_s)) << qPrintable(pages[0]);
        EXPECT_TRUE(pages[0].contains(u"2026년 12월 05일  [ 0003 ]"_s));
        EXPECT_TRUE(pages[0].contains(u"튼튼건설"_s));
    }

    TfrmInpLos *los = openLos();
    ASSERT_TRUE(los);
    los->openAt(u"$$$$"_s, QString(), u"20261201"_s, u"0001"_s, QString(), 17);
    EXPECT_EQ(los->tsLos->currentIndex(), 1);
    EXPECT_EQ(los->kind().code, 17);
    EXPECT_EQ(test::entry(*los).edtNo->text(), u"0001"_s);
    ASSERT_EQ(test::entry(*los).cdstDetail.recordCount(), 1);
    {
        MsgBoxScript script;
        script.answer(IDYES);
        QStringList pages;
        test::closePreviewLater(pages);
        los->btnPrtClick();
        EXPECT_EQ(script.texts(), QStringList{u"폐기전표를 출력하시겠습니까??"_s});
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].contains(u"상기와 같이 [폐기] 합니다."_s)) << qPrintable(pages[0]);
    }

    // What each window hands the print, read by a recorder in the print window's place.
    test::HandOverRecorder<PrintRequest> printed(host.forms(), u"frmQ307003"_s);
    const auto printAgain = [](StockSlipForm *form) {
        MsgBoxScript script;
        script.answer(IDYES);
        form->btnPrtClick();
        return script.texts().size();
    };
    EXPECT_EQ(printAgain(w), 1);
    EXPECT_EQ(printAgain(los), 1);
    ASSERT_EQ(printed.taken().size(), 2);
    const PrintRequest giv = printed.taken().at(0);
    EXPECT_EQ(giv.gsPrtKind, u"14"_s);
    EXPECT_EQ(giv.gsPrtScode, u"W2"_s);
    EXPECT_EQ(giv.gsPrtSname, u"제2창고"_s);
    EXPECT_EQ(giv.gsPrtCcode, u"C003"_s);
    EXPECT_EQ(giv.gsPrtCname, u"튼튼건설"_s);
    EXPECT_EQ(giv.gsPrtSiteCode, u"B01"_s);
    EXPECT_EQ(giv.gsPrtSiteName, u"송도현장"_s);
    EXPECT_EQ(giv.gsPrtDateNo, u"202612050003"_s);
    EXPECT_EQ(giv.gsPrtSort, u"1"_s);

    const PrintRequest jun = printed.taken().at(1);
    EXPECT_EQ(jun.gsPrtKind, u"17"_s);
    EXPECT_EQ(jun.gsPrtScode, u"$$$$"_s);
    EXPECT_EQ(jun.gsPrtDateNo, u"202612010001"_s);
    EXPECT_EQ(jun.gsPrtSort, u"0"_s);
    for (const QString &empty :
         {jun.gsPrtCcode, jun.gsPrtCname, jun.gsPrtSiteCode, jun.gsPrtSiteName})
        EXPECT_TRUE(empty.isEmpty());

    // The site's name is the shown slip's, whatever the site's name box holds meanwhile.
    w->edtCname->setText(u"다른현장"_s);
    EXPECT_EQ(printAgain(w), 1);
    ASSERT_EQ(printed.taken().size(), 3);
    EXPECT_EQ(printed.last().gsPrtSiteCode + printed.last().gsPrtSiteName, u"B01송도현장"_s);
}

}   // namespace
}   // namespace korvo
