// The sales and purchase tax-invoice windows against the local network.
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "sales/viwrslip.h"
#include "tax/inptax.h"
#include "tax/inptax1.h"
#include "tests/tax/tax_fixture.h"
#include "tests/support/entryaccess.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Drives the sales and purchase tax-invoice windows through their widgets and datasets and checks
// what they show, ask and store. Tests seed taxmast and taxdetail rows by SQL, where side "1" is
// sales and "0" is purchase, open a window, act on it and read the tables back. Where nothing may
// be written, fingerprint() is taken after seeding and compared afterwards. A MsgBoxScript has to
// exist before the action that raises a box, since it both answers and records it. Most rules are
// checked on both sides through their common base, TaxInvoiceForm.
class InpTax : public test::TaxFixture
{
protected:
    TfrmInpTax *sales() { return open<TfrmInpTax>(u"frmInpTax"_s); }
    TfrmInpTax1 *purchase() { return open<TfrmInpTax1>(u"frmInpTax1"_s); }
    // Returns one column of all lines of a side as text, joined by commas in line order: two lines
    // with tax 301.5 and 7 give "301.5,7". It does not filter by invoice, so it suits tests with a
    // single invoice on that side. Nulls are left out of the list.
    QString lineValue(const QString &column, const QString &side = u"1"_s)
    {
        return company.db.value(u"select string_agg(%1::text, ',' order by tdsno) from taxdetail "
                                "where taxmast_member_mid = $1 and taxmast_tmkind = $2"_s.arg(
                                    column),
                                {company.mid, side});
    }
    // A line added in the grid's dataset: quantity and price typed, posted.
    bool addLine(TaxInvoiceForm *w, const QString &qty, const QString &upr,
                 const QString &kind = QString())
    {
        // A refused append leaves nothing to fill in, so the caller gets false at once.
        if (!test::entry(*w).cdstDetail.append())
            return false;
        test::entry(*w).cdstDetail.fieldByName(u"tdname"_s).setValue(u"철근"_s);
        test::entry(*w).cdstDetail.fieldByName(u"tdqty"_s).setValue(qty);
        test::entry(*w).cdstDetail.fieldByName(u"tdupr"_s).setValue(upr);
        // A null kind leaves the one the window gives a new line, which lets a test check that
        // default. An empty but not null string would be written into the field.
        if (!kind.isNull())
            test::entry(*w).cdstDetail.fieldByName(u"tdgubn"_s).setValue(kind);
        // When the post is refused the new line stays open in the dataset; a caller that expects
        // the refusal has to cancel() before going on.
        return test::entry(*w).cdstDetail.post().ok();
    }
};

// The window first takes the latest day of the month that has an invoice of its side, then that
// day's last number. Here that is 0002 of the 11th, not the invoice of the 3rd nor the purchase
// invoice of the 12th.
TEST_F(InpTax, OpeningShowsTheMonthsLastInvoiceAndWritesNothing)
{
    invoice(u"1"_s, u"20261203"_s, u"0001"_s);
    invoice(u"1"_s, u"20261211"_s, u"0001"_s, u"1"_s);
    invoice(u"1"_s, u"20261211"_s, u"0002"_s);
    line(u"1"_s, u"20261211"_s, u"0002"_s, 1);
    // A stored line with a kind the side does not know is shown as it is.
    line(u"1"_s, u"20261211"_s, u"0002"_s, 2, u"9"_s);
    // A purchase invoice of a later day is not the sales window's.
    invoice(u"0"_s, u"20261212"_s, u"0001"_s);
    // Taken after the seeds and before either window exists, so it covers opening, moving between
    // invoices and closing.
    const QString before = fingerprint();
    TfrmInpTax *w = sales();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"매출 세금계산서관리"_s);
    EXPECT_EQ(w->dayText(), u"20261211"_s);
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0002"_s);
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 2);
    test::entry(*w).cdstDetail.last();
    EXPECT_EQ(test::entry(*w).cdstDetail.fieldByName(u"tdgubn"_s).asString(), u"9"_s);
    EXPECT_EQ(w->edtCname->text(), u"대한건설"_s);
    EXPECT_EQ(w->edtOutTkumk->text().trimmed(), u"3,300"_s);
    EXPECT_EQ(w->cmbChk->currentText(), u"영수"_s);
    EXPECT_EQ(w->meditHdate->ymd(), u"20261211"_s);
    // The navigator moves within the day; the sent invoice shows its label.
    test::entry(*w).cdstMast.first();
    // The header dataset holds the invoices of the shown day, so first() goes to 0001 of the 11th
    // and not back to the 3rd.
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    EXPECT_EQ(w->lblMsg->text(), u"HALVEX 발송된 세금계산서!"_s);
    TfrmInpTax1 *p = purchase();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->dayText(), u"20261212"_s);
    EXPECT_EQ(fingerprint(), before);
    // Both close without writing either.
    w->close();
    p->close();
    EXPECT_EQ(fingerprint(), before);
}

// Another month shows that month's latest invoice day of the window's side; a month without
// invoices keeps the day, or takes the server's day in the server's month.
TEST_F(InpTax, AMonthChangeGoesToThatMonthsLatestInvoiceDay)
{
    invoice(u"1"_s, u"20261003"_s, u"0001"_s);
    invoice(u"1"_s, u"20261017"_s, u"0001"_s);
    invoice(u"1"_s, u"20261017"_s, u"0002"_s);
    invoice(u"0"_s, u"20261025"_s, u"0001"_s);
    TfrmInpTax *w = sales();
    ASSERT_TRUE(w);
    // Kept because the opening day depends on the server's date; the December check below makes
    // sense only if the window opened there.
    const QString opened = w->dayText();
    // Year and month are set one after the other; only the state after both is checked.
    test::entry(*w).spedYY->setValue(2026);
    test::entry(*w).spedMM->setValue(10);
    EXPECT_EQ(w->dayText(), u"20261017"_s);
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0002"_s);
    test::entry(*w).spedMM->setValue(11);
    // November has no invoice, so the day 17 is carried over from October and the number box is
    // empty.
    EXPECT_EQ(w->dayText(), u"20261117"_s);
    EXPECT_TRUE(test::entry(*w).edtNo->text().isEmpty());
    // In the server's month the window goes back to the day it opened on. If the server stands in
    // another month, December would be just one more month without invoices, so the check is left
    // out.
    if (opened.left(6) == u"202612"_s) {
        test::entry(*w).spedMM->setValue(12);
        EXPECT_EQ(w->dayText(), opened);
    }
    TfrmInpTax1 *p = purchase();
    ASSERT_TRUE(p);
    test::entry(*p).spedYY->setValue(2026);
    test::entry(*p).spedMM->setValue(10);
    // The sales invoices of the 17th do not count for the purchase window, which goes to its own
    // invoice of the 25th.
    EXPECT_EQ(p->dayText(), u"20261025"_s);
}

