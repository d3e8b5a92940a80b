// The goods-receipt window against the local network, on the company fixture and a fake host.
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "purchase/inpord.h"
#include "purchase/inpwar.h"
#include "reports/forms.h"
#include "sales/forms.h"
#include "sales/viwrslip.h"
#include "tests/purchase/purchase_fixture.h"
#include "tests/support/handoverrecorder.h"
#include "tests/support/previewcapture.h"
#include "tests/support/entryaccess.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Seeds receipts for 12 December 2026 and opens the window through the fake host. Rows are
// inserted before openWar(), since the tests expect the window to come up with them loaded.
class InpWar : public test::PurchaseFixture
{
protected:
    TfrmInpWar *openWar() { return open<TfrmInpWar>(u"frmInpWar"_s, u"입고"_s); }
    void receipt(const QString &no, const QString &state, const QString &wmsign = QString())
    {
        header(u"warmast"_s, u"20261212"_s, no, state);
        // The update is restricted by member only, so it marks every receipt the company has at
        // that moment; pass wmsign only while there is just one.
        if (!wmsign.isEmpty()) {
            ASSERT_TRUE(
                company.db.exec(u"update warmast set wmsign = $2 where site_member_mid = $1"_s,
                                {company.mid, wmsign}));
        }
    }
    void receiptLine(const QString &no, int sno, const QString &chk = QString())
    {
        // Each line made here is 3 of material 000000000001 at 1000; tests that need another
        // material call line() themselves.
        line(u"wardetail"_s, u"20261212"_s, no, sno, u"000000000001"_s, u"3"_s, u"1000"_s, chk);
    }
    // Adds an approver to receipt 0001 of 20261212. An unsigned one is stored with a null slsign,
    // not with an empty text.
    void approval(const QString &user, bool isSigned)
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into signlist (member_mid, sltype, slscode, sldate, slno, sluser, slsign) "
            "values ($1, 'C13', '$$$$', '20261212', '0001', $2, $3)"_s,
            {company.mid, user, isSigned ? std::optional<QString>(u"1"_s) : std::nullopt}))
            << qPrintable(company.db.error());
    }
    QString count(const QString &table, const QString &memberColumn)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text,
        // while $1 stays for the member id that server() supplies.
        return server(u"select count(*) from %1 where %2 = $1"_s.arg(table, memberColumn));
    }
};

// One order line of 6 was received as two lines of 3. Its odchk must stay 1 while either receipt
// line still refers to it and return to 0 only when the second is deleted.
TEST_F(InpWar, ReceiptLinesFromOneOrderLineGiveItBackWithTheLast)
{
    header(u"ordmast"_s, u"20261210"_s, u"0001"_s, u"0"_s);
    line(u"orddetail"_s, u"20261210"_s, u"0001"_s, 1, u"000000000001"_s, u"6"_s, u"1000"_s, u"1"_s);
    receipt(u"0001"_s, u"3"_s);
    receiptLine(u"0001"_s, 1);
    receiptLine(u"0001"_s, 2);
    // Both links start at the same order line and end at different receipt lines, which is what
    // makes the first deletion leave the order line taken.
    link(u"11"_s, u"20261210"_s, u"0001"_s, 1, u"13"_s, u"20261212"_s, u"0001"_s, 1);
    link(u"11"_s, u"20261210"_s, u"0001"_s, 1, u"13"_s, u"20261212"_s, u"0001"_s, 2);
    TfrmInpWar *w = openWar();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"입고"_s);
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 2);
    // The query has no line number in it and relies on the company having a single order line.
    const QString flag = u"select odchk from orddetail where ordmast_site_member_mid = $1"_s;
    {
        MsgBoxScript script;
        script.answer(IDYES);
        test::entry(*w).cdstDetail.first();
        ASSERT_TRUE(test::entry(*w).cdstDetail.deleteRecord().ok());
        EXPECT_EQ(script.texts(), QStringList{u"삭제하시겠습니까? "_s});
    }
    // The second receipt line still holds the order line, so the flag must not be released yet.
    EXPECT_EQ(server(flag), u"1"_s);
    {
        MsgBoxScript script;
        script.answer(IDYES);
        // No move is needed before this call: the one remaining line is the current record after
        // the first deletion.
        ASSERT_TRUE(test::entry(*w).cdstDetail.deleteRecord().ok());
    }
    EXPECT_EQ(server(flag), u"0"_s);
    // The links have to go along with the lines, or the order line would still appear to be in
    // use.
    EXPECT_EQ(count(u"relslip"_s, u"rmid"_s), u"0"_s);
    EXPECT_EQ(count(u"wardetail"_s, u"warmast_site_member_mid"_s), u"0"_s);
    // The header follows its lines' totals.
    EXPECT_EQ(server(u"select wmkumk::text from warmast where site_member_mid = $1"_s), u"0"_s);
}

