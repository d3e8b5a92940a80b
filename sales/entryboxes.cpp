#include "sales/entryboxes.h"

#include "platform/ui/named.h"
#include "sales/inpsup_data.h"
#include "sales/inpsup_rules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

QLineEdit *readOnlyBox(QWidget *parent, const QString &name)
{
    auto *box = makeNamed<QLineEdit>(parent, name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QPushButton *helpButton(QWidget *parent, const QString &name)
{
    auto *b = makeNamed<QPushButton>(parent, name, u"..."_s);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setFixedWidth(24);
    return b;
}

QLineEdit *totalBox(QWidget *parent, const QString &name)
{
    auto *box = readOnlyBox(parent, name);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

QWidget *buildCustomerPane(QWidget *owner)
{
    auto *holder = new QWidget(owner);
    auto *v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    auto *btnDetail = makeNamed<QPushButton>(holder, u"btnDetail"_s, u"닫기"_s);
    btnDetail->setAutoDefault(false);
    btnDetail->setFocusPolicy(Qt::NoFocus);
    auto *plDetail = makeNamed<QWidget>(holder, u"plDetail"_s);
    auto *info = new QGroupBox(u"거래처정보"_s, plDetail);
    auto *edtCno = readOnlyBox(info, u"edtCno"_s);
    auto *edtCtel = readOnlyBox(info, u"edtCtel"_s);
    auto *edtCfax = readOnlyBox(info, u"edtCfax"_s);
    auto *edtChp = readOnlyBox(info, u"edtChp"_s);
    auto *AdvGlowButton2 = makeNamed<QPushButton>(info, u"AdvGlowButton2"_s, u"문자보내기"_s);
    AdvGlowButton2->setToolTip(u"현재거래처 담당 핸드폰번호로 문자를 보낼 수 있습니다."_s);
    AdvGlowButton2->setAutoDefault(false);
    auto *gi = new QGridLayout(info);
    int row = 0;
    for (auto [caption, box] : {std::pair{u"사업자번호"_s, edtCno}, std::pair{u"전화번호"_s, edtCtel},
                                std::pair{u"팩스번호"_s, edtCfax}, std::pair{u"핸드폰번호"_s, edtChp}}) {
        gi->addWidget(new QLabel(caption, info), row, 0);
        gi->addWidget(box, row++, 1);
    }
    gi->addWidget(AdvGlowButton2, row, 1);
    auto *misu = new QGroupBox(u"미수금현황"_s, plDetail);
    auto *edtKumk1 = totalBox(misu, u"edtKumk1"_s);
    auto *edtKumk2 = totalBox(misu, u"edtKumk2"_s);
    auto *edtKumk3 = totalBox(misu, u"edtKumk3"_s);
    auto *edtKumk4 = totalBox(misu, u"edtKumk4"_s);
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
    return holder;
}

Result<void> showReceivables(Connection &conn, const QString &mid, const QString &ccode,
                             const QString &yyyymm, const std::array<QLineEdit *, 4> &boxes)
{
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

} // namespace korvo
