/*
 * Extends the shared invoice window for the sales side with the buyer's site, the hand-over to the
 * send dialog and the statement prints. The site code lives in the header column tmcscode, and
 * siteNameOf turns it into a name, keeping the last answer until showOwnBoxes drops it. Sending
 * and printing first check that an invoice is selected, then ask leaveAllowed, and only then build
 * their request. The send takes its values from the header record through sendRequest, and an
 * accepted dialog reopens the invoice by the key in that request.
 */
#include "tax/inptax.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "app/kit/entrywidgets.h"
#include "app/kit/formopen.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "app/print/printchoice.h"
#include "app/print/reportrun.h"
#include "platform/data/connection.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Name and caption come from the caller because a derived window passes its own through the
// protected constructor; the remaining texts are the same for both.
TaxTexts inpTaxTexts(const QString &name, const QString &caption)
{
    TaxTexts t;
    t.name = name;
    t.caption = caption;
    t.menuEntry = u"mitmTaxM"_s;
    t.copyTitle = u"(공급자 보관용)"_s;
    t.ownBlock = u"공급자"_s;
    t.partnerBlock = u"공급받는자"_s;
    t.insertQuestionEnd = u"번 세금계산서를 추가합니다"_s;
    t.deleteQuestion = u"해당 계산서를 삭제합니다. "_s;
    t.gridHint = u"결재 : 5,6,7 가능"_s;
    t.statusText = u"결재:5.외상매출금 6.수금 7.선급금"_s;
    t.relatedHint = u"연결된 거래명세서를  보여줍니다."_s;
    t.personHeader = u"사용자id"_s;
    return t;
}

}   // namespace

TfrmInpTax::TfrmInpTax(AppContext &ctx, FormHost &host, QWidget *parent)
    : TfrmInpTax(ctx, host, u"frmInpTax"_s, u"매출 세금계산서관리"_s, parent)
{ }

TfrmInpTax::TfrmInpTax(AppContext &ctx, FormHost &host, const QString &name, const QString &caption,
                       QWidget *parent)
    : TaxInvoiceForm(ctx, host, TradeSide::Sales, inpTaxTexts(name, caption), parent)
{
    QWidget *panel = pnlOutMain;
    dedtCscode = makeNamed<DBEdit>(panel, u"dedtCscode"_s);
    dedtCscode->setMaxLength(10);
    btnSiteHelp = helpButton(panel, u"btnSiteHelp"_s);
    edtCname1 = readOnlyBox(panel, u"edtCname1"_s);
    auto *site = new QHBoxLayout;
    site->addWidget(dedtCscode);
    site->addWidget(btnSiteHelp);
    site->addWidget(edtCname1, 1);
    // The row count is read once, before anything is added: the first addWidget enlarges the grid,
    // so asking again would put the site boxes one row below their label.
    const int row = invoiceGrid()->rowCount();
    invoiceGrid()->addWidget(new QLabel(u"공급받는자현장"_s, panel), row, 3);
    invoiceGrid()->addLayout(site, row, 4, 1, 2);
    dedtCscode->installEventFilter(this);

    BitBtn4 = addButton(u"BitBtn4"_s, u" 건설사로  계산서발송"_s, 0);
    BitBtn4->setToolTip(u"해당 세금계산서를 거래처(건설사)에 HALVEX 로  발송합니다.  "_s);
    btnPrt1 = addButton(u"btnPrt1"_s, u"거래½"_s, 3);
    btnPrt1->setToolTip(u"세부 자료가 10개 이하일 경우만 사용합니다."_s);
    btnPrt = addButton(u"btnPrt"_s, u"거래A4"_s, 4);

    connect(btnSiteHelp, &QPushButton::clicked, this, &TfrmInpTax::siteLookup);
    // editingFinished comes on Enter as well as on loss of focus, so the exit handler can run
    // while the cursor is still in the box.
    connect(dedtCscode, &QLineEdit::editingFinished, this, &TfrmInpTax::dedtCscodeExit);
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmInpTax::BitBtn4Click);
    connect(btnPrt1, &QPushButton::clicked, this, [this] { btnPrtClick(true); });
    connect(btnPrt, &QPushButton::clicked, this, [this] { btnPrtClick(false); });
}