// The order under test is question, customer picker, then insert. Giving up at the picker must not
// leave a header without a customer, nor use up the number: the second try is offered 0001 again.
TEST_F(InpTax, NewInvoiceAsksThenTakesTheCustomerBeforeAnythingIsStored)
{
    TfrmInpTax *w = sales();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->dayText(), u"20261213"_s);
    EXPECT_EQ(test::entry(*w).edtNo->text(), QString());
    {
        // A cancelled picker leaves nothing.
        MsgBoxScript script;
        script.answer(IDYES);
        // The pick is arranged before the click because btnMastInsertClick() returns only once the
        // picker is closed. The empty code stands for leaving it without a choice.
        test::pickInLookup(u"ccode"_s, QString());
        EXPECT_FALSE(w->btnMastInsertClick().inserted);
        EXPECT_EQ(script.texts(),
                  QStringList{u"2026.12.13 일자에 0001번 세금계산서를 추가합니다"_s});
    }
    EXPECT_EQ(server(u"select count(*) from taxmast where member_mid = $1"_s), u"0"_s);
    {
        MsgBoxScript script;
        script.answer(IDYES);
        test::pickInLookup(u"ccode"_s, u"C001"_s);
        const InsertResult added = w->btnMastInsertClick();
        EXPECT_TRUE(added.inserted);
        EXPECT_EQ(added.number, u"0001"_s);
    }
    // In SQL, joining with || gives null as soon as one piece is null, so this one comparison also
    // proves that the joined columns are filled. Only tmcman goes through coalesce: the "-" at the
    // end shows that it is left null.
    EXPECT_EQ(server(u"select tmscode || tmkind || tmccode || tmcchk || tmsucode || tmkun || tmho "
                     "|| tmino || tmnum || tmgubn || tmchk || tmhdate || coalesce(tmcman, '-') "
                     "from taxmast where member_mid = $1"_s),
              u"$$$$1C0013##########00010020261213-"_s);
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    EXPECT_EQ(w->edtCname->text(), u"대한건설"_s);
    // A closed date refuses at once.
    w->setDay(u"20261015"_s);
    {
        MsgBoxScript script;
        // No answer is scripted and no pick arranged: a closed date is refused before the question
        // and before the picker.
        EXPECT_FALSE(w->btnMastInsertClick().inserted);
        EXPECT_EQ(script.texts(), QStringList{u"마감일이전에는 계산서 추가가 불가합니다"_s});
    }
    // The purchase side numbers apart and asks with a full stop.
    TfrmInpTax1 *p = purchase();
    ASSERT_TRUE(p);
    MsgBoxScript script;
    script.answer(IDYES);
    test::pickInLookup(u"ccode"_s, u"C002"_s);
    // A sales invoice 0001 already exists for this day, so getting 0001 again shows that the
    // number is counted per side.
    EXPECT_EQ(p->btnMastInsertClick().number, u"0001"_s);
    EXPECT_EQ(script.texts(), QStringList{u"2026.12.13 일자에 0001번 세금계산서를 추가합니다."_s});
}

TEST_F(InpTax, LinesComputeExactAmountsAndTheHeaderSumsTheirTax)
{
    invoice(u"1"_s, u"20261213"_s, u"0001"_s, u"3"_s, u"0"_s);
    TfrmInpTax *w = sales();
    ASSERT_TRUE(w);
    ASSERT_TRUE(test::entry(*w).cdstDetail.isActive());
    // Taxed: 3 x 1,005.
    ASSERT_TRUE(addLine(w, u"3"_s, u"1005"_s));
    // addLine() was given no kind, so "5" is what the sales window itself puts into a new line.
    EXPECT_EQ(lineValue(u"tdgubn"_s), u"5"_s);
    // 3 x 1,005 is 3,015; the tax is 10 %, 301.5, and is stored with its half won, so the total is
    // 3,316.5.
    EXPECT_EQ(lineValue(u"tdkumk"_s), u"3015"_s);
    EXPECT_EQ(lineValue(u"tdvat"_s), u"301.5"_s);
    EXPECT_EQ(lineValue(u"tdtkumk"_s), u"3316.5"_s);
    // With kind 5 the whole total goes into the first part of the split and 0 into the second.
    EXPECT_EQ(lineValue(u"tdhkumk"_s) + u"/"_s + lineValue(u"tdnkumk"_s), u"3316.5/0"_s);
    // Line number "1" and date "20261213" joined: the line takes its number and the invoice's day
    // without being given them.
    EXPECT_EQ(lineValue(u"tdsno"_s) + lineValue(u"tddate"_s), u"120261213"_s);
    EXPECT_EQ(
        server(
            u"select tmkumk || '/' || tmvat || '/' || tmtkumk from taxmast where member_mid = $1"_s),
        u"3015/301.5/3316.5"_s);
    // Exempt: the typed tax stays and the header sums it, not 10 %.
    w->cmbGubn->setCurrentIndex(1);
    // Setting the index from code does not emit activated(), which Qt sends only for a user's
    // choice, so the test sends it. The choice is stored at once, without a separate save.
    Q_EMIT w->cmbGubn->activated(1);
    EXPECT_EQ(server(u"select tmgubn from taxmast where member_mid = $1"_s), u"1"_s);
    ASSERT_TRUE(test::entry(*w).cdstDetail.append());
    test::entry(*w).cdstDetail.fieldByName(u"tdqty"_s).setValue(u"2"_s);
    test::entry(*w).cdstDetail.fieldByName(u"tdupr"_s).setValue(u"500"_s);
    test::entry(*w).cdstDetail.fieldByName(u"tdvat"_s).setValue(u"7"_s);
    // 수금 keeps the split as entered.
    test::entry(*w).cdstDetail.fieldByName(u"tdgubn"_s).setValue(u"6"_s);
    test::entry(*w).cdstDetail.fieldByName(u"tdhkumk"_s).setValue(u"400"_s);
    test::entry(*w).cdstDetail.fieldByName(u"tdnkumk"_s).setValue(u"607"_s);
    // 2 x 500 with the typed tax 7 makes a total of 1,007, and the typed split 400 + 607 adds up
    // to it. Had the kind been treated like 5, the split would have been 1007/0.
    ASSERT_TRUE(test::entry(*w).cdstDetail.post().ok());
    EXPECT_EQ(lineValue(u"tdvat"_s), u"301.5,7"_s);
    EXPECT_EQ(lineValue(u"tdtkumk"_s), u"3316.5,1007"_s);
    EXPECT_EQ(lineValue(u"tdhkumk"_s) + u"/"_s + lineValue(u"tdnkumk"_s), u"3316.5,400/0,607"_s);
    // 301.5 + 7 is 308.5. Ten percent of the summed supply, 3,015 + 1,000, would have been 401.5.
    EXPECT_EQ(server(u"select tmvat::text from taxmast where member_mid = $1"_s), u"308.5"_s);
    // The box shows whole won; the header keeps the exact sum.
    EXPECT_EQ(w->edtOutTkumk->text().trimmed(), u"4,324"_s);

    // Blank and wrong kinds are refused with their messages.
    {
        MsgBoxScript script;
        ASSERT_TRUE(test::entry(*w).cdstDetail.append());
        test::entry(*w).cdstDetail.fieldByName(u"tdgubn"_s).clear();
        // A refused post leaves the new line open, so the next kind can be tried on the same line.
        EXPECT_FALSE(test::entry(*w).cdstDetail.post().ok());
        // "3" is a valid kind on the purchase side but not here. Besides the message, the wrong
        // kind is emptied again, so it cannot be posted by a second try.
        test::entry(*w).cdstDetail.fieldByName(u"tdgubn"_s).setValue(u"3"_s);
        EXPECT_FALSE(test::entry(*w).cdstDetail.post().ok());
        EXPECT_EQ(test::entry(*w).cdstDetail.fieldByName(u"tdgubn"_s).asString(), QString());
        EXPECT_EQ(script.texts(),
                  (QStringList{u"결재를 선택해 주십시오."_s, u"결재선택을 잘못하였습니다."_s}));
        // Drops the refused line; the checks that follow count on just the two stored ones.
        test::entry(*w).cdstDetail.cancel();
    }
    // A stored kind is not typed over; the menu changes it.
    test::entry(*w).cdstDetail.first();
    {
        MsgBoxScript script;
        // Opening the cell's editor is what raises the message, before anything is typed.
        w->dgrdOut->edit(w->dgrdOut->model()->index(0, w->dgrdOut->columnIndex(u"tdgubn"_s)));
        EXPECT_EQ(script.texts(),
                  QStringList{
                      u"결재방식은 수정할 수 없습니다.\r\r수정하시려면 삭제 후 입력 하십시오."_s});
    }
    EXPECT_TRUE(w->setLineKind(u"7"_s));
    // Only the current line, the first, changes its kind; the second keeps "6".
    EXPECT_EQ(lineValue(u"tdgubn"_s), u"7,6"_s);
    // No lines left: the header totals are 0.
    ASSERT_TRUE(test::entry(*w).cdstDetail.deleteRecord().ok());
    ASSERT_TRUE(test::entry(*w).cdstDetail.deleteRecord().ok());
    EXPECT_EQ(
        server(
            u"select tmkumk || '/' || tmvat || '/' || tmtkumk from taxmast where member_mid = $1"_s),
        u"0/0/0"_s);
}

