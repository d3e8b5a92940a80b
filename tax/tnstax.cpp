/*
 * Turns slips of one customer into a tax invoice, either the single slip named in m_request or
 * slips picked from a period's list. m_request has to be filled before FormCreate(), which copies
 * it into the boxes, proposes a number and then lets pModeChange() show the totals. pModeChange()
 * is also what switches between the two modes and fills cdstList, from which the totals and the
 * chosen slips are read. Both transfer buttons end in transfer(), which refreshes the number,
 * checks the input, asks the user, has tnsConvert() write the invoice and closes the dialog with
 * the number in m_written.
 */
#include "tax/tnstax.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/dmbase1.h"
#include "app/host/formhost.h"
#include "app/host/serverwork.h"
#include "app/kit/entryform.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "app/partners/crossmember.h"
#include "platform/data/connection.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "tax/taxnumbering.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcTnsTax, "korvo.tnstax")

const QString kTnsCaption = u"세금계산서추가"_s;
// The label shows this text as it stands; linkedAnswered() trims the leading space before using it
// as a heading.
const QString kTnsLinked = u" 이미 계산서로 전송된 전표입니다."_s;

// "20261201" becomes "2026.12.01"; text of any other length, empty included, comes back unchanged.
QString tnsDotted(const QString &date8)
{
    return date8.size() == 8 ? date8.left(4) + u'.' + date8.mid(4, 2) + u'.' + date8.mid(6, 2)
                             : date8;
}

QString tnsAmountText(const Decimal &d, int width)
{
    return fFormatNumW(d.toText(), width);
}

}   // namespace

