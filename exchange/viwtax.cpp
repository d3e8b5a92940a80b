/*
 * Shows the invoices suppliers sent to the member in an upper grid and the current one's lines in
 * a lower grid, and has the current one taken over as a purchase invoice. Moving in the upper list
 * or rereading it leads to dsrcTaxMastDataChange, which opens the lines when the invoice's key has
 * changed. Opening them fills m_wonLines with whole-won shares, and the calculated fields read
 * their values from there. The button asks for consent and the supplier's customer code, calls
 * writeReceivedInvoice, then either rereads the list or shows the new invoice and closes the
 * window.
 */
#include "exchange/viwtax.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/entryform.h"
#include "app/kit/writeright.h"
#include "platform/data/connection.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The sales invoices addressed to the member and not taken over yet, with the supplier's
// company name (one record per supplier): the columns the list shows and the key, since the
// take-over reads the invoice again by its key (see docs/list-queries.md). The amounts are the
// invoice's whole-won figures, as it was printed and sent and as the take-over writes them.
const QString kViwTaxList = uR"(
select e.ename, t.member_mid, t.tmscode, t.tmdate, t.tmno, t.tmkind, w.supply tmkumk,
       w.tax tmvat, w.total tmtkumk
  from taxmast t cross join lateral korvo_whole_won(t.tmkumk, t.tmvat) w
  join lateral (select x.ename from enter x where x.member_mid = t.member_mid
                 order by x.ecode limit 1) e on true
 where t.tmcmid = :p_member and t.tmcchk = '1' and t.tmkind = '1'
 order by t.tmdate desc, t.tmno, t.member_mid
 limit :p_first)"_s;

// tdkumk and tdvat are the amounts as stored. The grid does not show them; they are the input from
// which the whole-won shares are worked out.
const QString kViwTaxLineList = uR"(
select tdsno, tdname, tdsize, tdqty, tdupr, tdkumk, tdvat, tdtkumk, tdremark
  from taxdetail
 where taxmast_member_mid = :p_mid and taxmast_tmscode = :p_scode and taxmast_tmdate = :p_date
   and taxmast_tmno = :p_no and taxmast_tmkind = '1'
 order by tdsno)"_s;

}   // namespace