// A quantity typed into a line and left for the remark box is stored, on either side: the line
// does not stay in edit while the remark is written.
TEST_F(InpTax, ALineLeftForTheRemarkIsStored)
{
    for (const QString &side : {u"1"_s, u"0"_s}) {
        SCOPED_TRACE(side.toStdString());
        invoice(side, u"20261213"_s, u"0001"_s);
        // The two sides know different kinds, so the seeded line takes one that is valid for its
        // side: 5 for sales, 3 for purchase.
        line(side, u"20261213"_s, u"0001"_s, 1, side == u"1"_s ? u"5"_s : u"3"_s);
        TaxInvoiceForm *w = side == u"1"_s ? static_cast<TaxInvoiceForm *>(sales()) : purchase();
        ASSERT_TRUE(w);
        ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 1);
        DataGrid *grid = w->dgrdOut;
        // Without an active window QApplication::focusWidget() is null and the typed key would
        // have no receiver.
        QApplication::setActiveWindow(grid->window());
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, grid->columnIndex(u"tdqty"_s)));
        MsgBoxScript boxes;
        // Typing on the cell opens its editor with the digit in it; the assertion below makes sure
        // that the focus is in the editor, as otherwise leaving the cell would prove nothing.
        QTest::keyClick(QApplication::focusWidget(), '4');
        ASSERT_NE(QApplication::focusWidget(), grid);   // the cell's editor has the keys
        // Leaves the line the way a mouse click into the remark box does, with no Enter or Tab
        // that could commit the cell first.
        w->dmemRefer1->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        // Browse means that the line was posted, not merely that the cell was committed to a
        // record still in edit.
        EXPECT_EQ(test::entry(*w).cdstDetail.state(), ClientDataSet::State::Browse);
        EXPECT_EQ(lineValue(u"tdqty"_s, side), u"4"_s);
        EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
        w->close();
    }
}

// A new line begins in its 품목 column, whichever column of the line before the cursor left and
// whichever key made it.
TEST_F(InpTax, ANewLineStartsAtItsItem)
{
    invoice(u"1"_s, u"20261213"_s, u"0001"_s, u"3"_s, u"0"_s);
    line(u"1"_s, u"20261213"_s, u"0001"_s, 1);
    TfrmInpTax *w = sales();
    ASSERT_TRUE(w);
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 1);
    DataGrid *grid = w->dgrdOut;
    // Checked first because the Down case below depends on it: without this setting the key would
    // not make a line.
    ASSERT_TRUE(grid->appendOnArrowDown());
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Insert}) {
        SCOPED_TRACE(key == Qt::Key_Down ? "Down" : "Insert");
        grid->setFocus();
        // The cursor starts in the amount column on purpose. Starting in the item column, the test
        // would pass even if the new line just kept the old column.
        grid->setCurrentIndex(grid->model()->index(0, grid->columnIndex(u"tdkumk"_s)));
        QTest::keyClick(grid, key);
        ASSERT_EQ(test::entry(*w).cdstDetail.state(), ClientDataSet::State::Insert);
        EXPECT_EQ(grid->currentIndex().row(), 1);
        EXPECT_EQ(grid->currentIndex().column(), grid->columnIndex(u"tdname"_s));
        // Escape takes back the unposted line, so the second key starts from one stored line as
        // the first did.
        QTest::keyClick(grid, Qt::Key_Escape);
        ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 1);
    }
}