TfrmTnsTax::TfrmTnsTax(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmTnsTax"_s, u"세금계산서전송"_s), parent)
{
    setModal(true);
    adoptDataSets({{&cdstList, u"cdstList"_s}});
    buildUi();
    connectEvents();
}

// cdstList is a member and is destroyed before the base class deletes the child widgets. The grid
// must let go of it here, or it would outlive the data set it points to.
TfrmTnsTax::~TfrmTnsTax()
{
    dbgFrom->setDataSet(nullptr);
}

bool TfrmTnsTax::periodMode() const
{
    return rbFromTo->isChecked();
}

Result<void> TfrmTnsTax::FormCreate()
{
    const SignInState &s = m_ctx.signIn;
    // Kind 12 (statements) and kind 13 (purchases) are the ones handled; the branches below treat
    // whatever is not 12 as a purchase, so other kinds are refused before anything is read.
    if (m_request.giSlipKind != 12 && m_request.giSlipKind != 13)
        return DbError::client(u"frmTnsTax: slip kind %1"_s.arg(m_request.giSlipKind));
    Connection &conn = m_host.SQLConnection();

    edtCustCode->setText(m_request.gsTnsCcode);
    edtCustName->setText(m_request.gsTnsCname);
    edtMan->setText(m_request.gsTnsMan);
    if (slipKind() == 12) {
        m_partnerMid = m_request.gsTnsFmid;
        m_siteCode = m_request.gsTnsSiteCode;
        if (!m_siteCode.isEmpty()) {
            // The name is only for display: if the query fails or finds no row, m_siteName stays
            // as it is and the dialog opens all the same.
            auto rows =
                conn.query(u"select sname from korvo_customer_sites($1, $2) "
                           "where ccode = $3 and scode = $4 limit 1"_s,
                           {s.gsBaseDbAddress, s.gsMemberId, m_request.gsTnsCcode, m_siteCode});
            if (rows && rows->rowCount() > 0)
                m_siteName = rows->text(0, 0);
        }
    } else {
        // A purchase invoice names the supplier's member, as the purchase window sets it.
        auto supplier = fCustMember(conn, s, m_request.gsTnsCcode);
        // An unknown supplier's member does not stop the dialog; it is logged and m_partnerMid is
        // left unset by this branch.
        if (supplier)
            m_partnerMid = supplier.value().trimmed();
        else
            qCWarning(lcTnsTax) << "supplier's member unknown:" << supplier.error().text();
        m_siteRow->hide();
        m_scopeRow->hide();
    }

    // The period defaults to the server's month; the invoice date to the server date.
    const QDate today = QDate::fromString(s.gsServerDate, u"yyyyMMdd"_s);
    // If the server date does not parse as yyyyMMdd, the date of this computer takes its place.
    const QDate day = today.isValid() ? today : QDate::currentDate();
    {
        // Signals are held back so that no listener sees a period with only one end set. For a
        // server date of 20260215 the period becomes 2026-02-01 to 2026-02-28.
        const QSignalBlocker a(dtpkFrom), b(dtpkTo);
        dtpkFrom->setDate(QDate(day.year(), day.month(), 1));
        dtpkTo->setDate(QDate(day.year(), day.month(), fDaysInMonth(day.year(), day.month())));
    }
    dtpkDate->setDate(day);
    // Called directly so that edtNo is filled even if setting the date changed nothing and raised
    // no signal.
    dtpkDateChange();

    auto linked =
        tnsLinkedInvoices(conn, s.gsMemberId, slipKind(),
                          {{m_request.gsTnsScode, m_request.gsTnsDate, m_request.gsTnsNo}});
    // An error here ends the creation with m_ready still false. An existing link is no error: it
    // only sets the label, and the decision is left to linkedAnswered().
    if (!linked)
        return linked.error();
    EllipsLabel2->setText(linked->isEmpty() ? QString() : kTnsLinked);
    // Must come before pModeChange(), which returns at once while m_ready is false. Until then the
    // boxes above can be filled without starting a query.
    m_ready = true;
    pModeChange();
    return {};
}

// Asks for the number of the default warehouse, the chosen date and the side of the slip kind;
// transfer() writes with the same warehouse and date. The number is not reserved. On failure edtNo
// is emptied, which makes checksPass() refuse the transfer.
void TfrmTnsTax::dtpkDateChange()
{
    auto next = peekTaxNumber(m_host.SQLConnection(), m_ctx.signIn.gsDefaultScode, dtpkDate->ymd(),
                              tnsSide(slipKind()));
    if (!next) {
        edtNo->clear();
        showError(next.error().message);
        return;
    }
    edtNo->setText(next.value());
}

void TfrmTnsTax::showTotals(const TnsTotals &totals)
{
    edtKumk->setText(tnsAmountText(totals.kumk, 15));
    edtVat->setText(tnsAmountText(totals.vat, 15));
    edtTkumk->setText(tnsAmountText(totals.tkumk, 15));
}

void TfrmTnsTax::showSlipSite()
{
    edtCcode->setText(m_siteCode);
    edtCname->setText(m_siteName);
}

// Brings the visible rows, the height and the totals in line with the mode. In slip mode the
// totals come from the server for the one slip; in period mode cdstList is read and summed. An
// invalid date at either end leaves everything as it was.
void TfrmTnsTax::pModeChange()
{
    if (!m_ready || !dtpkFrom->date().isValid() || !dtpkTo->date().isValid())
        return;
    const bool period = periodMode();
    const bool statements = slipKind() == 12;
    m_periodRow->setVisible(period);
    m_scopeRow->setVisible(period && statements);
    // Purchases have no site row. For statements it shows the slip's own site in slip mode, and in
    // period mode it appears only while rbChkScode1 limits the list to one site.
    m_siteRow->setVisible(statements && (!period || rbChkScode1->isChecked()));
    btnSiteHelp->setVisible(period);
    dbgFrom->setVisible(period);
    AdvGlowButton3->setVisible(period);
    EllipsLabel2->setVisible(!period);
    // Never lower than the rows need: in a taller font a squeezed box cuts the date's points.
    layout()->activate();
    // Uses the larger of the mode's usual height and what the layout needs: in slip mode a need of
    // 350 wins over 333, a need of 300 does not.
    setFixedHeight(std::max(period ? 440 : 333, layout()->totalMinimumSize().height()));
    const SignInState &s = m_ctx.signIn;
    if (!period) {
        if (statements) {
            // Puts the slip's own site back, since a period search may have left another one in
            // the box. The block keeps this from being signalled as an edit of the code.
            const QSignalBlocker block(edtCcode);
            showSlipSite();
        }
        cdstList.close();
        auto totals =
            tnsSlipTotals(m_host.SQLConnection(), s.gsMemberId, slipKind(),
                          {{m_request.gsTnsScode, m_request.gsTnsDate, m_request.gsTnsNo}});
        // The boxes are reset as well, so that figures from the previous mode do not stand beside
        // the error.
        if (!totals) {
            showError(totals.error().message);
            showTotals({});
            return;
        }
        showTotals(totals.value());
        return;
    }
    SqlValues values{{u"mid"_s, s.gsMemberId},
                     {u"ccode"_s, m_request.gsTnsCcode},
                     {u"dfrom"_s, dtpkFrom->ymd()},
                     {u"dto"_s, dtpkTo->ymd()}};
    // The site value is added for statements only. An empty site stands for a list not limited to
    // one site.
    if (statements)
        values.append(
            {u"site"_s, rbChkScode1->isChecked() ? edtCcode->text().trimmed() : QString()});
    if (auto opened = openDataSet(cdstList, m_host.sckiTotal(), u"dstpFind5"_s,
                                  tnsPeriodSql(slipKind()), values);
        !opened) {
        showError(opened.error().message);
        return;
    }
    // After a load the boxes sum the whole list, whatever is selected; transfer() later replaces
    // this with the sum of the rows being sent.
    QList<int> all;
    for (int r = 0; r < cdstList.recordCount(); ++r)
        all.append(r);
    showTotals(listTotals(all));
}

// Sums the given zero-based rows by moving the cursor of cdstList, whose records count from 1, so
// row 0 is record 1. An amount that does not give a number counts as 0: 1000, an empty one and 500
// make 1500.
TnsTotals TfrmTnsTax::listTotals(const QList<int> &rows)
{
    TnsTotals sum;
    const int at = cdstList.recNo();
    for (int r : rows) {
        cdstList.setRecNo(r + 1);
        const auto amount = [&](const QString &f) {
            const Decimal d = Decimal::fromText(cdstList.fieldByName(f).asString());
            return d.isNull() ? Decimal(0) : d;
        };
        sum.kumk += amount(u"mkumk"_s);
        sum.vat += amount(u"mvat"_s);
        sum.tkumk += amount(u"mtkumk"_s);
    }
    // Puts the cursor back where it was, so that summing does not change the current record. A
    // position of 0 means there was none to return to.
    if (at > 0)
        cdstList.setRecNo(at);
    return sum;
}

// The grid's row numbers are used as record positions by listTotals() and chosenSlips(), so grid
// and data set must have the same order. Qt does not promise selected rows in row order, hence the
// sort.
QList<int> TfrmTnsTax::selectedRows() const
{
    QList<int> rows;
    if (!dbgFrom->selectionModel())
        return rows;
    for (const QModelIndex &i : dbgFrom->selectionModel()->selectedRows())
        rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// In slip mode the slip of m_request is the answer and the argument has no effect. In period mode
// true takes each listed row and false the selected ones; the result is empty when there are none,
// which transfer() reports.
QList<TnsSlipKey> TfrmTnsTax::chosenSlips(bool all) const
{
    if (!periodMode())
        return {{m_request.gsTnsScode, m_request.gsTnsDate, m_request.gsTnsNo}};
    QList<int> rows;
    if (all) {
        for (int r = 0; r < cdstList.recordCount(); ++r)
            rows.append(r);
    } else {
        rows = selectedRows();
    }
    // Reading a record means moving the data set's cursor, which is not a const operation, so the
    // const method needs the cast.
    auto &list = const_cast<ClientDataSet &>(cdstList);
    QList<TnsSlipKey> slips;
    for (int r : rows) {
        list.setRecNo(r + 1);
        slips.append({list.fieldByName(u"site_scode"_s).asString(),
                      list.fieldByName(u"mdate"_s).asString(),
                      list.fieldByName(u"mno"_s).asString()});
    }
    return slips;
}

// The code is the position of the checked button counted from 1 for purchases and from 5 for
// statements: the second button gives "2" or "6".
QString TfrmTnsTax::payKind() const
{
    const int first = slipKind() == 13 ? 1 : 5;
    for (int i = 0; i < sanctionItems.size(); ++i) {
        if (sanctionItems[i]->isChecked())
            return QString::number(first + i);
    }
    // With no button checked, purchases get "3" and statements "5", so the invoice still carries a
    // payment kind.
    return QString::number(slipKind() == 13 ? 3 : 5);
}

void TfrmTnsTax::siteLookup()
{
    if (m_request.gsTnsCcode.isEmpty()) {
        showMessage(u"거래처부터 선택해 주십시오."_s);
        return;
    }
    HlpOneArgs args = lookupArgs(Lookup::CustomerSite, m_ctx.signIn, m_request.gsTnsCcode);
    args.headers = u"거래처현장명;코드"_s;
    args.widths = u"160;70"_s;
    args.searchText = edtCname->text();
    const LookupPick picked = fHlpOne(m_ctx, m_host, args);
    if (!picked) {
        showError(picked.error().message);
        return;
    }
    // The lookup has two layers: an error was reported above, while an empty value here means
    // nothing was picked, and the boxes keep what they had.
    if (!picked.value())
        return;
    edtCname->setText(picked.value()->value(u"sname"_s));
    edtCcode->setText(picked.value()->value(u"scode"_s));
}

// Sends the whole list in period mode and the one slip in slip mode. AdvGlowButton3 sends the
// selected rows and is visible in period mode only.
void TfrmTnsTax::AdvGlowButton2Click()
{
    transfer(true);
}

void TfrmTnsTax::AdvGlowButton3Click()
{
    transfer(false);
}

// Stops at the first failed check with its own message. An empty number usually means that the
// dtpkDateChange() call just before could not get one.
bool TfrmTnsTax::checksPass()
{
    TdmBase1 *dm = m_ctx.dmBase1();
    // The closing is checked for the date of the new invoice, not for the dates of the slips.
    // Without a dmBase1 nothing can be checked, so the transfer is refused with the same message.
    if (!dm || !dm->fSlipOpen(dtpkDate->ymd())) {
        showMessage(u"이미 마감처리된 전표입니다. 전송할수 없습니다"_s);
        return false;
    }
    if (edtCustCode->text().trimmed().isEmpty()) {
        showMessage(m_ctx.signIn.gsSiteWord + u"가 입력이 안되었습니다.전송할 수 없습니다"_s);
        return false;
    }
    if (edtNo->text().trimmed().isEmpty()) {
        showMessage(u"전표번호가 없습니다. 전송할 수 없습니다"_s);
        return false;
    }
    if (edtSummary->text().trimmed().isEmpty()) {
        showMessage(u"적요가 없습니다. 전송할 수 없습니다"_s);
        edtSummary->setFocus();
        return false;
    }
    return true;
}

// A slip that already has an invoice is converted again only when the user says so: the link
// then moves to the new invoice and the old one keeps its lines.
bool TfrmTnsTax::linkedAnswered(const QList<TnsSlipKey> &slips)
{
    auto linked =
        tnsLinkedInvoices(m_host.SQLConnection(), m_ctx.signIn.gsMemberId, slipKind(), slips);
    // If the links cannot be read the answer is no: converting without knowing them could move a
    // link the user was never asked about.
    if (!linked) {
        showError(linked.error().message);
        return false;
    }
    if (linked->isEmpty())
        return true;
    QString text = kTnsLinked.trimmed() + u"\r"_s;
    for (const TnsLinked &l : linked.value())
        text += u"\r전표 "_s + tnsDotted(l.slip.date) + u" - ["_s + l.slip.no + u"] : 세금계산서 "_s
                + tnsDotted(l.invoiceDate) + u" - ["_s + l.invoiceNo + u"]"_s;
    text += u"\r\r새 세금계산서로 다시 전송하시겠습니까?"_s;
    // The second button is the default, so pressing Enter declines; only an explicit yes converts
    // linked slips again.
    return fMsgBox(text, kTnsCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void TfrmTnsTax::transfer(bool all)
{
    // Another computer may have taken the shown number meanwhile: the boxes and the question
    // show the number the conversion will write.
    dtpkDateChange();
    if (!checksPass())
        return;
    // The keys are collected once, before the questions, and this same list goes to
    // linkedAnswered() and into the conversion.
    const QList<TnsSlipKey> slips = chosenSlips(all);
    if (slips.isEmpty()) {
        showMessage(u"선택된 전표가 없습니다. 확인하십시오."_s);
        return;
    }
    QString question;
    if (!periodMode()) {
        question = u"세금계산서로 전송하시겠습니까?"_s;
    } else {
        // Sums the rows the button stands for, the whole list or the selection, so that the boxes
        // and the question name the amounts about to be sent.
        const TnsTotals sum = listTotals(all ? [this] {
            QList<int> rows;
            for (int r = 0; r < cdstList.recordCount(); ++r)
                rows.append(r);
            return rows;
        }()
                                             : selectedRows());
        showTotals(sum);
        question = edtCustName->text() + u" 의 \r\r     공급가액 : "_s + tnsAmountText(sum.kumk, 20)
                   + u" 원 \r     세      액 : "_s + tnsAmountText(sum.vat, 20)
                   + u" 원 \r     합      계 : "_s + tnsAmountText(sum.tkumk, 20) + u" 원 \r\r"_s
                   + tnsDotted(dtpkDate->ymd()) + u" - ["_s + edtNo->text()
                   + u"]번 세금계산서로 전송하시겠습니까? "_s;
    }
    if (fMsgBox(question, kTnsCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Asked after the general question and only when at least one slip already has an invoice;
    // otherwise it passes without a message.
    if (!linkedAnswered(slips))
        return;

    const SignInState &s = m_ctx.signIn;
    TnsConversion c;
    c.kind = slipKind();
    c.scode = s.gsDefaultScode;
    c.date = dtpkDate->ymd();
    c.ccode = m_request.gsTnsCcode;
    c.man = edtMan->text().trimmed();
    c.summary = edtSummary->text().trimmed();
    c.payKind = payKind();
    c.remark = m_request.gsTnsRefer;
    c.partnerMid = m_partnerMid;
    // Only a statement's invoice names a site of the partner; for purchases the field stays empty.
    c.partnerSite = slipKind() == 12 ? m_siteCode : QString();
    // The issue date is the server's date, while c.date is the date chosen in the dialog, so the
    // two can differ.
    c.issueDate = s.gsServerDate;
    c.slips = slips;
    // The lambda limits the life of the ServerWork object to the conversion: it is gone before any
    // message box below opens.
    const Result<TnsWritten> written = [&] {
        ServerWork work(m_host, 1);
        auto r = tnsConvert(m_host.SQLConnection(), s.gsMemberId, c);
        work.step();
        return r;
    }();
    // The dialog stays open after a failure with the input kept, and the number is asked for again
    // because the shown one may be out of date.
    if (!written) {
        showError(written.error().message);
        dtpkDateChange();
        return;
    }
    // Takes the number the conversion answered, not the one in edtNo, which was only a forecast.
    // It is stored before accept() so that it is in place when the dialog closes.
    m_written = written->number;
    showMessage(u"전송작업을 완료하였습니다.\r\r"_s + tnsDotted(c.date) + u" - ["_s
                + written->number + u"]번 세금계산서"_s);
    accept();
}

}   // namespace korvo
