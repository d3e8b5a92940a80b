/*
 * Asks for a date and a warehouse and writes a delivery statement from an order request or from
 * its confirmed copy. One dialog does the work for four small classes, which differ in their name,
 * caption and the flag that chooses the source. FormCreate opens the warehouse list that every
 * later check of the code relies on. bbtnWorkClick runs the checks, writes through the converter
 * and opens the new statement. The result for the inbox is kept in m_outcome, which done returns
 * however the dialog is closed.
 */
#include "exchange/viwordsup.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/dmbase1.h"
#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "app/host/serverwork.h"
#include "app/kit/entryform.h"
#include "app/lookups/lookups.h"
#include "app/kit/writeright.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

// The widgets have to exist before connectEvents runs, since it connects them by pointer.
OrderStatementDialog::OrderStatementDialog(AppContext &ctx, FormHost &host, bool fromRequest,
                                           const QString &name, const QString &caption,
                                           QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(name, caption), parent)
    , m_fromRequest(fromRequest)
{
    adoptDataSets({{&cdstSite, u"cdstSite"_s}});
    buildUi();
    connectEvents();
}

void OrderStatementDialog::buildUi()
{
    auto *v = new QVBoxLayout(this);
    lblNotice = makeNamed<QLabel>(this, u"lblNotice"_s,
                                  u"※거래명세서 작성후에는 거래명세서 날짜 변경 불가!!※"_s);
    lblNotice->setStyleSheet(u"QLabel { color: red; font-weight: bold; }"_s);
    v->addWidget(lblNotice);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"거래명세서일자"_s, this), 0, 0);
    auto *date = new QHBoxLayout;
    spedYY = makeNamed<SpinEdit>(this, u"spedYY"_s, 1900, 3000);
    spedMM = makeNamed<SpinEdit>(this, u"spedMM"_s, 1, 12);
    // The box itself allows 31 in any month; spedMMChange brings the day down when month or year
    // change.
    spedDD = makeNamed<SpinEdit>(this, u"spedDD"_s, 1, 31);
    date->addWidget(spedYY);
    date->addWidget(spedMM);
    date->addWidget(spedDD);
    date->addStretch();
    grid->addLayout(date, 0, 1);
    grid->addWidget(new QLabel(u"창고"_s, this), 1, 0);
    auto *site = new QHBoxLayout;
    edtScode = makeNamed<ButtonEdit>(this, u"edtScode"_s);
    edtScode->setMaximumWidth(110);
    edtSname = makeNamed<QLineEdit>(this, u"edtSname"_s);
    // The name is read only because it follows the code: it is filled from the warehouse list or
    // by the lookup.
    edtSname->setReadOnly(true);
    site->addWidget(edtScode);
    site->addWidget(edtSname, 1);
    grid->addLayout(site, 1, 1);
    v->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    bbtnWork = makeNamed<QPushButton>(this, u"bbtnWork"_s, u"거래명세서 작성"_s);
    bbtnExit = makeNamed<QPushButton>(this, u"bbtnExit"_s, u"작업종료"_s);
    buttons->addWidget(bbtnWork);
    buttons->addWidget(bbtnExit);
    v->addLayout(buttons);
    resize(420, 170);
    installEnterAsTab(this);
}

void OrderStatementDialog::connectEvents()
{
    connect(bbtnWork, &QPushButton::clicked, this, &OrderStatementDialog::bbtnWorkClick);
    connect(bbtnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtScode, &ButtonEdit::buttonClicked, this, &OrderStatementDialog::edtScodeClickBtn);
    // Reacts to typing and to setText alike, so a code set by the program also gets its name.
    connect(edtScode, &QLineEdit::textChanged, this, &OrderStatementDialog::edtScodeChange);
    // A change of month or year keeps the day valid (31 in April, 29 February in a common year).
    connect(spedMM, &QSpinBox::valueChanged, this, &OrderStatementDialog::spedMMChange);
    connect(spedYY, &QSpinBox::valueChanged, this, &OrderStatementDialog::spedMMChange);
    // The filter is how the dialog learns that the code box lost the focus; see eventFilter.
    edtScode->installEventFilter(this);
}

Result<void> OrderStatementDialog::FormCreate()
{
    // Lists the member's warehouses in use; a missing scuse counts as in use. If this fails the
    // error goes back to the caller and the fields below stay unset.
    if (auto r = openWithValues(cdstSite, m_ctx.sckiTotal, u"dstpSite"_s,
                                u"select scode, sname from site where member_mid = :p_mid "
                                "and coalesce(scuse, '0') = '0' order by scode"_s,
                                {m_ctx.signIn.gsMemberId});
        !r)
        return r.error();
    cdstSite.setIndexFieldNames(u"scode"_s);
    const QString today = m_ctx.signIn.gsServerDate;
    // Year and month go first, because each change may cut the day. With 20240229, a day set
    // before the year could be cut to 28 by a year without a leap day.
    spedYY->setValue(today.left(4).toInt());
    spedMM->setValue(today.mid(4, 2).toInt());
    spedDD->setValue(today.mid(6, 2).toInt());
    // Set after the list is open and indexed, because the change handler looks the name up at
    // once.
    edtScode->setText(m_ctx.signIn.gsDefaultScode);
    return {};
}