// The total boxes show the invoice as it is printed and sent: lines 1 x 5, 1 x 5 and 2.5 x 3
// store 17.5 + 1.75 = 19.25 and show 18 + 2 = 20, whether typed or opened again; the header
// keeps the stored sums. The grid's columns add up to the boxes.
TEST_F(InpTax, TheTotalBoxesShowThePrintedFigures)
{
    for (const QString &side : {u"1"_s, u"0"_s}) {
        SCOPED_TRACE(side.toStdString());
        invoice(side, u"20261213"_s, u"0001"_s, u"3"_s, u"0"_s);
        TaxInvoiceForm *w = side == u"1"_s ? static_cast<TaxInvoiceForm *>(sales()) : purchase();
        ASSERT_TRUE(w);
        // Both kinds are taxed here because the invoices are seeded with tax type "0"; the kind
        // only has to be valid for its side.
        const QString kind = side == u"1"_s ? u"5"_s : u"3"_s;
        for (const auto &[qty, upr] :
             {std::pair{u"1"_s, u"5"_s}, std::pair{u"1"_s, u"5"_s}, std::pair{u"2.5"_s, u"3"_s}})
            ASSERT_TRUE(addLine(w, qty, upr, kind));
        const auto boxes = [w] {
            // The boxes joined as supply/tax/total. Supply 17.5 shows as 18 and tax 1.75 as 2, and
            // the total is the sum of these two, 20; rounding 19.25 by itself would give 19 and
            // not fit the other boxes.
            return w->edtOutKumk->text().trimmed() + u'/' + w->edtOutVat->text().trimmed() + u'/'
                   + w->edtOutTkumk->text().trimmed();
        };
        // The lines show their whole-won shares of the boxes, as the print and the partner's
        // copy do: 5 / 5 / 8 and 1 / 0 / 1, each column adding up to its box.
        const auto column = [w](const QString &field) {
            QStringList shown;
            const QAbstractItemModel *model = w->dgrdOut->model();
            // Reads the display text, which is what the user sees, and not the stored value behind
            // the cell.
            for (int row = 0; row < model->rowCount(); ++row)
                shown << model->index(row, w->dgrdOut->columnIndex(field)).data().toString();
            return shown.join(u'/');
        };
        EXPECT_EQ(boxes(), u"18/2/20"_s);
        EXPECT_EQ(column(u"tdkumk"_s), u"5/5/8"_s);
        // The taxes are 0.5, 0.5 and 0.75. Rounded line by line they would show 1, 1 and 1, which
        // is 3 against a box of 2, so the second line's share is 0, and a zero shows blank.
        EXPECT_EQ(column(u"tdvat"_s), u"1//1"_s);
        const QString stored = u"select tmkumk || '/' || tmvat || '/' || tmtkumk from taxmast "
                               "where member_mid = $1 and tmkind = '%1'"_s.arg(side);
        EXPECT_EQ(server(stored), u"17.5/1.75/19.25"_s);
        w->close();
        w = side == u"1"_s ? static_cast<TaxInvoiceForm *>(sales()) : purchase();
        ASSERT_TRUE(w);
        // Opens the invoice by its key, so the figures now come from the stored rows and not from
        // what was just typed.
        w->openAt(u"$$$$"_s, QString(), u"20261213"_s, u"0001"_s);
        EXPECT_EQ(boxes(), u"18/2/20"_s);
        EXPECT_EQ(column(u"tdkumk"_s), u"5/5/8"_s);
        EXPECT_EQ(column(u"tdvat"_s), u"1//1"_s);
        w->close();
        // Showing and closing the invoice must not write the rounded figures back over the exact
        // sums.
        EXPECT_EQ(server(stored), u"17.5/1.75/19.25"_s);
    }
}

// A converted invoice carries tax type "2". Its lines are not taxed at 10 %, so the tax the
// invoice came with is not replaced by a computed one.
TEST_F(InpTax, PurchaseKindsAndAConvertedInvoiceKeepsItsTax)
{
    invoice(u"0"_s, u"20261213"_s, u"0001"_s, u"3"_s, u"2"_s);
    TfrmInpTax1 *w = purchase();
    ASSERT_TRUE(w);
    // The tax type box has no entry for "2" and therefore shows no choice, rather than a wrong
    // one.
    EXPECT_EQ(w->cmbGubn->currentIndex(), -1);
    ASSERT_TRUE(test::entry(*w).cdstDetail.append());
    // On this side a new line starts with kind "3", where the sales window gives "5".
    EXPECT_EQ(test::entry(*w).cdstDetail.fieldByName(u"tdgubn"_s).asString(), u"3"_s);
    test::entry(*w).cdstDetail.fieldByName(u"tdqty"_s).setValue(u"2"_s);
    test::entry(*w).cdstDetail.fieldByName(u"tdupr"_s).setValue(u"1000"_s);
    ASSERT_TRUE(test::entry(*w).cdstDetail.post().ok());
    // 2 x 1,000 would carry a tax of 200 at 10 %; it stays 0, so the total is 2,000 and falls
    // wholly into the first part of the split.
    EXPECT_EQ(lineValue(u"tdvat"_s, u"0"_s), u"0"_s);
    EXPECT_EQ(lineValue(u"tdhkumk"_s, u"0"_s) + u"/"_s + lineValue(u"tdnkumk"_s, u"0"_s),
              u"2000/0"_s);
    MsgBoxScript script;
    // "5", the sales window's own default, is no purchase kind.
    EXPECT_FALSE(addLine(w, u"1"_s, u"1"_s, u"5"_s));
    EXPECT_EQ(script.texts(), QStringList{u"결재선택을 잘못하였습니다."_s});
    // The refused line is still open; setLineKind() below has to act on the stored one.
    test::entry(*w).cdstDetail.cancel();
    EXPECT_TRUE(w->setLineKind(u"1"_s));
    EXPECT_EQ(lineValue(u"tdgubn"_s, u"0"_s), u"1"_s);
}

// The header row of either side keeps the number beside its label and the buttons at their own
// width, also on the purchase side, which shows no lock text at the row's end.
TEST_F(InpTax, HeaderRowKeepsTheNumberBesideItsLabel)
{
    // The list is typed with the base class because the two calls return different window types.
    // Both windows are open before the first pass begins.
    for (TaxInvoiceForm *w : std::initializer_list<TaxInvoiceForm *>{sales(), purchase()}) {
        ASSERT_TRUE(w);
        SCOPED_TRACE(w->objectName().toStdString());
        // Fixed sizes wide enough to leave spare room in the row, which is what could push the
        // number away from its label or stretch the buttons.
        w->window()->resize(1200, 800);
        w->resize(1100, 700);
        QCoreApplication::processEvents();
        QLabel *label = nullptr;
        // The label is looked up by its caption among all labels of the header.
        for (QLabel *l : w->pnlHeader->findChildren<QLabel *>())
            if (l->text() == u"번호"_s)
                label = l;
        ASSERT_NE(label, nullptr);
        // The gap is measured from the end of the label's text, not from its right edge: a label
        // stretched by the layout would reach the number box and hide the gap. Up to 12 pixels are
        // allowed.
        EXPECT_LE(test::entry(*w).edtNo->x() - (label->x() + label->sizeHint().width()), 12);
        EXPECT_EQ(w->spedMastInsert->width(), w->spedMastInsert->sizeHint().width());
    }
}

