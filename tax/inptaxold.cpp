// The older sales tax-invoice window: the service connection, the state lookup, the locks by
// state and the month rule.
#include "tax/inptaxold.h"

#include "app/core/appcontext.h"
#include "app/core/dmbase1.h"
#include "platform/data/connection.h"
#include "platform/os/settings.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace korvo {

Q_LOGGING_CATEGORY(lcEinvoice, "korvo.tax.einvoice")

TfrmInpTaxOld::TfrmInpTaxOld(AppContext &ctx, FormHost &host, QWidget *parent)
    : TfrmInpTax(ctx, host, u"frmInpTaxOld"_s, u"매출 세금계산서관리"_s, parent)
{
    lblStatus = makeNamed<QLabel>(pnlHeader, u"lblStatus"_s);
    lblStatus->setStyleSheet(u"color: blue; font-weight: bold;"_s);
    if (auto *head = qobject_cast<QBoxLayout *>(pnlHeader->layout()))
        head->insertWidget(head->indexOf(lblMsg), lblStatus);
    AdvGlowButton2 =
        addButton(u"AdvGlowButton2"_s, u"전자세금계산서 발행 /업체메일발송(tavnet)"_s, 0);
    AdvGlowButton3 = addButton(u"AdvGlowButton3"_s, QString(), 1);
    AdvGlowButton3->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    // The caption is long: the bar shrinks the other buttons, never this one, whatever font
    // the window is shown in.
    AdvGlowButton2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    AdvGlowButton2->hide();
    AdvGlowButton3->hide();
    auto *panel = makeNamed<QLabel>(statusBar1, u"stsbPanel2"_s);
    // Beside the first panel (the payment kinds), which keeps its room.
    statusBar1->addPermanentWidget(panel);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TfrmInpTaxOld::AdvGlowButton2Click);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &TfrmInpTaxOld::AdvGlowButton3Click);
}

// The installation's settings file: the one the member's connection was made from.
QString TfrmInpTaxOld::einvoiceSettingsFile() const
{
    const QString file = context().SQLConnection.settings().file;
    return file.isEmpty() ? settingsFilePath() : file;
}

QString TfrmInpTaxOld::sendDialogName() const
{
    return u"frmInpTaxChkOld"_s;
}

Result<void> TfrmInpTaxOld::FormCreate()
{
    m_settings = loadEinvoiceSettings(einvoiceSettingsFile(), context().signIn.gsMemberId);
    const QString web = m_settings.webAddress();
    AdvGlowButton2->setToolTip(
        u"해당 세금계산서를 전자세금계산서로 작성, 업체에 발송(메일,문자)합니다.("_s + web
        + u" 에서 확인)"_s);
    AdvGlowButton3->setToolTip(web + u" 에 연결합니다."_s);
    if (auto *panel = findChild<QLabel *>(u"stsbPanel2"_s))
        panel->setText(statusPanelText());
    // The service first (a failure is not fatal: issued invoices then show code 9).
    connectService();
    return TfrmInpTax::FormCreate();
}

QString TfrmInpTaxOld::statusPanelText() const
{
    return u" 전자세금계산서:업체전송(문자, E-MAIL)  매월 10일 국세청전송필요!("_s
           + m_settings.webAddress() + u" )"_s;
}

bool TfrmInpTaxOld::connectService()
{
    if (!m_service.connected()) {
        // The password comes from this run's memory or the keyring; the user is asked only
        // when the window is shown.
        auto opened =
            openEinvoiceConnection(m_service, einvoiceSettingsFile(), context().signIn.gsMemberId,
                                   isVisible() ? this : nullptr);
        if (!opened) {
            qCWarning(lcEinvoice) << "service not reached:" << opened.error().message;
            return false;
        }
        if (m_settings.database.host.isEmpty())
            m_settings = loadEinvoiceSettings(einvoiceSettingsFile(), context().signIn.gsMemberId);
        // The issue page signs in with the same account: its password, found as the session
        // was opened, is taken from this run's memory.
        (void)fillEinvoicePassword(m_settings, nullptr);
    }
    // Removals left due by an earlier failure first: the service's rows of invoices already
    // gone here must not be read or rewritten as live ones.
    settleDues();
    return m_service.connected();
}

void TfrmInpTaxOld::showServiceError(const DbError &error)
{
    showError(u"전자세금계산서 서버 작업 중 오류가 발생했습니다.\r\r"_s + error.message);
}