// "전표" previews the receipt's slip print: the real print form, opened by name.
TEST_F(InpWar, SlipButtonPreviewsTheReceipt)
{
    receipt(u"0001"_s, u"3"_s);
    receiptLine(u"0001"_s, 1);
    // The print form is looked up by name, so it has to be registered with the host before the
    // button is pressed.
    registerReportForms(host.forms());
    TfrmInpWar *w = openWar();
    ASSERT_TRUE(w);
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 1);
    QStringList pages;
    MsgBoxScript script;
    script.answer(IDYES);
    // Must be set up before the click, because the preview holds the call until it is closed; the
    // text of its pages is collected in the list.
    test::closePreviewLater(pages);
    w->AdvGlowButton1Click();
    // Exactly one question comes up before the preview, answered with Yes above.
    ASSERT_EQ(script.texts().size(), 1);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u"상기와 같이 [입고] 합니다."_s)) << qPrintable(pages[0]);
    EXPECT_TRUE(pages[0].contains(u"2026년 12월 12일  [ 0001 ]"_s));
    EXPECT_TRUE(pages[0].contains(u"시멘트"_s));
}

// Goes through two separate locks: first the state of the whole receipt, 0, which blocks editing
// and deletion, then state 3 with a single line already sent to a tax invoice.
TEST_F(InpWar, StateLocksAndRefusals)
{
    receipt(u"0001"_s, u"0"_s);
    receiptLine(u"0001"_s, 1);
    TfrmInpWar *w = openWar();
    ASSERT_TRUE(w);
    EXPECT_TRUE(test::entry(*w).dgrdExcute->isReadOnly());
    EXPECT_FALSE(test::entry(*w).btnDelete->isEnabled());
    EXPECT_FALSE(test::entry(*w).btnTnsItem->isEnabled());
    EXPECT_TRUE(w->btnTnsSlip->isEnabled());   // still goes to a tax invoice
    {
        // No answer is scripted, since a locked receipt must be refused with a message and not
        // with a question.
        MsgBoxScript script;
        (void)test::entry(*w).cdstDetail.deleteRecord();
        EXPECT_EQ(script.texts(), QStringList{u"삭제할 수 없습니다."_s});
    }
    EXPECT_EQ(count(u"wardetail"_s, u"warmast_site_member_mid"_s), u"1"_s);
    {
        // The tax-invoice window is opened by name, handed the receipt's header.
        test::HandOverRecorder<TransferRequest> transfers(host.forms(), u"frmTnsTax"_s);
        MsgBoxScript script;
        w->btnTnsSlipClick();
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u" | "_s).toStdString();
        ASSERT_EQ(transfers.taken().size(), 1);
        const TransferRequest handed = transfers.last();
        EXPECT_EQ(handed.giSlipKind, 13);
        EXPECT_EQ(handed.gsTnsNo, u"0001"_s);
        EXPECT_EQ(handed.gsTnsCcode, test::entry(*w).edtCustCode->text());
        EXPECT_EQ(handed.gsTnsCname, test::entry(*w).edtCustName->text().trimmed());
        // Without this, the comparison above would also pass if both the box and the handed name
        // were empty.
        EXPECT_FALSE(handed.gsTnsCname.isEmpty());
    }
    // Written, but a line already in a tax invoice is not deleted, nor the receipt.
    ASSERT_TRUE(company.db.exec(u"update warmast set wmchk = '3' where site_member_mid = $1"_s,
                                {company.mid}));
    ASSERT_TRUE(
        company.db.exec(u"update wardetail set wdchk = '1' where warmast_site_member_mid = $1"_s,
                        {company.mid}));
    // The rows were changed directly in the database, so the window must read the receipt again
    // before its locks can follow the new state.
    w->pMastOpen();
    // State 3 makes the grid editable again, so the refusals below come from the flag on the line
    // and not from the receipt's state.
    EXPECT_FALSE(test::entry(*w).dgrdExcute->isReadOnly());
    {
        MsgBoxScript script;
        (void)test::entry(*w).cdstDetail.deleteRecord();
        w->btnDeleteClick();
        // Each attempt gives one refusal and no question: first the message for the line, then the
        // one for the whole slip.
        ASSERT_EQ(script.texts().size(), 2);
        EXPECT_EQ(script.texts()[0], u"세금계산서로 전송된 자재입니다. 삭제할 수 없습니다."_s);
        EXPECT_EQ(script.texts()[1],
                  u"세금계산서로 전송된 자재가 있는 전표입니다. 삭제할 수 없습니다."_s);
    }
    EXPECT_EQ(count(u"wardetail"_s, u"warmast_site_member_mid"_s), u"1"_s);
    EXPECT_EQ(count(u"warmast"_s, u"site_member_mid"_s), u"1"_s);
}