// The lines grid of either side shows money (unit price, supply amount, tax) in whole won with
// thousands separators and zero blank; the stored amounts and the editor keep the decimals.
// Numbers typed into the lines that the invoice cannot hold (the e-invoice record and the
// company's amount columns take 15 digits) are refused with a message: a quantity too long
// itself, or a price whose amount would be; nothing is stored and the total box shows whole
// numbers.
TEST_F(InpTax, NumbersBeyondWhatTheInvoiceHoldsAreRefused)
{
    invoice(u"1"_s, u"20261213"_s, u"0001"_s, u"3"_s, u"0"_s);
    TfrmInpTax *w = sales();
    ASSERT_TRUE(w);
    ASSERT_TRUE(addLine(w, u"3"_s, u"1005"_s));
    QAbstractItemModel *model = w->dgrdOut->model();
    auto cell = [&](const QString &field) {
        return model->index(0, w->dgrdOut->columnIndex(field));
    };
    // A quantity that fits is taken, and the total box shows every digit of the total.
    {
        MsgBoxScript script;
        // Entered through the model's edit role, as the cell's editor does, with thousands
        // separators. 99,999,999,999 x 1,005 is 100,499,999,998,995, exactly 15 digits and so just
        // inside the limit.
        EXPECT_TRUE(model->setData(cell(u"tdqty"_s), u"99,999,999,999"_s, Qt::EditRole));
        EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u" | "_s));
    }
    EXPECT_EQ(lineValue(u"tdkumk"_s), u"100499999998995"_s);
    const QString total = w->edtOutTkumk->text().trimmed();
    // The tax is 10,049,999,999,899.5, so the total is 110,549,999,998,894.5 and shows rounded up.
    EXPECT_EQ(total, u"110,549,999,998,895"_s);
    EXPECT_GE(w->edtOutTkumk->minimumWidth(),
              w->edtOutTkumk->fontMetrics().horizontalAdvance(total));
    const QString before = fingerprint();
    // The message tells the two refusals apart: one for a typed number that is itself too long,
    // one for a number that fits but makes an amount that does not.
    struct Case
    {
        const char16_t *field, *typed, *message;
    };
    // The first quantity has 16 digits. The price has only 8, but times the 99,999,999,999 already
    // in the line it gives an amount of 19 digits.
    const Case cases[] = {
        {u"tdqty", u"9999999999999999",
         u"'9999999999999999' : 입력할 수 있는 숫자는 정수부 15자리까지입니다."},
        {u"tdupr", u"99,999,999",
         u"'99,999,999' : 계산된 값이 너무 큽니다. 입력할 수 있는 숫자는 정수부 15자리까지입니다."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        MsgBoxScript script;
        EXPECT_FALSE(model->setData(cell(QString::fromUtf16(c.field)), QString::fromUtf16(c.typed),
                                    Qt::EditRole));
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf16(c.message)});
        // The refused entry must not leave the line in edit, where a later move would try to store
        // it; price and amount are back at their stored values.
        EXPECT_EQ(test::entry(*w).cdstDetail.state(), ClientDataSet::State::Browse);
        EXPECT_EQ(test::entry(*w).cdstDetail.fieldByName(u"tdupr"_s).asString(), u"1005"_s);
        EXPECT_EQ(test::entry(*w).cdstDetail.fieldByName(u"tdkumk"_s).asString(),
                  u"100499999998995"_s);
        EXPECT_EQ(fingerprint(), before);
        EXPECT_EQ(w->edtOutTkumk->text().trimmed(), total);
    }
}

// A line with the longest quantity and amounts the invoice holds shows them whole in the lines
// grid: each column is at least as wide as the number it shows.
TEST_F(InpTax, LongQuantitiesAndAmountsShowWholeInTheLines)
{
    invoice(u"1"_s, u"20261213"_s, u"0001"_s, u"3"_s, u"0"_s);
    TfrmInpTax *w = sales();
    ASSERT_TRUE(w);
    // Gives the grid a definite size and lets the layout settle before the column widths are
    // measured.
    w->window()->resize(1200, 800);
    QCoreApplication::processEvents();
    ASSERT_TRUE(addLine(w, u"3"_s, u"1005"_s));
    QAbstractItemModel *model = w->dgrdOut->model();
    const int qty = w->dgrdOut->columnIndex(u"tdqty"_s);
    {
        MsgBoxScript script;
        ASSERT_TRUE(model->setData(model->index(0, qty), u"99,999,999,999"_s, Qt::EditRole));
    }
    const QFontMetrics metrics = w->dgrdOut->fontMetrics();
    for (const QString &field : {u"tdqty"_s, u"tdkumk"_s, u"tdvat"_s}) {
        const int col = w->dgrdOut->columnIndex(field);
        const QString shown = model->index(0, col).data().toString();
        SCOPED_TRACE(shown.toStdString());
        // Guards the width check: the quantity is the shortest of the three with 14 characters,
        // and a cell showing less would fit any column.
        EXPECT_GE(shown.size(), 14);
        // The 4 pixels leave a little room around the text, so it does not just touch the cell's
        // edges.
        EXPECT_GE(w->dgrdOut->columnWidth(col), metrics.horizontalAdvance(shown) + 4);
    }
}

TEST_F(InpTax, TheLinesGridShowsMoneyInWholeWon)
{
    struct Case
    {
        const char *stored, *shown;
    };
    // Halves are rounded away from zero on both sides of it: 332.5 shows 333 and -332.5 shows
    // -333. The stored amounts add up to 1,235,868.9 and the shown ones to 1,235,869, so here each
    // line's share of the rounded sum is also its own rounding. New cases should keep that
    // balance.
    const Case cases[] = {
        {"332.5", "333"},   {"301.4", "301"}, {"1234567.5", "1,234,568"},
        {"-332.5", "-333"}, {"0", ""},        {"1000", "1,000"},
    };
    for (const QString &side : {u"1"_s, u"0"_s}) {
        SCOPED_TRACE(side.toStdString());
        invoice(side, u"20261213"_s, u"0001"_s);
        int sno = 0;
        for (const Case &c : cases) {
            // Inserted by SQL so that the decimals arrive just as written, with no calculation by
            // the window. $4 serves as price, supply and tax alike, so one case covers three
            // columns.
            ASSERT_TRUE(company.db.exec(
                u"insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, "
                "taxmast_tmno, taxmast_tmkind, tdsno, tdseq, tddate, tdname, tdqty, tdupr, tdkumk, "
                "tdvat, tdtkumk, tdhkumk, tdnkumk, tdgubn) values ($1, '$$$$', '20261213', '0001', "
                "$2, $3::numeric, $3::numeric, '20261213', '철근', 1, $4::numeric, $4::numeric, "
                "$4::numeric, 0, 0, 0, $5)"_s,
                {company.mid, side, QString::number(++sno), QString::fromLatin1(c.stored),
                 side == u"1"_s ? u"5"_s : u"3"_s}))
                << qPrintable(company.db.error());
        }
        const QString before = fingerprint();
        TaxInvoiceForm *w = side == u"1"_s ? static_cast<TaxInvoiceForm *>(sales()) : purchase();
        ASSERT_TRUE(w);
        ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), int(std::size(cases)));
        const QAbstractItemModel *model = w->dgrdOut->model();
        for (int row = 0; row < int(std::size(cases)); ++row) {
            for (const QString &field : {u"tdupr"_s, u"tdkumk"_s, u"tdvat"_s}) {
                const QModelIndex cell = model->index(row, w->dgrdOut->columnIndex(field));
                SCOPED_TRACE(
                    QString(field + u' ' + QString::fromLatin1(cases[row].stored)).toStdString());
                // The display role carries the rounded text; the edit role must still give the
                // stored decimals, or opening a cell and leaving it would round the amount.
                EXPECT_EQ(cell.data(Qt::DisplayRole).toString(),
                          QString::fromLatin1(cases[row].shown));
                EXPECT_EQ(cell.data(Qt::EditRole).toString(),
                          QString::fromLatin1(cases[row].stored));
            }
        }
        w->close();
        // The seeded line totals are 0 and do not fit their amounts. Looking at the invoice and
        // closing the window must not correct them.
        EXPECT_EQ(fingerprint(), before);
    }
}