QString OrderStatementDialog::statementDate() const
{
    // Builds the eight-digit date the server uses, padding each part: 2024, 3 and 5 give 20240305.
    return fLPad(QString::number(spedYY->value()), 4, u"0"_s)
           + fLPad(QString::number(spedMM->value()), 2, u"0"_s)
           + fLPad(QString::number(spedDD->value()), 2, u"0"_s);
}

void OrderStatementDialog::spedMMChange()
{
    // Only month and year are connected to this, so setting the day here does not call it again.
    const int day = fDayClamp(spedYY->value(), spedMM->value(), spedDD->value());
    if (day != spedDD->value())
        spedDD->setValue(day);
}

// Besides answering, a hit moves cdstSite to the found row. The callers rely on that when they
// read sname straight afterwards.
bool OrderStatementDialog::siteKnown(const QString &code)
{
    return cdstSite.isActive() && cdstSite.findKey({code});
}

// Runs at each keystroke, so an unknown code just empties the name: it may be half typed. The
// message waits until the box is left.
void OrderStatementDialog::edtScodeChange()
{
    const QString code = edtScode->text().trimmed();
    if (siteKnown(code))
        edtSname->setText(cdstSite.fieldByName(u"sname"_s).asString());
    else
        edtSname->clear();
}

// Opens the warehouse lookup, searching by the name now shown, and puts the picked name and code
// into the two boxes.
void OrderStatementDialog::edtScodeClickBtn()
{
    HlpOneArgs args = lookupArgs(Lookup::WarehouseInUse, m_ctx.signIn);
    args.headers = u"창고명칭;창고코드"_s;
    args.widths = u"160;70"_s;
    args.searchText = edtSname->text();
    const Result<bool> picked =
        pickInto(m_ctx, m_host, args, {{u"sname"_s, edtSname}, {u"scode"_s, edtScode}});
    if (!picked) {
        showError(picked.error().message);
        return;
    }
    edtScode->setFocus();
    // The check for an empty code is needed: edtScodeExit opens this lookup for an empty code, so
    // without it a lookup closed with nothing picked would open again and again.
    if (!edtScode->text().trimmed().isEmpty())
        edtScodeExit();
}

// Checks the code when the box is left. Empty opens the lookup, a known code fills the name, and
// an unknown one is reported and cleared, which empties the name through the change handler.
void OrderStatementDialog::edtScodeExit()
{
    const QString code = edtScode->text().trimmed();
    if (code.isEmpty()) {
        edtScodeClickBtn();
        return;
    }
    if (siteKnown(code)) {
        edtSname->setText(cdstSite.fieldByName(u"sname"_s).asString());
        return;
    }
    fMsgBox(u"창고코드가 존재하지 않습니다."_s, u"입력오류"_s, MB_OK);
    edtScode->clear();
}

// With the pointer over the exit button the check is skipped, so a user leaving with an empty or
// wrong code is not held up by a lookup or a message.
bool OrderStatementDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the code box checks it, unless the dialog is closing.
    if (watched == edtScode && event->type() == QEvent::FocusOut && isVisible()
        && !bbtnExit->underMouse())
        edtScodeExit();
    // The event is passed on in every case, so the box still does its own handling of the lost
    // focus.
    return DialogForm::eventFilter(watched, event);
}