// Deletes the same receipt three times: with a signed approval and No as the answer, without the
// approval right, and with unsigned approvals only. Only the last attempt may remove anything.
TEST_F(InpWar, ApprovalsBeforeTheReceiptGoes)
{
    receipt(u"0001"_s, u"3"_s, u"1"_s);
    receiptLine(u"0001"_s, 1);
    approval(u"U1"_s, true);
    approval(u"U2"_s, false);
    TfrmInpWar *w = openWar();
    ASSERT_TRUE(w);
    {
        // A signed approver is named; No (the default) keeps everything, without another word.
        MsgBoxScript script;
        script.answer(IDNO);
        w->btnDeleteClick();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].caption, u" 결재내용삭제"_s);
        EXPECT_EQ(
            script.shown()[0].text,
            u"이미 결재한 결재자가 있습니다.\r\r 결재자 1 : [U1] 김담당\r\r 삭제하시겠습니까 ? "_s);
        // The second button, No, is the default, so pressing Enter without reading does not delete
        // signed approvals.
        EXPECT_TRUE(script.shown()[0].flags & MB_DEFBUTTON2);
    }
    EXPECT_EQ(count(u"signlist"_s, u"member_mid"_s), u"2"_s);
    EXPECT_EQ(count(u"warmast"_s, u"site_member_mid"_s), u"1"_s);
    {
        // Without the approval right the approvals, and so the receipt, stay.
        host.setMenuTag(u"mitmSanction"_s, 1);
        // The missing right is reported before any question, so no answer is scripted here.
        MsgBoxScript script;
        w->btnDeleteClick();
        EXPECT_EQ(
            script.texts(),
            QStringList{
                u"결재내용이 있는 전표입니다.\r\r결재 권한이 있는 사용자만 삭제할 수 있습니다."_s});
        // The right is given back for the last attempt, which must succeed.
        host.setMenuTag(u"mitmSanction"_s, 0);
    }
    // Only unsigned approvals: no question about them; they go with the receipt.
    ASSERT_TRUE(company.db.exec(u"update signlist set slsign = null where member_mid = $1"_s,
                                {company.mid}));
    {
        MsgBoxScript script;
        script.answer(IDYES);
        w->btnDeleteClick();
        // The general question is the only one left; with no signature there is nobody to name and
        // the approval question is skipped.
        EXPECT_EQ(script.texts(), QStringList{u"전표를 삭제하시겠습니까? "_s});
    }
    EXPECT_EQ(count(u"signlist"_s, u"member_mid"_s), u"0"_s);
    EXPECT_EQ(count(u"warmast"_s, u"site_member_mid"_s), u"0"_s);
    EXPECT_EQ(count(u"wardetail"_s, u"warmast_site_member_mid"_s), u"0"_s);
}