TEST_F(InpTax, LocksBySideDateStateAndRight)
{
    // The columns before label are the expected states: insert for a new invoice, edit for the
    // panels and the grid, remove for delete and, in sales, send, and discard for the discard
    // button.
    struct Case
    {
        const char *side, *date, *state;
        bool viewOnly;
        bool insert, edit, remove, discard;
        const char *label;
    };
    // In sales, states 1 and 0 lock an invoice but still let it be discarded; the purchase side
    // does not lock on state 1. A date in the closed period or a view-only right turns everything
    // off on both sides, with no label.
    const Case cases[] = {
        {"1", "20261213", "3", false, true, true, true, true, ""},
        {"1", "20261213", "1", false, true, false, false, true, "HALVEX 발송된 세금계산서!"},
        {"1", "20261213", "0", false, true, false, false, true, "발송확인한 세금계산서!"},
        {"1", "20261015", "3", false, false, false, false, false, ""},
        {"1", "20261213", "3", true, false, false, false, false, ""},
        {"0", "20261213", "1", false, true, true, true, true, ""},
        {"0", "20261015", "3", false, false, false, false, false, ""},
        {"0", "20261213", "3", true, false, false, false, false, ""},
    };
    // Both windows are opened once and reused; each case replaces the rows underneath and has its
    // window read them again.
    TfrmInpTax *salesWindow = sales();
    TfrmInpTax1 *purchaseWindow = purchase();
    ASSERT_TRUE(salesWindow && purchaseWindow);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.side) + c.date + c.state + (c.viewOnly ? " view" : ""));
        // Lines go before their headers, and both sides are emptied so that one case leaves
        // nothing for the next.
        ASSERT_TRUE(company.db.exec(u"delete from taxdetail where taxmast_member_mid = $1"_s,
                                    {company.mid}));
        ASSERT_TRUE(company.db.exec(u"delete from taxmast where member_mid = $1"_s, {company.mid}));
        const QString side = QString::fromLatin1(c.side), date = QString::fromLatin1(c.date);
        invoice(side, date, u"0001"_s, QString::fromLatin1(c.state));
        line(side, date, u"0001"_s, 1, side == u"1"_s ? u"5"_s : u"3"_s);
        // Each side has its own menu entry, and the tag on it carries the right: 1 for view only,
        // 0 for full use.
        host.setMenuTag(side == u"1"_s ? u"mitmTaxM"_s : u"mitmTaxMI"_s, c.viewOnly ? 1 : 0);
        TaxInvoiceForm *w =
            side == u"1"_s ? static_cast<TaxInvoiceForm *>(salesWindow) : purchaseWindow;
        // The right is read when the window is made (again).
        ASSERT_TRUE(w->reset().ok());
        w->openAt(u"$$$$"_s, QString(), date, u"0001"_s);
        EXPECT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
        EXPECT_EQ(w->spedMastInsert->isEnabled(), c.insert);
        EXPECT_EQ(w->pnlOutMain->isEnabled(), c.edit);
        EXPECT_EQ(w->AdvPanel21->isEnabled(), c.edit);
        EXPECT_EQ(w->dgrdOut->isReadOnly(), !c.edit);
        EXPECT_EQ(w->BitBtn1->isEnabled(), c.remove);
        EXPECT_EQ(w->AdvGlowButton1->isEnabled(), c.discard);
        EXPECT_EQ(w->lblMsg->text(), QString::fromUtf8(c.label));
        // The send button exists on the sales window only and follows the same rule as deleting: a
        // sent or confirmed invoice is not sent again from here.
        if (auto *s = qobject_cast<TfrmInpTax *>(w)) {
            EXPECT_EQ(s->BitBtn4->isEnabled(), c.remove);
        }
        // A line of a locked invoice stays; a sent sales invoice says why.
        if (!c.edit) {
            MsgBoxScript script;
            EXPECT_FALSE(test::entry(*w).cdstDetail.deleteRecord().ok());
            // Among the locked cases insert is true only for the sent and confirmed sales
            // invoices, so this expects a message for those two and silence for a closed date or a
            // view-only right.
            EXPECT_EQ(script.texts().isEmpty(), !c.insert);
        }
    }
}

TEST_F(InpTax, DiscardingOneKeyTwiceKeepsTwoFullCopies)
{
    for (const QString &side : {u"1"_s, u"0"_s}) {
        SCOPED_TRACE(side.toStdString());
        // The columns compared between the invoice and its kept copy. The key columns are left
        // out, and so are the copy's own number and date, which are checked apart.
        const QString columns =
            u"tmsucode, tmccode, tmman, tmhdate, tmkun, tmho, tmino, tmnum, "
            "tmgubn, tmkumk, tmvat, tmtkumk, tmckumk, tmskumk, tmnkumk, tmakumk, "
            "tmchk, tmcmid, tmcscode, tmcchk, tmrefer1, tmhp, tmmail, tmcman, "
            "tmchp, tmcmail, tmtaxbill"_s;
        TaxInvoiceForm *w = nullptr;
        // Both rounds use the same day and number. The first discards a sent invoice, the second
        // an open one, and the first copy must survive the second discard.
        for (int round = 1; round <= 2; ++round) {
            invoice(side, u"20261213"_s, u"0001"_s, round == 1 ? u"1"_s : u"3"_s);
            line(side, u"20261213"_s, u"0001"_s, 1, side == u"1"_s ? u"5"_s : u"3"_s);
            line(side, u"20261213"_s, u"0001"_s, 2, side == u"1"_s ? u"6"_s : u"1"_s);
            // Taken before the discard, since the row is gone from taxmast afterwards.
            // row(...)::text puts all columns into one text, nulls included, so a single
            // comparison covers them.
            const QString original = company.db.value(
                u"select row(%1)::text from taxmast where member_mid = $1 and tmkind = $2"_s.arg(
                    columns),
                {company.mid, side});
            // The second round reuses the window, which still stands on the emptied day, so the
            // newly seeded invoice has to be opened by its key.
            if (!w)
                w = side == u"1"_s ? static_cast<TaxInvoiceForm *>(sales()) : purchase();
            else
                w->openAt(u"$$$$"_s, QString(), u"20261213"_s, u"0001"_s);
            ASSERT_TRUE(w);
            ASSERT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
            MsgBoxScript script;
            script.answer(IDYES);
            w->btnDiscardClick();
            EXPECT_EQ(
                script.texts(),
                QStringList{
                    u"해당 계산서를 폐기한 후 삭제합니다. \r\r폐기처리된 계산서는 폐기계산서 조회에서 확인할 수 있습니다."_s});
            // tmno1 counts the copies of one key: 1 for the first discard, 2 for the second. The
            // lines carry the same count in tdsno1, which ties them to their header's copy.
            EXPECT_EQ(
                company.db.value(
                    u"select row(%1)::text from taxmastj where member_mid = $1 and tmkind = $2 "
                    "and tmno1 = $3"_s.arg(columns),
                    {company.mid, side, QString::number(round)}),
                original);
            EXPECT_EQ(
                company.db.value(u"select string_agg(tdsno || ':' || tdgubn || ':' || tdtkumk, ',' "
                                 "order by tdsno) from taxdetailj where taxmast_member_mid = $1 "
                                 "and taxmast_tmkind = $2 and tdsno1 = $3"_s,
                                 {company.mid, side, QString::number(round)}),
                side == u"1"_s ? u"1:5:1100,2:6:1100"_s : u"1:3:1100,2:1:1100"_s);
            EXPECT_EQ(company.db.value(
                          u"select count(*) from taxmast where member_mid = $1 and tmkind = $2"_s,
                          {company.mid, side}),
                      u"0"_s);
            EXPECT_EQ(
                company.db.value(u"select count(*) from taxdetail where taxmast_member_mid = $1 "
                                 "and taxmast_tmkind = $2"_s,
                                 {company.mid, side}),
                u"0"_s);
        }
        // Each copy also records the database's current day. The date comparison turns into "true"
        // as text, so two correct copies read "1true,2true".
        EXPECT_EQ(
            company.db.value(u"select string_agg(tmno1::text || (tmdatej = to_char(localtimestamp, "
                             "'YYYYMMDD'))::text, ',' order by tmno1) from taxmastj where "
                             "member_mid = $1 and tmkind = $2"_s,
                             {company.mid, side}),
            u"1true,2true"_s);
    }
}