QString TfrmInpTax::sendDialogName() const
{
    return u"frmInpTaxChk"_s;
}

void TfrmInpTax::applyLock(const SlipLock &lock)
{
    TaxInvoiceForm::applyLock(lock);
    BitBtn4->setEnabled(lock.transfer);
}

// One answer is kept, keyed by customer and site together, so the same site code under another
// customer is looked up afresh. An empty code, a site not found and a failed query all give an
// empty name, which is kept too and not asked for again until showOwnBoxes resets it.
QString TfrmInpTax::siteNameOf(const QString &ccode, const QString &site)
{
    // The name read when the invoice was shown (or its site chosen) serves its requests.
    if (m_siteName && m_siteName->first == QStringList{ccode, site})
        return m_siteName->second;
    QString name;
    if (!ccode.isEmpty() && !site.isEmpty()) {
        const SignInState &s = context().signIn;
        auto rows = host().SQLConnection().query(
            u"select sname from korvo_customer_sites($1, $2) where ccode = $3 and scode = $4 "
            "limit 1"_s,
            {s.gsBaseDbAddress, s.gsMemberId, ccode, site});
        if (rows && rows.value().rowCount() > 0)
            name = rows.value().text(0, 0);
    }
    m_siteName = {QStringList{ccode, site}, name};
    return name;
}

// The site's name for the shown invoice, read now (a site added or renamed meanwhile shows).
void TfrmInpTax::showOwnBoxes()
{
    // The code box is bound to the header data on the first show; the test keeps later calls from
    // binding it again.
    if (dedtCscode->link()->dataSet() != &cdstMast)
        dedtCscode->setDataField(&cdstMast, u"tmcscode"_s);
    // Without the reset, siteNameOf would answer from the kept name whenever customer and site are
    // unchanged.
    m_siteName.reset();
    edtCname1->setText(
        siteNameOf(headerText(u"tmccode"_s).trimmed(), headerText(u"tmcscode"_s).trimmed()));
}

void TfrmInpTax::customerChanged()
{
    dedtCscode->setFocus();
}

void TfrmInpTax::dedtCscodeExit()
{
    // The typed code has to reach the header first, because showOwnBoxes reads tmcscode from there
    // and not from the box.
    postHeader();
    showOwnBoxes();
    // A code without a name opens the lookup at once, while a cleared code is accepted as no site.
    if (!dedtCscode->text().trimmed().isEmpty() && edtCname1->text().isEmpty())
        siteLookup();
}

void TfrmInpTax::siteLookup()
{
    // This guard also covers the call from dedtCscodeExit, so leaving the box of a locked invoice
    // opens no lookup.
    if (!dayHasSlips() || !taxLock().edit)
        return;
    HlpOneArgs args =
        lookupArgs(Lookup::CustomerSite, context().signIn, headerText(u"tmccode"_s).trimmed());
    args.headers = u"현장명;코드"_s;
    args.widths = u"140;90"_s;
    args.searchText = edtCname1->text();
    const LookupPick picked = fHlpOne(context(), host(), args);
    // A failed lookup and a dismissed one are told apart: the first carries an error to show, the
    // second an empty pick. Both leave the header's site as it was.
    if (!picked) {
        showError(picked.error().message);
        return;
    }
    if (!picked.value())
        return;
    writeHeader(u"tmcscode"_s, picked.value()->value(u"scode"_s));
    edtCname1->setText(picked.value()->value(u"sname"_s));
    dgrdOut->setFocus();
}