// Writes the statement. All checks and questions come before the write, and each may end the click
// with the dialog still open and nothing written.
void OrderStatementDialog::bbtnWorkClick()
{
    // The dialog writes what the inbox writes, under the inbox's rule.
    if (!checkMayWrite(m_host, madeStatement()))
        return;
    const QString scode = edtScode->text().trimmed();
    if (scode.isEmpty()) {
        showMessage(u"창고를 선택해주세요~"_s);
        return;
    }
    // Checked again here, because the check on leaving the box can be skipped and only the list
    // decides.
    if (!siteKnown(scode)) {
        fMsgBox(u"창고코드가 존재하지 않습니다."_s, u"입력오류"_s, MB_OK);
        return;
    }
    const QString date = statementDate();
    TdmBase1 *numbers = m_ctx.dmBase1();
    // Without the object that answers for closed periods the date is treated as closed, so nothing
    // is written unchecked.
    if (!numbers || !numbers->fSlipOpen(date)) {
        showMessage(u"마감일이전에는 전표의 추가가 불가합니다"_s);
        return;
    }
    // Only a copy can have been carried into statements before; a request being confirmed now has
    // none to repeat.
    if (!m_fromRequest) {
        // A copy whose lines all went into statements already: a second one only when asked.
        if (m_request.carriedWhole
            && fMsgBox(
                   u"이 발주요청의 자재는 모두 거래명세서로 작성되었습니다.\r\r거래명세서를 한번 더 "
                   "작성하시겠습니까?"_s,
                   u"거래명세서 작성"_s, MB_YESNO)
                   != IDYES)
            return;
    }
    if (fMsgBox(u"선택하신 발주요청서에 대한 거래명세서 작성을 진행합니다.\r\r계속하시겠습니까?"_s,
                u"거래명세서 작성"_s, MB_YESNO)
        != IDYES)
        return;

    OrderConvertOutcome outcome;
    QString customer;
    {
        // The block ends the server work before any message box appears below.
        ServerWork work(m_host, 1);
        // For a request, one call both confirms it and writes the statement, the DocPlace giving
        // the statement's site and date. The print and confirm action makes the same call without
        // it. The customer comes back in the outcome, while a copy already carries its own.
        if (m_fromRequest) {
            // The request's remark is handed only by the inbox by request (TfrmViwOrdSup2
            // writes the copy's remark empty).
            outcome = confirmOrderRequest(m_ctx.SQLConnection, m_request.request, {scode, date},
                                          m_request.omrefer, DocPlace{scode, date});
            customer = outcome.customer;
        } else {
            outcome = statementFromCopy(m_ctx.SQLConnection, m_request.copy, {scode, date});
            customer = m_request.copyCustomer;
        }
        work.step();
    }
    if (outcome.status != OrderConvertOutcome::Done) {
        showOrderConvertRefusal(outcome);
        // The dialog stays open after a refusal, but the result is noted now: even if the user
        // then leaves by the exit button, the inbox learns that its list is out of date.
        if (outcome.status == OrderConvertOutcome::Already)
            m_outcome = kListsChanged;
        return;
    }
    showMessage(u"전송작업을 완료하였습니다"_s);
    // Has to be set before accept, which closes the dialog through done.
    m_outcome = kStatementWritten;
    showStatement(scode, customer, date, outcome.statementNo);
    accept();
}

void OrderStatementDialog::done(int)
{
    // Accept and reject both arrive here, and their own code is dropped in favour of m_outcome.
    // The inbox therefore gets kListsChanged or kStatementWritten instead of Qt's usual two
    // results.
    QDialog::done(m_outcome);
}

void OrderStatementDialog::showStatement(const QString &scode, const QString &customer,
                                         const QString &date, const QString &no)
{
    // An open statement form is reused, so the new statement appears there and not in a second
    // window. If no entry form comes of it, the statement is written all the same; only showing it
    // is left out.
    QWidget *w = m_host.findForm(u"frmInpSup"_s);
    if (!w)
        w = m_host.openForm(u"frmInpSup"_s, u"거래명세서 관리"_s);
    if (auto *entry = dynamic_cast<EntryForm *>(w))
        entry->openAt(scode, customer, date, no);
    else if (!m_host.forms().contains(u"frmInpSup"_s))
        showMessage(u"'거래명세서 관리' 화면은 아직 준비되지 않았습니다."_s);
}

// The two request dialogs pass true as the source flag. The inbox by request opens this one and
// the by-company inbox the next; the names must stay equal to those in bbtnSupGoClick, which finds
// the dialogs by name.
TfrmViwOrdSup1::TfrmViwOrdSup1(AppContext &ctx, FormHost &host, QWidget *parent)
    : OrderStatementDialog(ctx, host, true, u"frmViwOrdSup1"_s, u"거래명세서(납품전표) 작성"_s,
                           parent)
{ }

TfrmViwOrdSup2::TfrmViwOrdSup2(AppContext &ctx, FormHost &host, QWidget *parent)
    : OrderStatementDialog(ctx, host, true, u"frmViwOrdSup2"_s, u"거래명세서(납품전표) 작성"_s,
                           parent)
{ }

// The two copy dialogs pass false, so they write from the confirmed copy and may ask about a
// repeated statement.
TfrmViwOrdSupTemp1::TfrmViwOrdSupTemp1(AppContext &ctx, FormHost &host, QWidget *parent)
    : OrderStatementDialog(ctx, host, false, u"frmViwOrdSupTemp1"_s, u"거래명세서 작성"_s, parent)
{ }

TfrmViwOrdSupTemp2::TfrmViwOrdSupTemp2(AppContext &ctx, FormHost &host, QWidget *parent)
    : OrderStatementDialog(ctx, host, false, u"frmViwOrdSupTemp2"_s, u"거래명세서 작성"_s, parent)
{ }

}   // namespace korvo