// Deleting an invoice touches its lines, its links to statements, the marks on the statement lines
// and the header. The refused header delete shows that the other changes are undone with it.
TEST_F(InpTax, DeleteTakesLinksAndMarksOrNothing)
{
    invoice(u"1"_s, u"20261213"_s, u"0001"_s);
    line(u"1"_s, u"20261213"_s, u"0001"_s, 1);
    linkedSlip(u"12"_s, u"20261210"_s, u"0005"_s, u"20261213"_s, u"0001"_s);
    // Another invoice's link of the same day stays.
    linkedSlip(u"12"_s, u"20261211"_s, u"0006"_s, u"20261213"_s, u"0002"_s);
    // The server refuses to delete an invoice header marked so: nothing may change. (One
    // trigger for every run; it only refuses rows with that remark.)
    ASSERT_TRUE(
        company.db.exec(u"create or replace function test_refuse_tax_delete() returns trigger "
                        "language plpgsql as $f$ begin if old.tmrefer1 = 'refuse-delete' then "
                        "raise exception 'refused by test'; end if; return old; end $f$"_s))
        << qPrintable(company.db.error());
    // The trigger stays in the database after the test, so it is made only if it is not there yet;
    // the function above is simply replaced.
    ASSERT_TRUE(
        company.db.exec(u"do $d$ begin if not exists (select 1 from pg_trigger where tgname = "
                        "'test_refuse_tax_delete') then create trigger test_refuse_tax_delete "
                        "before delete on taxmast for each row execute function "
                        "test_refuse_tax_delete(); end if; end $d$"_s))
        << qPrintable(company.db.error());
    // The mark is set before the window opens, so the invoice it loads already carries it.
    ASSERT_TRUE(
        company.db.exec(u"update taxmast set tmrefer1 = 'refuse-delete' where member_mid = $1"_s,
                        {company.mid}));
    TfrmInpTax *w = sales();
    ASSERT_TRUE(w);
    const QString before = fingerprint();
    {
        MsgBoxScript script;
        script.answer(IDYES);
        w->btnDeleteClick();
        // The first box is the question, the second the server's own error text, passed on to the
        // user.
        ASSERT_EQ(script.texts().size(), 2);
        EXPECT_EQ(script.texts().at(0), u"해당 계산서를 삭제합니다. "_s);
        EXPECT_TRUE(script.texts().at(1).contains(u"refused by test"_s));
    }
    EXPECT_EQ(fingerprint(), before);
    // Both statement lines still count as invoiced; a mark cleared in spite of the refusal would
    // let the same goods be invoiced twice.
    EXPECT_EQ(server(u"select string_agg(sdchk, ',' order by supmast_smno) from supdetail where "
                     "supmast_site_member_mid = $1"_s),
              u"1,1"_s);
    ASSERT_TRUE(company.db.exec(u"update taxmast set tmrefer1 = null where member_mid = $1"_s,
                                {company.mid}));
    // The remark was changed behind the window's back, so the header is read again before the next
    // delete.
    w->pMastOpen();
    {
        // No keeps it, with the message.
        MsgBoxScript script;
        script.answer(IDNO);
        w->btnDeleteClick();
        EXPECT_EQ(script.texts().last(), u"사용자가 작업을 취소하였습니다."_s);
    }
    MsgBoxScript script;
    script.answer(IDYES);
    w->btnDeleteClick();
    EXPECT_EQ(server(u"select count(*) from taxmast where member_mid = $1"_s), u"0"_s);
    // Only the link to invoice 0002 is left. It shares day and side with the deleted one, so the
    // links must be matched by number as well.
    EXPECT_EQ(server(u"select string_agg(trtno, ',') from taxrslip where trmid = $1"_s), u"0002"_s);
    // The line of statement 0005 is free to be invoiced again, while that of 0006 keeps its mark.
    EXPECT_EQ(server(u"select string_agg(sdchk, ',' order by supmast_smno) from supdetail where "
                     "supmast_site_member_mid = $1"_s),
              u"0,1"_s);
}

// An invoice whose only line was refused (a quantity beyond what it holds) keeps no line: the
// user can remove it.
TEST_F(InpTax, AnInvoiceLeftWithoutLinesCanBeRemoved)
{
    invoice(u"1"_s, u"20261213"_s, u"0001"_s, u"3"_s, u"0"_s);
    TfrmInpTax *w = sales();
    ASSERT_TRUE(w);
    {
        MsgBoxScript script;
        ASSERT_TRUE(test::entry(*w).cdstDetail.append());
        test::entry(*w).cdstDetail.fieldByName(u"tdname"_s).setValue(u"철근"_s);
        // The 16-digit quantity is refused when it is set, not when the line is posted; cancel()
        // then drops the line before it was ever stored.
        EXPECT_FALSE(
            test::entry(*w).cdstDetail.fieldByName(u"tdqty"_s).setValue(u"9999999999999999"_s));
        test::entry(*w).cdstDetail.cancel();
    }
    EXPECT_EQ(server(u"select count(*) from taxdetail where taxmast_member_mid = $1"_s), u"0"_s);
    // The header without lines is really there, so the delete below has something to remove.
    ASSERT_EQ(server(u"select count(*) from taxmast where member_mid = $1"_s), u"1"_s);
    MsgBoxScript script;
    script.answer(IDYES);
    w->btnDeleteClick();
    // value(0) gives an empty string when no box was shown, so a missing question fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(script.texts().value(0), u"해당 계산서를 삭제합니다. "_s)
        << qPrintable(script.texts().join(u'|'));
    EXPECT_EQ(server(u"select count(*) from taxmast where member_mid = $1"_s), u"0"_s);
}