// The order counts: the calculated fields and the after-open handler must be in place before
// buildUi binds the grids, and the buttons exist only after buildUi.
TfrmViwTax::TfrmViwTax(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmViwTax"_s, u"매입세금계산서조회(업체에서 전송분)"_s),
                 parent)
{
    adoptDataSets({{&cdstTaxMast, u"cdstTaxMast"_s}, {&cdstTaxDetail, u"cdstTaxDetail"_s}});
    // Names the parameter behind the limit in kViwTaxList; openInvoices passes it without a value.
    cdstTaxMast.setFirstRows(u"p_first"_s, kListFirstRows);
    // These two fields are not in the query. cdstTaxDetailCalcFields fills them for each line from
    // m_wonLines.
    cdstTaxDetail.addCalculatedField(u"wonkumk"_s, FieldType::Decimal);
    cdstTaxDetail.addCalculatedField(u"wonvat"_s, FieldType::Decimal);
    cdstTaxDetail.onCalcFields = [this](ClientDataSet &ds) { cdstTaxDetailCalcFields(ds); };
    // Before the grid is bound, so that the shares are there when it reads the lines.
    connect(&cdstTaxDetail, &ClientDataSet::afterOpen, this, &TfrmViwTax::cdstTaxDetailAfterOpen);
    buildUi();
    // Both signals go to one slot. One move may raise both, and the key kept in m_linesKey stops
    // the second from reading the same lines again.
    connect(&cdstTaxMast, &ClientDataSet::dataChanged, this, &TfrmViwTax::dsrcTaxMastDataChange);
    connect(&cdstTaxMast, &ClientDataSet::afterScroll, this, &TfrmViwTax::dsrcTaxMastDataChange);
    connect(bbtnTaxGo, &QPushButton::clicked, this, &TfrmViwTax::bbtnTaxGoClick);
    connect(bbtnExit, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    installEnterAsTab(this);
}

// Creates the grids and buttons that the constructor connects and FormCreate enables, so it has to
// run before either uses them.
void TfrmViwTax::buildUi()
{
    resize(900, 600);
    auto *main = new QVBoxLayout(this);
    main->addWidget(new QLabel(u"⊙ 업체별 납품내역을 보실수 있습니다."_s, this));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString mask = u"###,###,###,###"_s;
    DBGrid1 = makeNamed<DataGrid>(this, u"DBGrid1"_s);
    GridColumn date(u"tmdate"_s, u"계산서일자"_s, 90);
    date.dateMask = true;
    setupListGrid(DBGrid1,
                  {GridColumn(u"ename"_s, u"거래처명"_s, 200), date,
                   GridColumn(u"tmno"_s, u"계산서번호"_s, 80),
                   GridColumn(u"tmkumk"_s, u"공급가액"_s, 110, right, mask),
                   GridColumn(u"tmvat"_s, u"세액"_s, 100, right, mask),
                   GridColumn(u"tmtkumk"_s, u"합계금액"_s, 110, right, mask)},
                  &cdstTaxMast);
    main->addWidget(DBGrid1, 2);
    dgrdExcute = makeNamed<DataGrid>(this, u"dgrdExcute"_s);
    // The amount columns are bound to wonkumk and wonvat, not to tdkumk and tdvat, so the lines
    // shown add up to the invoice above.
    setupListGrid(dgrdExcute,
                  {GridColumn(u"tdname"_s, u"품    명"_s, 180),
                   GridColumn(u"tdsize"_s, u"규    격"_s, 120),
                   quantityColumn(u"tdqty"_s, u"수량"_s, 70),
                   GridColumn(u"tdupr"_s, u"단가"_s, 90, right, mask),
                   GridColumn(u"wonkumk"_s, u"공급가액"_s, 100, right, mask),
                   GridColumn(u"wonvat"_s, u"세액"_s, 90, right, mask),
                   GridColumn(u"tdremark"_s, u"비고"_s, 140)},
                  &cdstTaxDetail);
    main->addWidget(dgrdExcute, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bbtnTaxGo = makeNamed<QPushButton>(this, u"bbtnTaxGo"_s, u"세금계산서로 전송"_s);
    bbtnExit = makeNamed<QPushButton>(this, u"bbtnExit"_s, u"작업종료"_s);
    for (QPushButton *b : {bbtnTaxGo, bbtnExit}) {
        // In a Qt dialog an auto-default button answers Enter; with this off, the key is left to
        // installEnterAsTab.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    main->addLayout(bottom);
}

Result<void> TfrmViwTax::FormCreate()
{
    // Needs both a menu tag other than 1 and the right to write purchase invoices. Without them
    // the list still opens for viewing.
    bbtnTaxGo->setEnabled(m_host.menuTag(u"mitmSendTax"_s) != 1
                          && mayWrite(m_host, madePurchaseInvoice()));
    return openInvoices();
}

// Serves the first opening and the reread after an invoice turned out to be taken over already.
Result<void> TfrmViwTax::openInvoices()
{
    auto opened = openDataSet(cdstTaxMast, m_host.sckiTotal(), u"dstpFind5"_s, kViwTaxList,
                              {{u"p_member"_s, m_ctx.signIn.gsMemberId}, {u"p_first"_s, {}}});
    if (!opened)
        return opened.error();
    // Forgetting the key makes the call below read the lines again even when the same invoice is
    // current after the reread.
    m_linesKey.clear();
    dsrcTaxMastDataChange();
    return {};
}

// A closed or empty list gives a key with empty fields, which bbtnTaxGoClick recognises by the
// empty sender.
SupplierInvoiceKey TfrmViwTax::currentInvoice()
{
    if (!cdstTaxMast.isActive() || cdstTaxMast.isEmpty())
        return {};
    const auto f = [this](const QString &name) { return cdstTaxMast.fieldByName(name).asString(); };
    return {f(u"member_mid"_s), f(u"tmscode"_s), f(u"tmdate"_s), f(u"tmno"_s)};
}

void TfrmViwTax::dsrcTaxMastDataChange()
{
    const SupplierInvoiceKey key = currentInvoice();
    // The separator keeps neighbouring fields apart: "1" and "23" would otherwise join to the same
    // text as "12" and "3".
    const QString joined = key.list().join(u'\x1f');
    // The same key is skipped only while the lines are open, so lines that are closed are read
    // again on the next signal.
    if (joined == m_linesKey && cdstTaxDetail.isActive())
        return;
    m_linesKey = joined;
    // Opened with an empty key too, so that the lines of the invoice shown before do not stay on
    // screen when the list is empty.
    auto opened = openDataSet(cdstTaxDetail, m_host.sckiTotal(), u"dstpFind4"_s, kViwTaxLineList,
                              {{u"p_mid"_s, key.sender},
                               {u"p_scode"_s, key.scode},
                               {u"p_date"_s, key.date},
                               {u"p_no"_s, key.no}});
    if (!opened)
        showError(opened.error().message);
}

// The opened lines' supply amounts and taxes as shown: their shares of the current invoice's
// whole-won figures, as the take-over writes them.
void TfrmViwTax::cdstTaxDetailAfterOpen()
{
    // The shares belong to one invoice, and line numbers repeat between invoices, so old entries
    // must go first.
    m_wonLines.clear();
    const ClientDataSet &ds = cdstTaxDetail;
    const int sno = ds.fieldIndex(u"tdsno"_s);
    const int supply = ds.fieldIndex(u"tdkumk"_s);
    const int tax = ds.fieldIndex(u"tdvat"_s);
    QStringList numbers;
    LineAmounts stored;
    for (int row = 0; row < ds.readRowCount(); ++row) {
        // The number's text is stored untrimmed as the key of m_wonLines, because the calculated
        // fields look it up by the field's own text. Only the Decimal used for the shares is
        // trimmed.
        numbers << ds.textAt(row, sno);
        stored.supplies << Decimal::fromText(ds.textAt(row, supply));
        stored.taxes << Decimal::fromText(ds.textAt(row, tax));
        stored.numbers << Decimal::fromText(ds.textAt(row, sno).trimmed());
    }
    // tmkumk and tmvat of the upper list are already whole-won figures from kViwTaxList. They are
    // read from its current row, so that row must be the invoice whose lines were just opened.
    const LineAmounts won =
        receivedLineShares(stored, cdstTaxMast.fieldByName(u"tmkumk"_s).asDecimal(),
                           cdstTaxMast.fieldByName(u"tmvat"_s).asDecimal());
    for (int i = 0; i < numbers.size(); ++i)
        m_wonLines.insert(numbers[i], {won.supplies.value(i), won.taxes.value(i)});
}

void TfrmViwTax::cdstTaxDetailCalcFields(ClientDataSet &ds)
{
    // A line number without an entry gives a pair of default Decimals and no error.
    const auto line = m_wonLines.value(ds.fieldByName(u"tdsno"_s).asString());
    ds.fieldByName(u"wonkumk"_s).setValue(QVariant::fromValue(line.first));
    ds.fieldByName(u"wonvat"_s).setValue(QVariant::fromValue(line.second));
}

// The questions and checks come first, and leaving at any of them writes nothing. The key is
// copied at the start, so the later steps do not depend on where the list stands.
void TfrmViwTax::bbtnTaxGoClick()
{
    const SupplierInvoiceKey invoice = currentInvoice();
    // An invoice without lines is refused as well, not just an empty list.
    if (invoice.sender.isEmpty() || !cdstTaxDetail.isActive() || cdstTaxDetail.isEmpty()) {
        showMessage(u"작업할 세금계산서(매입)내역이 없습니다"_s);
        return;
    }
    const QString &d = invoice.date;
    // Cuts the yyyymmdd text into year (4 characters), month (2 from position 4) and day (2 from
    // position 6).
    if (fMsgBox(u"세금계산서(매입)를 "_s + d.left(4) + u"년 "_s + d.mid(4, 2) + u"월 "_s
                    + d.mid(6, 2) + u"일 로 작성 진행합니다.\r\r계속하시겠습니까?"_s,
                u"세금계산서(매입) 작성"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    // The purchase invoice is written with the purchase invoice window's right.
    if (!checkMayWrite(m_host, madePurchaseInvoice()))
        return;
    const auto supplier = askPartnerCustomer(m_ctx, m_host, this, invoice.sender);
    if (!supplier)
        return;
    const SignInState &s = m_ctx.signIn;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The fields go by position. The default warehouse is used when the received invoice names
    // none, and the server date becomes the date of the new lines.
    const ReceivedInvoiceResult r =
        writeReceivedInvoice(m_host.SQLConnection(),
                             {invoice, s.gsMemberId, s.gsDefaultScode, s.gsServerDate, *supplier});
    QApplication::restoreOverrideCursor();
    // Tested before `done`, since this outcome has its own message and calls for a fresh list, not
    // for an error.
    if (r.confirm.already) {
        showMessage(u"이미 처리된 세금계산서입니다."_s);
        if (auto reread = openInvoices(); !reread)
            showError(reread.error().message);
        return;
    }
    if (!r.confirm.done) {
        showError(u"세금계산서(매입)가 작성되지 않았습니다.\r\r"_s + r.confirm.reason);
        return;
    }
    showMessage(u"전송작업을 완료하였습니다"_s);
    // Shown before this window closes, since the call needs the window's host.
    showInvoice(r, invoice.date);
    closeMdiChild(this);
}

// The new invoice in the purchase invoice window, at its own key (opened when it is not open).
void TfrmViwTax::showInvoice(const ReceivedInvoiceResult &written, const QString &date)
{
    // A purchase invoice window that is already open is used again; otherwise one is opened.
    QWidget *w = m_host.findForm(u"frmInpTax1"_s);
    if (!w)
        w = m_host.openForm(u"frmInpTax1"_s, u"매입 세금계산서관리"_s);
    auto *window = qobject_cast<EntryForm *>(w);
    // The cast gives null for a missing window and for one that is no EntryForm. The invoice is
    // already written by then, so only showing it is given up.
    if (!window) {
        showMessage(u"'매입 세금계산서관리' 화면은 아직 준비되지 않았습니다."_s);
        return;
    }
    // Uses the warehouse, customer and number answered by the write, with the received invoice's
    // date, under which the new one was numbered.
    window->openAt(written.scode, written.customer, date, written.number);
}

}   // namespace korvo