// --- state and locks

QString TfrmInpTaxOld::billKeyOfShown() const
{
    return einvoice::billKey(context().signIn.gsMemberId, headerText(u"tmdate"_s),
                             headerText(u"tmno"_s),
                             headerText(u"tmscode"_s).trimmed().isEmpty()
                                 ? einvoice::kHeadOffice
                                 : headerText(u"tmscode"_s));
}

void TfrmInpTaxOld::lookupState() const
{
    // The state lookup runs with every data change: the service moves the state on its own.
    const QString issued = headerText(u"tmtavnetno"_s);
    m_bill.reset();
    std::optional<einvoice::BillRow> row;
    bool up = m_service.connected();
    if (einvoice::wasIssued(issued) && up) {
        einvoice::Service svc(m_service);
        auto live = svc.liveBill(billKeyOfShown());
        if (!live) {
            qCWarning(lcEinvoice) << "state not read:" << live.error().message;
            // A session that broke is closed; the next action connects again.
            m_service.close();
            up = false;
        } else if (live.value()) {
            m_bill = live.value();
            row = m_bill->row;
        }
    }
    const einvoice::EntryState state = einvoice::invoiceState(issued, dayHasSlips(), up, row);
    m_code = state.code;
    m_stateLabel = state.label;
}

TaxLock TfrmInpTaxOld::taxLockFor(const TaxLockInput &input) const
{
    const TaxLock base = taxInvoiceLock(input);
    lookupState();
    const bool sent = input.sendState == u"0"_s || input.sendState == u"1"_s;
    m_oldLock = einvoice::oldInvoiceLock(
        {input.viewOnly, input.dateOpen && !sent, m_code, base.insert, base.send, base.discard});
    TaxLock lock = base;
    lock.insert = m_oldLock.insert;
    lock.send = m_oldLock.send;
    lock.remove = m_oldLock.remove;
    lock.discard = m_oldLock.discard;
    lock.edit = m_oldLock.edit;
    return lock;
}

int TfrmInpTaxOld::pBillStatus()
{
    lookupState();
    lblStatus->setText(m_stateLabel);
    return m_code;
}

void TfrmInpTaxOld::applyLock(const SlipLock &lock)
{
    TfrmInpTax::applyLock(lock);
    AdvGlowButton2->setEnabled(m_oldLock.issue);
}

void TfrmInpTaxOld::afterHeaderReaction()
{
    TfrmInpTax::afterHeaderReaction();
    lblStatus->setText(m_stateLabel);
    if (!m_openAtMonth.isEmpty() && openAtMode()) {
        if (dayText().left(6) != m_openAtMonth)
            applyMonthRule(dayText().left(6));
        m_openAtMonth.clear();
    }
}

// --- month rule

void TfrmInpTaxOld::applyMonthRule(const QString &yyyymm)
{
    m_monthShown = einvoice::serviceMonthShown(yyyymm);
    AdvGlowButton2->setVisible(m_monthShown);
    AdvGlowButton3->setVisible(m_monthShown);
    // The long caption widens the button row past the window's first width.
    if (isVisible())
        growFrameToFit(this);
    if (auto *panel = findChild<QLabel *>(u"stsbPanel2"_s))
        panel->setText(m_monthShown ? statusPanelText() : QString());
}

void TfrmInpTaxOld::monthChanged()
{
    applyMonthRule(dayText().left(6));
}

void TfrmInpTaxOld::openAtPlace(const QString &site, int slipKind)
{
    TfrmInpTax::openAtPlace(site, slipKind);
    // A caller that opens the window at an invoice sets the day without the change handlers;
    // another month then runs the month rule as a change of the boxes would.
    m_openAtMonth = dayText().left(6);
}

void TfrmInpTaxOld::AdvGlowButton3Click()
{
    const QUrl home = m_settings.homePageUrl();
    if (!home.isValid()) {
        showMessage(u"전자세금계산서 홈페이지 주소가 설정되지 않았습니다."_s);
        return;
    }
    QDesktopServices::openUrl(home);
}

QDateTime TfrmInpTaxOld::serverNow() const
{
    TdmBase1 *dm = context().dmBase1();
    return dm ? dm->fServerDateTime() : QDateTime();
}

}   // namespace korvo