// The warehouse is typed in first, and the new receipt must be filed under it and not under the
// default one.
TEST_F(InpWar, NewReceiptForTheChosenSupplier)
{
    TfrmInpWar *w = openWar();
    ASSERT_TRUE(w);
    test::entry(*w).edtScode->setText(u"W2"_s);
    MsgBoxScript script;
    script.answer(IDYES);
    // The supplier choice opens during the insert, so its answer has to be prepared before the
    // button is clicked.
    test::answerSupplier(u"C002"_s);
    const InsertResult r = w->btnMastInsertClick();
    ASSERT_TRUE(r.inserted);
    // The columns are joined into one text: warehouse W2, number 0001, state 3, supplier C002, the
    // ten # marks and the person in charge. The query returns one row because this is the
    // company's first receipt.
    EXPECT_EQ(server(u"select site_scode || wmno || wmchk || wmccode || wmsucode || wmman "
                     "from warmast where site_member_mid = $1"_s),
              u"W20001"
              u"3C002##########김담당"_s);
    EXPECT_EQ(test::entry(*w).edtCustName->text(), u"한빛상사"_s);
    EXPECT_FALSE(test::entry(*w).dgrdExcute->isReadOnly());
}

// Only the first of two receipt lines comes from an order, so moving between them must fill and
// empty the list in the open view.
TEST_F(InpWar, RelatedSlipsFollowTheLineAndOpenTheOrder)
{
    header(u"ordmast"_s, u"20261210"_s, u"0001"_s, u"0"_s);
    line(u"orddetail"_s, u"20261210"_s, u"0001"_s, 1, u"000000000001"_s, u"3"_s, u"1000"_s, u"1"_s);
    // These two names differ from the usual ones, so the order window can only show them by
    // reading this order.
    ASSERT_TRUE(company.db.exec(u"update ordmast set omman = '최발주', omcman = '정업체' "
                                "where site_member_mid = $1"_s,
                                {company.mid}));
    receipt(u"0001"_s, u"3"_s);
    receiptLine(u"0001"_s, 1);
    line(u"wardetail"_s, u"20261212"_s, u"0001"_s, 2, u"000000000002"_s, u"1"_s, u"500"_s);
    // The second line is left without a link on purpose; it is the case in which the list must be
    // empty.
    link(u"11"_s, u"20261210"_s, u"0001"_s, 1, u"13"_s, u"20261212"_s, u"0001"_s, 1);
    ASSERT_TRUE(
        company.db.exec(u"update relslip set rpccode = 'C001', rnccode = 'C001' where rmid = $1"_s,
                        {company.mid}));
    registerSalesForms(host.forms());
    TfrmInpWar *w = openWar();
    ASSERT_TRUE(w);
    test::entry(*w).cdstDetail.first();
    w->btnViwRSlipClick();
    // The view is a window of its own, not modal.
    TfrmViwRslip1 *view = nullptr;
    // The click returns no pointer to the view, so it is searched for among the application's
    // top-level windows; hidden ones of the same type are passed over.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<TfrmViwRslip1 *>(top); v && v->isVisible())
            view = v;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->slipKind(), 13);
    // The order the line came from is listed; the second line has none, and the view follows.
    EXPECT_EQ(view->cdstRelslip1.recordCount(), 1);
    // Moving the record in the receipt window is all that happens here; the view has to change its
    // material and its list by itself.
    test::entry(*w).cdstDetail.last();
    EXPECT_EQ(view->edtName->text(), u"모래"_s);
    EXPECT_EQ(view->cdstRelslip1.recordCount(), 0);
    test::entry(*w).cdstDetail.first();
    EXPECT_EQ(view->edtName->text(), u"시멘트"_s);
    ASSERT_EQ(view->cdstRelslip1.recordCount(), 1);

    // The listed order opens in the order window, at that order, its own boxes shown.
    ASSERT_TRUE(view->openRow(1));
    auto *order = qobject_cast<TfrmInpOrd *>(host.findForm(u"frmInpOrd"_s));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->dayText(), u"20261210"_s);
    EXPECT_EQ(test::entry(*order).edtNo->text(), u"0001"_s);
    EXPECT_EQ(test::entry(*order).cdstDetail.recordCount(), 1);
    EXPECT_EQ(test::entry(*order).edtCustCode->text() + test::entry(*order).edtMan->text()
                  + test::entry(*order).edtCman->text(),
              u"C001최발주정업체"_s);
    // The mode for opening at a given slip must have ended, so that the order window works
    // normally from here on.
    EXPECT_FALSE(order->openAtMode());
}