// Yes passes the site name, No passes an empty one, and both return true. Cancel returns false and
// leaves siteName untouched.
bool TfrmInpTax::printSiteName(QString &siteName)
{
    const int answer = fMsgBox(
        u"비고에 현장명을 출력하시겠습니까?\r\r출력하지 않으시려면 <아니오>를 선텍하십시오"_s,
        u"현장명 출력"_s, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    siteName = answer == IDYES ? shownDoc().siteName : QString();
    return true;
}

void TfrmInpTax::BitBtn4Click()
{
    if (!cdstMast.isActive() || !cdstDetail.isActive() || !dayHasSlips()
        || edtNo->text().trimmed().isEmpty()) {
        showMessage(u"발송할 세금계산서가 선택되지 않았습니다"_s);
        return;
    }
    // The send needs a member id for the buyer in tmcmid; without one it ends here, before the
    // question is asked.
    if (headerText(u"tmcmid"_s).trimmed().isEmpty()) {
        showMessage(
            u"(주)제림 프로그램을 사용하지 않는 업체입니다. \r\r세금계산서 자료를 전송할 수 없습니다."_s);
        return;
    }
    if (fMsgBox(
            u" 전송 후 내용 변경이 불가합니다. \r\r 전자세금계산서 전송시 필요한 이메일, 핸드폰번호 기재를 확인하십시오. \r\r\r 세금계산서를 전송하시겠습니까?"
            u"?!\r\r 세금계산서 자료가 전송됩니다(실제 세금계산서 전송아님)\r\r\r 발송후 삭제할 수 없으며 폐기만 가능합니다. "_s,
            u"세금계산서 전송"_s, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
        != IDYES)
        return;
    // Asked only after the user's yes, and before the request is built, so a refusal here opens no
    // dialog.
    if (!leaveAllowed())
        return;
    // The request is a copy, so its key still names the sent invoice when openAt uses it after the
    // dialog has closed.
    const TaxSendRequest request = sendRequest();
    // Sent or not, a send shows the invoice as it is now on the server.
    if (runDialog(host(), this, sendDialogName(), u"세금계산서 전송"_s, handing(request))
        == QDialog::Accepted)
        openAt(request.key.scode, request.doc.customerCode, request.key.date, request.key.no);
}

TaxSendRequest TfrmInpTax::sendRequest() const
{
    // The invoice shown, whatever the boxes hold: its header record's buyer, site and whole-won
    // total (as printed and sent).
    TaxSendRequest r;
    // With no invoice shown the request goes back with its defaults; the send dialog's FormCreate
    // turns down an empty key.
    const ShownDoc doc = shownDoc();
    if (!doc.shown)
        return r;
    // These values are matched by position, so their order must follow the declaration of the
    // request's document and key.
    r.doc = {headerText(u"tmhdate"_s).trimmed(),
             doc.ccode,
             doc.cname,
             doc.siteName,
             numberText(wholeWon(doc.kumk, doc.vat).total),
             QString()};
    r.key = {doc.scode, doc.date, doc.number, headerText(u"tmkind"_s).trimmed()};
    // The send dialog reads the buyer's mobile number only when this is true.
    r.hasLines = cdstDetail.isActive() && !cdstDetail.isEmpty();
    return r;
}

void TfrmInpTax::btnPrtClick(bool halfPage)
{
    if (!cdstMast.isActive() || !cdstDetail.isActive() || !dayHasSlips()) {
        showMessage(u"출력할 전표가 선택되지 않았습니다"_s);
        return;
    }
    if (!hasLines() || !leaveAllowed())
        return;
    PrintRequest request = newPrintRequest(u"12"_s);
    // The user's choice comes back in request.gsPrtOption, which decides below whether the site
    // name is printed.
    if (!fHlpPrt(context(), host(), request, u"출력선택"_s, u"거래명세서를 출력하시겠습니까?"_s,
                 u"비고에 현장명을 출력하시겠습니까?"_s, u"1"_s, halfPage ? u"0"_s : u"1"_s, this))
        return;
    // The forms read the stored invoice (its key and totals), never these boxes.
    if (request.gsPrtOption == u"0"_s || request.gsPrtOption == u"1"_s) {
        request.gsPrtSiteName = shownDoc().siteName;
    } else {
        // Options other than 0 and 1 mean the same prints without the site name: 2 becomes 0 and 3
        // becomes 1, so the report gets the same codes either way.
        request.gsPrtSiteName.clear();
        request.gsPrtOption = QString::number(request.gsPrtOption.toInt() - 2);
    }
    // The form name is built from the same code: a half page gives Q201012 and qrptQ201012, and
    // with the older window's suffix Q201012Old and qrptQ201012Old. A new suffix therefore needs
    // report forms under both names.
    const QString code = (halfPage ? u"Q201012"_s : u"Q201002"_s) + statementPrintSuffix();
    pReportRun(context(), request, u"거래명세서"_s, code, u"qrpt"_s + code, u"qbndPHead"_s,
               u"qbndPFoot"_s, this, 0);
}

}   // namespace korvo
