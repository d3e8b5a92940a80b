/*
 * Lets the user choose a day and turns the quotation handed over into a purchase order. The
 * constructor only prepares the day and the buttons; m_order arrives afterwards through
 * takeHandOver and must be there before btnMakeClick runs. That method checks, writes the order,
 * keeps its number in m_number, shows the order and accepts the dialog. m_number is both the
 * result for the caller and the mark that nothing more may be written.
 */
#include "purchase/viwfavordtemp.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/dmbase1.h"
#include "app/core/slipkind.h"
#include "app/host/formhost.h"
#include "app/kit/entryform.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmViwFavOrdTemp::TfrmViwFavOrdTemp(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmViwFavOrdTemp"_s, u"발주서 작성"_s), parent)
{
    auto *main = new QVBoxLayout(this);
    auto *day = new QHBoxLayout;
    day->addWidget(new QLabel(u"발주서 일자"_s, this));
    spedYY = makeNamed<SpinEdit>(this, u"spedYY"_s, 1900, 3000);
    spedMM = makeNamed<SpinEdit>(this, u"spedMM"_s, 1, 12);
    spedDD = makeNamed<SpinEdit>(this, u"spedDD"_s, 1, 31);
    for (SpinEdit *e : {spedYY, spedMM, spedDD})
        day->addWidget(e);
    main->addLayout(day);
    auto *buttons = new QHBoxLayout;
    btnMake = makeNamed<QPushButton>(this, u"btnMake"_s, u"발주서 작성"_s);
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    for (QPushButton *b : {btnMake, btnClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);

    // The server date is cut by position as yyyymmdd: "20261214" gives 2026, 12 and 14. The values
    // are set before the signals are connected, so monthChanged does not run while the boxes are
    // still being filled.
    const QString today = ctx.signIn.gsServerDate;
    spedYY->setValue(today.left(4).toInt());
    spedMM->setValue(today.mid(4, 2).toInt());
    spedDD->setValue(today.mid(6, 2).toInt());
    connect(spedYY, &QSpinBox::valueChanged, this, &TfrmViwFavOrdTemp::monthChanged);
    connect(spedMM, &QSpinBox::valueChanged, this, &TfrmViwFavOrdTemp::monthChanged);
    connect(btnMake, &QPushButton::clicked, this, &TfrmViwFavOrdTemp::btnMakeClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    installEnterAsTab(this);
}

// Pads each part with zeros so the text has eight characters: 2026, 3 and 5 give "20260305". The
// year box starts at 1900, so its four digits are certain.
QString TfrmViwFavOrdTemp::dayText() const
{
    return QString::number(spedYY->value()).rightJustified(4, u'0')
           + QString::number(spedMM->value()).rightJustified(2, u'0')
           + QString::number(spedDD->value()).rightJustified(2, u'0');
}

// Runs after a change of year or month, as when 31 is shown and the month goes from 1 to 2, and
// passes the day through fDayClamp with the new values. The blocker keeps spedDD from announcing
// this correction as a change.
void TfrmViwFavOrdTemp::monthChanged()
{
    const QSignalBlocker blocker(spedDD);
    spedDD->setValue(fDayClamp(spedYY->value(), spedMM->value(), spedDD->value()));
}

// Static, so a caller can ask before a dialog exists. Only a menu tag of 0 grants the right; other
// values bring the message and false. Kind 11 must be known to slipKind, as its result is used
// directly.
bool TfrmViwFavOrdTemp::orderRightGiven(FormHost &host)
{
    if (host.menuTag(slipKind(11)->menuEntry) == 0)
        return true;
    showMessage(u"발주서를 작성할 권한이 없습니다."_s);
    return false;
}

// Each refusal returns with m_number still empty and the dialog open, so the user can change the
// day and try again.
void TfrmViwFavOrdTemp::btnMakeClick()
{
    if (!m_number.isEmpty())
        return;   // written already; the window is closing
    if (!orderRightGiven(m_host))
        return;
    if (fMsgBox(u"선택하신 견적비교단가에 대한 발주서 작성을 진행합니다.\r\r계속하시겠습니까?"_s,
                u"발주서 작성"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    // The day is read once, so the closing check, the written order and the window opened later
    // all use the same date.
    const QString date = dayText();
    if (!m_ctx.dmBase1() || !m_ctx.dmBase1()->fSlipOpen(date)) {
        showMessage(u"마감일이전에는 전표의 추가가 불가합니다"_s);
        return;
    }
    // The host may have no progress bar, hence the null checks here and in the callback. With 12
    // lines the bar runs to 12, and it goes back to 0 after success and failure alike.
    ProgressBar *bar = m_host.prsbWork();
    if (bar) {
        bar->setMaximum(int(m_order.lines.size()));
        bar->setPosition(0);
    }
    auto written = writeQuotationOrder(m_host.SQLConnection(), m_ctx.signIn.gsMemberId, m_order,
                                       date, [bar](int done) {
                                           if (bar)
                                               bar->setPosition(done);
                                       });
    if (bar)
        bar->setPosition(0);
    if (!written) {
        showError(u"발주서가 작성되지 않았습니다.\r\r"_s + written.error().message);
        return;
    }
    // Stored before the message and showOrder: from here on another click stops at the first
    // check, and showOrder needs the number to open the order.
    m_number = written.value();
    showMessage(u"전송작업을 완료하였습니다"_s);
    showOrder(date);
    accept();
}

// The new order in the purchase-order window (opened when it is not open).
void TfrmViwFavOrdTemp::showOrder(const QString &date)
{
    const SlipKind &orders = *slipKind(11);
    QWidget *w = m_host.findForm(orders.formName);
    if (!w)
        w = m_host.openForm(orders.formName, u"발주서"_s);
    // The cast gives null both when no window could be opened and when it is not an EntryForm. The
    // order is already written by then, so this only shows a message and the dialog still closes
    // as accepted.
    auto *window = qobject_cast<EntryForm *>(w);
    if (!window) {
        showMessage(u"'발주서' 화면은 아직 준비되지 않았습니다."_s);
        return;
    }
    window->openAt(m_order.request.scode, m_order.ccode, date, m_number);
}

}   // namespace korvo