// A date and number do not identify a receipt on their own, so openAt must also use the warehouse
// code it is given.
TEST_F(InpWar, OpenAtFindsTheReceiptOfTheGivenWarehouse)
{
    // One number on one day in two warehouses.
    header(u"warmast"_s, u"20261212"_s, u"0001"_s, u"3"_s, u"C001"_s, u"$$$$"_s);
    header(u"warmast"_s, u"20261212"_s, u"0001"_s, u"3"_s, u"C002"_s, u"W2"_s);
    // Only the receipt in W2 gets a line, so the line counts 1 and 0 show which of the two was
    // loaded.
    line(u"wardetail"_s, u"20261212"_s, u"0001"_s, 1, u"000000000003"_s, u"1"_s, u"900"_s,
         QString(), u"W2"_s);
    ASSERT_TRUE(
        company.db.exec(u"update warmast set wmman = case site_scode when 'W2' then '이입고' "
                        "else '김입고' end where site_member_mid = $1"_s,
                        {company.mid}));
    // A later receipt makes the window start on 13 December, so openAt has to change the day as
    // well as the warehouse.
    header(u"warmast"_s, u"20261213"_s, u"0001"_s, u"3"_s);
    TfrmInpWar *w = openWar();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->dayText(), u"20261213"_s);
    struct Case
    {
        QString scode, sname, ccode, man;
        int lines;
    };
    // The same window is used for both cases, so the second also shows that no supplier, name or
    // line of the W2 receipt is left behind.
    for (const Case &c : {Case{u"W2"_s, u"제2창고"_s, u"C002"_s, u"이입고"_s, 1},
                          Case{u"$$$$"_s, u"본사창고"_s, u"C001"_s, u"김입고"_s, 0}}) {
        w->openAt(c.scode, QString(), u"20261212"_s, u"0001"_s);
        EXPECT_EQ(test::entry(*w).cdstMast.fieldByName(u"site_scode"_s).asString(), c.scode);
        // Code and name are compared as one text; for the first case that is W2 followed by 제2창고.
        EXPECT_EQ(test::entry(*w).edtScode->text() + test::entry(*w).edtSname->text(),
                  c.scode + c.sname);
        EXPECT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
        EXPECT_EQ(test::entry(*w).edtCustCode->text(), c.ccode);
        EXPECT_EQ(test::entry(*w).edtMan->text(), c.man);
        EXPECT_EQ(test::entry(*w).cdstDetail.recordCount(), c.lines);
    }
}

}   // namespace
}   // namespace korvo
