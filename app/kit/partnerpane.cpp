/*
 * Shows a partner's contact data and what is open between it and the member for one month.
 * showPartner fills the contact boxes from the customer list, while showBalance queries four sums,
 * turns them into figures with partnerBalance and writes them formatted into the boxes. The side
 * given at construction decides both the captions and which invoices and settlements are summed.
 * For a known partner showPartner leaves the old figures standing, so showBalance has to follow it
 * whenever the partner changes. The text message is addressed from the shown document and does not
 * read the boxes.
 */
#include "app/kit/partnerpane.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/messages/inpsms.h"
#include "platform/data/clientdataset.h"
#include "platform/data/connection.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The boxes only display: they take no typing and no focus, so tabbing through an entry window
// passes them by.
QLineEdit *paneBox(QWidget *parent, const QString &name, bool right = false)
{
    auto *box = makeNamed<QLineEdit>(parent, name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    if (right)
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

// An SQL sum over no rows is null; as 0 it can take part in the arithmetic of partnerBalance.
Decimal orZero(const Decimal &d)
{
    return d.isNull() ? Decimal(0) : d;
}

}   // namespace

// With 1000 invoiced and 300 settled earlier, then 500 invoiced and 200 settled in the month, the
// figures are 700, 500, 200 and 700 + 500 - 200 = 1000.
PartnerBalance partnerBalance(const Decimal &invoicesBefore, const Decimal &invoicesMonth,
                              const Decimal &settledBefore, const Decimal &settledMonth)
{
    PartnerBalance b;
    // Taken from the raw sums before nulls become 0, so a partner whose records add up to 0 still
    // counts as having some, and one without records does not.
    b.any = !invoicesBefore.isNull() || !invoicesMonth.isNull() || !settledBefore.isNull()
            || !settledMonth.isNull();
    b.kumk1 = orZero(invoicesBefore) - orZero(settledBefore);
    b.kumk2 = orZero(invoicesMonth);
    b.kumk3 = orZero(settledMonth);
    b.kumk4 = b.kumk1 + b.kumk2 - b.kumk3;
    return b;
}

// Four scalar subqueries in one select give exactly one row even for a partner without records, so
// reading row 0 after a successful query is sound.
Result<PartnerBalance> readPartnerBalance(Connection &conn, const QString &mid, BalanceSide side,
                                          const QString &ccode, const QString &yyyymm)
{
    const QString kind = side == BalanceSide::Payables ? u"0"_s : u"1"_s;
    // Invoices count at their whole-won totals, as the settlement windows count them.
    const QString invoices = u"(select sum(w.total) from taxmast m"_s + taxWonJoin(u"m"_s, u"w"_s)
                             + u"where m.member_mid = $1 and m.tmkind = $4 and m.tmccode = $2 "
                               "and substr(m.tmdate, 1, 6) %1 $3)"_s;
    // Settlements keep year and month in separate columns, so they are joined to the same
    // six-character form before the comparison. The select order is earlier invoices, month's
    // invoices, earlier settlements, month's settlements; the column indexes below depend on it.
    auto r = conn.query(
        u"select "_s + invoices.arg(u"<"_s) + u", "_s + invoices.arg(u"="_s)
            + u", (select sum(coalesce(addhkumk, 0) + coalesce(addnkumk, 0)) from adjdetail "
              "where adjmast_member_mid = $1 and adjmast_admkind = $4 and adjmast_admccode = $2 "
              "and adjmast_admyyyy || adjmast_admmm < $3), "
              "(select sum(coalesce(addhkumk, 0) + coalesce(addnkumk, 0)) from adjdetail "
              "where adjmast_member_mid = $1 and adjmast_admkind = $4 and adjmast_admccode = $2 "
              "and adjmast_admyyyy || adjmast_admmm = $3)"_s,
        {mid, ccode, yyyymm, kind});
    if (!r)
        return r.error();
    auto dec = [&r](int column) { return Decimal::fromText(r->text(0, column)); };
    return partnerBalance(dec(0), dec(1), dec(2), dec(3));
}

QString balanceText(const Decimal &amount)
{
    return fFormatAmountW(amount, 15);
}

// The toggle button is a child of the pane and not of plDetail, so it stays in reach when the
// details are hidden.
PartnerPane::PartnerPane(BalanceSide side, QWidget *parent)
    : QWidget(parent)
    , m_side(side)
{
    setObjectName(u"pnlPartner"_s);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    btnDetail = makeNamed<QPushButton>(this, u"btnDetail"_s, u"닫기"_s);
    btnDetail->setAutoDefault(false);
    // A click on the toggle leaves the focus where the user was typing.
    btnDetail->setFocusPolicy(Qt::NoFocus);
    plDetail = makeNamed<QWidget>(this, u"plDetail"_s);
    auto *info = new QGroupBox(u"거래처정보"_s, plDetail);
    edtCno = paneBox(info, u"edtCno"_s);
    edtCtel = paneBox(info, u"edtCtel"_s);
    edtCfax = paneBox(info, u"edtCfax"_s);
    edtChp = paneBox(info, u"edtChp"_s);
    AdvGlowButton2 = makeNamed<QPushButton>(info, u"AdvGlowButton2"_s, u"문자보내기"_s);
    AdvGlowButton2->setToolTip(u"현재거래처 담당 핸드폰번호로 문자를 보낼 수 있습니다."_s);
    AdvGlowButton2->setAutoDefault(false);
    auto *gi = new QGridLayout(info);
    int row = 0;
    // The row is advanced only when the box is placed, so a label and its box share one row. After
    // the four pairs it stands at 4, the free row the button takes.
    for (auto [caption, box] :
         {std::pair{u"사업자번호"_s, edtCno}, std::pair{u"전화번호"_s, edtCtel},
          std::pair{u"팩스번호"_s, edtCfax}, std::pair{u"핸드폰번호"_s, edtChp}}) {
        gi->addWidget(new QLabel(caption, info), row, 0);
        gi->addWidget(box, row++, 1);
    }
    gi->addWidget(AdvGlowButton2, row, 1);

    const bool payables = side == BalanceSide::Payables;
    auto *figures = new QGroupBox(payables ? u"미지급현황"_s : u"미수금현황"_s, plDetail);
    edtKumk1 = paneBox(figures, u"edtKumk1"_s, true);
    edtKumk2 = paneBox(figures, u"edtKumk2"_s, true);
    edtKumk3 = paneBox(figures, u"edtKumk3"_s, true);
    edtKumk4 = paneBox(figures, u"edtKumk4"_s, true);
    const QStringList captions =
        payables ? QStringList{u"전월미지급"_s, u"당월매입액"_s, u"당월지급액"_s, u"현미지급"_s}
                 : QStringList{u"전월미수금"_s, u"당월매출액"_s, u"당월수금액"_s, u"현미수금"_s};
    auto *gm = new QGridLayout(figures);
    // Captions and boxes are matched by index, so both must keep the order previous balance,
    // month's invoices, month's settlements, current balance.
    const std::array<QLineEdit *, 4> boxes{edtKumk1, edtKumk2, edtKumk3, edtKumk4};
    for (int i = 0; i < 4; ++i) {
        gm->addWidget(new QLabel(captions[i], figures), i, 0);
        gm->addWidget(boxes[size_t(i)], i, 1);
    }
    auto *pv = new QVBoxLayout(plDetail);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->addWidget(info);
    pv->addWidget(figures);
    v->addWidget(btnDetail);
    v->addWidget(plDetail);
    connect(btnDetail, &QPushButton::clicked, this, [this] {
        // The caption is set after the toggle because it is read from the new state.
        plDetail->setVisible(!plDetail->isVisible());
        btnDetail->setText(plDetail->isVisible() ? u"닫기"_s : u"보기"_s);
    });
}

// The order of the tests matters: locate runs only on an open dataset and a code that is not
// blank. The value function then reads the row locate has moved to, and gives empty texts when
// there is none.
bool PartnerPane::showPartner(ClientDataSet &customers, const QString &code)
{
    const bool known = customers.isActive() && !code.trimmed().isEmpty()
                       && customers.locate(u"ccode"_s, {code.trimmed()});
    auto value = [&](const QString &field) {
        return known ? customers.fieldByName(field).asString() : QString();
    };
    edtCno->setText(value(u"cno"_s));
    edtCtel->setText(value(u"ctel"_s));
    edtCfax->setText(value(u"cfax"_s));
    edtChp->setText(value(u"csmshp"_s));
    if (!known)
        clearFigures();
    return known;
}

Result<void> PartnerPane::showBalance(Connection &conn, const QString &mid, const QString &code,
                                      const QString &yyyymm)
{
    // Clearing first means every return below, on a blank code, an error or no records, leaves
    // blank boxes and not the figures of the partner shown before.
    clearFigures();
    if (code.trimmed().isEmpty())
        return {};
    auto r = readPartnerBalance(conn, mid, m_side, code.trimmed(), yyyymm);
    if (!r)
        return r.error();
    // No records is not an error: the boxes stay blank and the result is a success.
    if (!r->any)
        return {};
    edtKumk1->setText(balanceText(r->kumk1));
    edtKumk2->setText(balanceText(r->kumk2));
    edtKumk3->setText(balanceText(r->kumk3));
    edtKumk4->setText(balanceText(r->kumk4));
    return {};
}

void PartnerPane::clear()
{
    for (QLineEdit *box : {edtCno, edtCtel, edtCfax, edtChp})
        box->clear();
    clearFigures();
}

// The customer code is checked before the mobile number, so a document without a customer gets the
// message that asks for one.
void PartnerPane::sendTextMessage(AppContext &ctx, FormHost &host, const ShownDoc &doc)
{
    if (doc.ccode.isEmpty()) {
        showMessage(u"거래처부터 선택해 주십시오."_s);
        return;
    }
    if (doc.customer.mobile.isEmpty()) {
        showMessage(u"거래처 담당 핸드폰번호를 확인하십시오."_s);
        return;
    }
    // The window deletes itself when it closes.
    auto *sms = new TfrmInpSms(ctx, host, window());
    sms->setReceiver(doc.customerName(), doc.customer.mobile);
    sms->exec();
}

void PartnerPane::clearFigures()
{
    for (QLineEdit *box : {edtKumk1, edtKumk2, edtKumk3, edtKumk4})
        box->clear();
}

}   // namespace korvo
