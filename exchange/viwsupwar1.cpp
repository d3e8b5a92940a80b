/*
 * Asks for a receipt date and writes the statement handed over by the inbox as a goods receipt.
 * The request must be handed over before the work button is used; FormCreate only presets the
 * date. bbtnWorkClick runs the checks and questions first, then makes one call to
 * writeStatementReceipt, and shows the new receipt before it closes. The dialog's result is how
 * the inbox learns what happened.
 */
#include "exchange/viwsupwar1.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/dmbase1.h"
#include "app/host/formhost.h"
#include "app/kit/entryform.h"
#include "app/kit/titledlg.h"
#include "app/kit/writeright.h"
#include "exchange/partnerregister.h"
#include "exchange/viwsupwar1_write.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmViwSupWar1::TfrmViwSupWar1(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmViwSupWar1"_s, u"납품입고작성"_s), parent)
{
    setMinimumWidth(320);   // room for the caption
    auto *main = new QVBoxLayout(this);
    auto *day = new QHBoxLayout;
    day->addWidget(new QLabel(u"입고일자"_s, this));
    spedYY = makeNamed<SpinEdit>(this, u"spedYY"_s, 1900, 3000);
    spedMM = makeNamed<SpinEdit>(this, u"spedMM"_s, 1, 12);
    spedDD = makeNamed<SpinEdit>(this, u"spedDD"_s, 1, 31);
    for (SpinEdit *e : {spedYY, spedMM, spedDD})
        day->addWidget(e);
    main->addLayout(day);
    auto *buttons = new QHBoxLayout;
    bbtnWork = makeNamed<QPushButton>(this, u"bbtnWork"_s, u"입고전표 작성"_s);
    bbtnExit = makeNamed<QPushButton>(this, u"bbtnExit"_s, u"작업종료"_s);
    for (QPushButton *b : {bbtnWork, bbtnExit}) {
        // In a dialog, Enter would otherwise press an auto-default button; here Enter is meant to
        // move between the fields.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);

    connect(spedYY, &QSpinBox::valueChanged, this, &TfrmViwSupWar1::monthChanged);
    connect(spedMM, &QSpinBox::valueChanged, this, &TfrmViwSupWar1::monthChanged);
    connect(bbtnWork, &QPushButton::clicked, this, &TfrmViwSupWar1::bbtnWorkClick);
    connect(bbtnExit, &QPushButton::clicked, this, &QDialog::reject);
    installEnterAsTab(this);
}

Result<void> TfrmViwSupWar1::FormCreate()
{
    const QString today = m_ctx.signIn.gsServerDate;
    // Signals are blocked so that monthChanged does not adjust the day against a half-set date.
    const QSignalBlocker y(spedYY), m(spedMM), d(spedDD);
    // "20260305" is split into 2026, 3 and 5. A part that is not a number becomes 0, which the
    // spin box raises to its minimum.
    spedYY->setValue(today.left(4).toInt());
    spedMM->setValue(today.mid(4, 2).toInt());
    spedDD->setValue(today.mid(6, 2).toInt());
    return {};
}

QString TfrmViwSupWar1::dayText() const
{
    // The padding keeps the text at eight digits: 2026, 3, 5 gives "20260305", not "202635".
    return QString::number(spedYY->value()).rightJustified(4, u'0')
           + QString::number(spedMM->value()).rightJustified(2, u'0')
           + QString::number(spedDD->value()).rightJustified(2, u'0');
}

// Runs for the year as well as the month, because 29 February exists only in leap years.
void TfrmViwSupWar1::monthChanged()
{
    const QSignalBlocker blocker(spedDD);
    spedDD->setValue(fDayClamp(spedYY->value(), spedMM->value(), spedDD->value()));
}

QString TfrmViwSupWar1::askWarehouse()
{
    // A code of blanks only counts as no warehouse and leads to the question below.
    const QString given = m_request.warehouse.trimmed();
    if (!given.isEmpty())
        return given;
    if (fMsgBox(u"거래처 현장(창고)이 존재하지 않습니다.\r\r거래처현장(창고)을 등록하시겠습니까?"_s,
                u"입고작성오류"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return {};
    // The dialog accepts one of the member's warehouse codes only.
    const std::optional<QString> code =
        fHlpTitle(m_ctx, m_host,
                  {u"거래처 현장(창고) 입력"_s, u"거래처현장(창고)코드를 입력해 주세요"_s,
                   u"코드"_s, TitleKind::Warehouse},
                  this);
    // Cancelling gives an empty text, on which bbtnWorkClick stops without writing.
    return code ? code->trimmed() : QString();
}

void TfrmViwSupWar1::bbtnWorkClick()
{
    if (m_written)
        return;   // written already; the dialog is closing
    if (!checkMayWrite(m_host, madeGoodsReceipt()))
        return;
    const SupplierStatementKey &statement = m_request.statement;
    if (statement.sender.isEmpty()) {
        showMessage(u"작업할 입고관리 내역이 없습니다"_s);
        return;
    }
    if (fMsgBox(u"선택하신 납품업체에 대한 새로운 입고 작성을 진행합니다.\r\r계속하시겠습니까?"_s,
                u"입고 작성"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    // Taken once, so the closing check, the write and the receipt window all use the same date.
    const QString date = dayText();
    // Without the base data module the date cannot be checked, and the receipt is refused as if
    // the date were closed.
    if (!m_ctx.dmBase1() || !m_ctx.dmBase1()->fSlipOpen(date)) {
        showMessage(u"마감일이전에는 전표의 추가가 불가합니다"_s);
        return;
    }
    const QString warehouse = askWarehouse();
    if (warehouse.isEmpty())
        return;
    // No result ends the work here, before the receipt is written; the dialog stays open.
    const auto supplier = askPartnerCustomer(m_ctx, m_host, this, statement.sender);
    if (!supplier)
        return;

    ProgressBar *bar = m_host.prsbWork();
    if (bar)
        bar->setPosition(0);
    // Override cursors are stacked, so each one set needs its restore; keep early returns out of
    // the lines between.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const StatementReceiptResult r =
        writeStatementReceipt(m_host.SQLConnection(),
                              {statement, m_ctx.signIn.gsMemberId, warehouse, date, *supplier},
                              [bar](int done, int total) {
                                  // The host may have no progress bar; the write then runs without
                                  // showing its progress.
                                  if (!bar)
                                      return;
                                  bar->setMaximum(total);
                                  bar->setPosition(done);
                              });
    QApplication::restoreOverrideCursor();
    if (bar)
        bar->setPosition(0);
    // Tested before the general failure, so that this case gets its own message and its own
    // result, on which the inbox reads its list again.
    if (r.confirm.already) {
        // Received meanwhile (another computer): the inbox drops it.
        showMessage(u"이미 입고처리된 납품내역입니다."_s);
        done(kStatementReceivedElsewhere);
        return;
    }
    // The dialog stays open with m_written still false, so the user can try again.
    if (!r.confirm.done) {
        showError(u"입고전표가 작성되지 않았습니다.\r\r"_s + r.confirm.reason);
        return;
    }
    // Set before the message and the receipt window, so that another click arriving before
    // accept() cannot write a second receipt.
    m_written = true;
    showMessage(u"전송작업을 완료하였습니다"_s);
    showReceipt(warehouse, r.customer, date, r.number);
    accept();
}

// The new receipt in the goods-receipt window (opened when it is not open).
void TfrmViwSupWar1::showReceipt(const QString &warehouse, const QString &customer,
                                 const QString &date, const QString &number)
{
    QWidget *w = m_host.findForm(u"frmInpWar"_s);
    if (!w)
        w = m_host.openForm(u"frmInpWar"_s, u"입고관리"_s);
    // The cast gives null both when no window opened and when it is of another type. The receipt
    // is already written by then, so only its display is left out and the dialog still closes as
    // accepted.
    auto *window = qobject_cast<EntryForm *>(w);
    if (!window) {
        showMessage(u"'입고관리' 화면은 아직 준비되지 않았습니다."_s);
        return;
    }
    window->openAt(warehouse, customer, date, number);
}

}   // namespace korvo