TEST_F(InpTax, PurchaseDeleteFreesTheReceipts)
{
    invoice(u"0"_s, u"20261213"_s, u"0001"_s);
    line(u"0"_s, u"20261213"_s, u"0001"_s, 1, u"3"_s);
    linkedSlip(u"13"_s, u"20261210"_s, u"0005"_s, u"20261213"_s, u"0001"_s);
    TfrmInpTax1 *w = purchase();
    ASSERT_TRUE(w);
    MsgBoxScript script;
    script.answer(IDYES);
    w->btnDeleteClick();
    // The text differs from the sales window's question, and it is the only box: a delete that
    // works reports nothing.
    EXPECT_EQ(script.texts(), QStringList{u"계산서를 삭제합니다. "_s});
    EXPECT_EQ(server(u"select count(*) from taxrslip where trmid = $1"_s), u"0"_s);
    // A freed receipt line goes back to null, where the sales side sets its statement lines to
    // "0". The coalesce makes the null visible as text.
    EXPECT_EQ(
        server(
            u"select coalesce(wdchk, 'null') from wardetail where warmast_site_member_mid = $1"_s),
        u"null"_s);
}

// Invoice 0002 of the 5th and the one of the 13th are there to mislead: a window that merely
// opened on the latest day, or on the day's last number, would show one of them and not the linked
// 0001.
TEST_F(InpTax, TheRelatedSlipViewOpensTheInvoice)
{
    invoice(u"1"_s, u"20261205"_s, u"0001"_s);
    invoice(u"1"_s, u"20261205"_s, u"0002"_s);
    line(u"1"_s, u"20261205"_s, u"0002"_s, 1);
    invoice(u"1"_s, u"20261213"_s, u"0001"_s);
    linkedSlip(u"12"_s, u"20261204"_s, u"0003"_s, u"20261205"_s, u"0001"_s);
    // From here on the name line hides the fixture's line() method, so invoice lines have to be
    // seeded above.
    FollowedLine line;
    line.slipKind = 12;
    line.stcode = u"000000000001"_s;
    line.scode = u"$$$$"_s;
    line.ccode = u"C001"_s;
    line.date = u"20261204"_s;
    line.no = u"0003"_s;
    // The view gets the followed line while it is being made. The test has no other owner for it,
    // so the unique_ptr removes it at the end.
    std::unique_ptr<TfrmViwRslip> view(
        qobject_cast<TfrmViwRslip *>(host.createForm(u"frmViwRslip"_s, nullptr, handing(line))));
    ASSERT_TRUE(view);
    ASSERT_EQ(view->cdstRelslip2.recordCount(), 1);
    ASSERT_TRUE(view->openRow(2));
    // No sales window was opened by this test, so the one found here is the one the view brought
    // up.
    auto *w = qobject_cast<TfrmInpTax *>(host.findForm(u"frmInpTax"_s));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->dayText(), u"20261205"_s);
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    // Besides the day and number boxes, the dataset itself must stand on the linked invoice, since
    // edits and deletes act on its current record.
    EXPECT_EQ(test::entry(*w).cdstMast.fieldByName(u"tmdate"_s).asString()
                  + test::entry(*w).cdstMast.fieldByName(u"tmno"_s).asString(),
              u"202612050001"_s);
}

// The window opens while supplier C777 does not exist yet, so its customer list lacks it. reset()
// reads the list anew, and openAt() can then fill the supplier's boxes; the order of the two calls
// is what makes this work.
TEST_F(InpTax, ResetThenOpenAtShowsASupplierAddedMeanwhile)
{
    TfrmInpTax1 *w = purchase();
    ASSERT_TRUE(w);
    ASSERT_TRUE(company.db.exec(u"insert into customer (member_mid, ccode, cname, cno) values "
                                "($1, 'C777', '새공급상사', '777-77-77777')"_s,
                                {company.mid}))
        << qPrintable(company.db.error());
    invoice(u"0"_s, u"20261210"_s, u"0001"_s, u"3"_s, u"0"_s, u"C777"_s);
    ASSERT_TRUE(w->reset().ok());
    w->openAt(u"$$$$"_s, QString(), u"20261210"_s, u"0001"_s);
    EXPECT_TRUE(w->cdstCust.locate(u"ccode"_s, {u"C777"_s}));
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    EXPECT_EQ(w->edtCname->text(), u"새공급상사"_s);
    EXPECT_EQ(w->edtCno->text(), u"777-77-77777"_s);
}

// Enter in the lines' last cell moves on to a field, as it does from every other cell and box
// of the window, on either side: never to "계산서삭제" or another button of the bottom row.
TEST_F(InpTax, EnterFromTheLastCellMovesToAFieldNotADeleteButton)
{
    // Both sides are tried, each with one stored line, so the last cell of the grid is also the
    // last cell of the only row.
    for (const QString &side : {u"1"_s, u"0"_s}) {
        SCOPED_TRACE(side.toStdString());
        invoice(side, u"20261213"_s, u"0001"_s, u"3"_s, u"0"_s);
        line(side, u"20261213"_s, u"0001"_s, 1);
        TaxInvoiceForm *w = side == u"1"_s ? static_cast<TaxInvoiceForm *>(sales()) : purchase();
        ASSERT_TRUE(w);
        QApplication::setActiveWindow(w->window());
        DataGrid *grid = w->dgrdOut;
        QAbstractItemModel *model = grid->model();
        // Hidden columns at the end are skipped, because the cursor of a user can only stand in a
        // visible one.
        int last = model->columnCount() - 1;
        while (last > 0 && grid->isColumnHidden(last))
            --last;
        grid->setFocus();
        grid->setCurrentIndex(model->index(model->rowCount() - 1, last));
        MsgBoxScript boxes;
        // From this cell there is no next cell to go to, so Enter has to leave the grid.
        QTest::keyClick(grid, Qt::Key_Return);
        QWidget *now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now, w->BitBtn1);
        // Checks the kind of widget and not just the delete button: on any push button a second
        // Enter could set off its action. The focus must also still be inside the window.
        EXPECT_EQ(qobject_cast<QPushButton *>(now), nullptr) << qPrintable(now->objectName());
        EXPECT_TRUE(w->isAncestorOf(now)) << qPrintable(now->objectName());
        EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
        w->close();
    }
}

}   // namespace
}   // namespace korvo
