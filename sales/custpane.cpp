/*
 * Builds the folding customer pane and fills its boxes from two sources. The identity boxes come
 * from a customer list the window already holds, the receivable amounts from a query on the
 * connection. The two fills do not call each other, so a change of customer needs both. The
 * text-message path reads the mobile number back from its box, so showCustomer must have run for
 * the customer whose code and name are then passed in.
 */
#include "sales/custpane.h"

#include "app/appcontext.h"
#include "app/inpsms.h"
#include "app/mobile.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "sales/entryboxes.h"
#include "sales/inpsup_data.h"
#include "sales/inpsup_rules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

CustomerPane::CustomerPane(QWidget *parent) : QWidget(parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    btnDetail = makeNamed<QPushButton>(this, u"btnDetail"_s, u"닫기"_s);
    // Inside a dialog an auto-default button can take the Enter key. With NoFocus as well, a click
    // on it leaves the cursor in the box being typed in.
    btnDetail->setAutoDefault(false);
    btnDetail->setFocusPolicy(Qt::NoFocus);
    plDetail = makeNamed<QWidget>(this, u"plDetail"_s);
    auto *info = new QGroupBox(u"거래처정보"_s, plDetail);
    edtCno = readOnlyBox(info, u"edtCno"_s);
    edtCtel = readOnlyBox(info, u"edtCtel"_s);
    edtCfax = readOnlyBox(info, u"edtCfax"_s);
    edtChp = readOnlyBox(info, u"edtChp"_s);
    AdvGlowButton2 = makeNamed<QPushButton>(info, u"AdvGlowButton2"_s, u"문자보내기"_s);
    AdvGlowButton2->setToolTip(u"현재거래처 담당 핸드폰번호로 문자를 보낼 수 있습니다."_s);
    AdvGlowButton2->setAutoDefault(false);
    auto *gi = new QGridLayout(info);
    int row = 0;
    for (auto [caption, box] : {std::pair{u"사업자번호"_s, edtCno}, std::pair{u"전화번호"_s, edtCtel},
                                std::pair{u"팩스번호"_s, edtCfax}, std::pair{u"핸드폰번호"_s, edtChp}}) {
        gi->addWidget(new QLabel(caption, info), row, 0);
        gi->addWidget(box, row++, 1);
    }
    // The loop's row++ has left row at 4, so the button lands under the four boxes, in their
    // column.
    gi->addWidget(AdvGlowButton2, row, 1);
    auto *misu = new QGroupBox(u"미수금현황"_s, plDetail);
    edtKumk1 = totalBox(misu, u"edtKumk1"_s);
    edtKumk2 = totalBox(misu, u"edtKumk2"_s);
    edtKumk3 = totalBox(misu, u"edtKumk3"_s);
    edtKumk4 = totalBox(misu, u"edtKumk4"_s);
    auto *gm = new QGridLayout(misu);
    row = 0;
    for (auto [caption, box] : {std::pair{u"전월미수금"_s, edtKumk1}, std::pair{u"당월매출액"_s, edtKumk2},
                                std::pair{u"당월수금액"_s, edtKumk3}, std::pair{u"현미수금"_s, edtKumk4}}) {
        gm->addWidget(new QLabel(caption, misu), row, 0);
        gm->addWidget(box, row++, 1);
    }
    auto *pv = new QVBoxLayout(plDetail);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->addWidget(info);
    pv->addWidget(misu);
    v->addWidget(btnDetail);
    v->addWidget(plDetail);
    // The caption names what the next click does, so it starts as "닫기" with the details shown and
    // is set again after each toggle.
    connect(btnDetail, &QPushButton::clicked, this, [this] {
        plDetail->setVisible(!plDetail->isVisible());
        btnDetail->setText(plDetail->isVisible() ? u"닫기"_s : u"보기"_s);
    });
}

bool CustomerPane::showCustomer(ClientDataSet &cust, const QString &code)
{
    // The tests run left to right, so a closed list or a blank code is not searched. A hit leaves
    // the list on the customer's row, which the reads below rely on; a miss makes them all empty.
    const bool known = cust.isActive() && !code.trimmed().isEmpty() && cust.findKey({code.trimmed()});
    auto value = [&cust, known](const char *field) {
        return known ? cust.fieldByName(QString::fromLatin1(field)).asString() : QString();
    };
    edtCno->setText(value("cno"));
    edtCtel->setText(value("ctel"));
    edtCfax->setText(value("cfax"));
    edtChp->setText(value("csmshp"));
    return known;
}

Result<void> CustomerPane::showReceivables(Connection &conn, const QString &mid,
                                           const QString &ccode, const QString &yyyymm)
{
    const std::array<QLineEdit *, 4> boxes{edtKumk1, edtKumk2, edtKumk3, edtKumk4};
    // Emptied before anything can fail, so neither a missing customer nor a failed query leaves
    // another customer's amounts standing.
    for (QLineEdit *box : boxes)
        box->clear();
    if (ccode.trimmed().isEmpty())
        return {};
    auto r = supReceivables(conn, mid, ccode.trimmed(), yyyymm);
    if (!r)
        return r.error();
    boxes[0]->setText(receivableText(r->kumk1));
    boxes[1]->setText(receivableText(r->kumk2));
    boxes[2]->setText(receivableText(r->kumk3));
    boxes[3]->setText(receivableText(r->kumk4));
    return {};
}

void CustomerPane::sendTextMessage(AppContext &ctx, const QString &ccode, const QString &cname)
{
    if (ccode.trimmed().isEmpty()) {
        showMessage(u"거래처부터 선택해 주십시오."_s);
        return;
    }
    if (edtChp->text().trimmed().isEmpty()) {
        showMessage(u"거래처 담당 핸드폰번호를 확인하십시오."_s);
        return;
    }
    // A local object is enough, because exec returns only once the window is closed.
    TfrmInpSms sms(ctx.signIn, window());
    const auto parts = splitMobile(edtChp->text());
    sms.AdvEdit1->setText(parts[0]);
    sms.AdvEdit2->setText(parts[1]);
    sms.AdvEdit3->setText(parts[2]);
    sms.AdvEdit7->setText(cname);
    sms.exec();
}

} // namespace korvo
