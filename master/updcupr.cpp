/*
 * Scales one of the member's eight prices for the marked materials and writes the result into one
 * price column of a customer. The dialog gets its customer and materials through takeHandOver(),
 * which must come before a run; the handed-over prices only preset the radio buttons, and
 * btnRunClick() uses what is checked at that moment. writeCustomerPrices() does not depend on the
 * dialog and checks its own arguments. A run sets m_ran, from which done() derives the dialog's
 * result.
 */
#include "master/updcupr.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "master/roundingchoice.h"
#include "platform/data/connection.h"
#include "platform/data/queryresult.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The customer prices that may be written, the same four that targetColumn() can answer. A new
// target must be added in both places.
const QStringList kTargets{u"cuupr1"_s, u"cuupr3"_s, u"cuupr4"_s, u"cuupr7"_s};

}   // namespace

Result<int> writeCustomerPrices(Connection &conn, const QString &mid, const CustPriceChange &change,
                                int sourcePrice, const QString &targetColumn, const Decimal &rate,
                                PriceRounding mode)
{
    // The column name is put into the SQL text, since a column cannot be a bound value, so only
    // names from kTargets get through. The source price is used as an array index minus one and
    // must be 1 to 8.
    if (!kTargets.contains(targetColumn) || sourcePrice < 1 || sourcePrice > 8)
        return DbError::client(u"no such price"_s);
    // All materials travel as one JSON value, so the number of them does not change the statement.
    // An empty list gives an empty array, which writes no rows and answers 0.
    QJsonArray rows;
    for (const MarkedMaterial &m : change.materials) {
        // A material without that price counts it as 0.
        const Decimal source =
            m.prices[sourcePrice - 1].isNull() ? Decimal(0) : m.prices[sourcePrice - 1];
        // The price is sent as text and read as numeric by the server, so it does not pass through
        // a floating-point number on the way.
        rows.append(QJsonObject{{u"code"_s, m.code},
                                {u"price"_s, scalePrice(source, rate, mode).toText()}});
    }
    // Builds the values for a new row in the order cuupr1 to cuupr7. Target cuupr3 gives "0, 0,
    // r.price, 0, 0, 0, 0".
    QStringList prices;
    for (int i = 1; i <= 7; ++i) {
        const QString column = u"cuupr"_s + QString::number(i);
        prices.append(column == targetColumn ? u"r.price"_s : u"0"_s);
    }
    // The zeros reach new rows only: on conflict just the target column is set, and the other
    // prices of an existing row stay. $2 is the warehouse and $3 the customer. A code may appear
    // only once in the materials, because PostgreSQL refuses to update the same row twice in one
    // such insert, and then nothing is written.
    const QString sql =
        u"insert into custupr (customer_member_mid, cuscode, stitem_stcode, customer_ccode, "
        "cuupr1, cuupr2, cuupr3, cuupr4, cuupr5, cuupr6, cuupr7) "
        "select $1, $2, r.code, $3, %1 "
        "from jsonb_to_recordset($4::jsonb) as r(code text, price numeric) "
        "on conflict (customer_member_mid, customer_ccode, cuscode, stitem_stcode) "
        "do update set %2 = excluded.%2"_s.arg(prices.join(u", "_s), targetColumn);
    auto written =
        conn.exec(sql, {mid, change.scode, change.ccode,
                        QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))});
    if (!written.ok())
        return written.error();
    return int(written.value());
}

TfrmUpdCupr::TfrmUpdCupr(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmUpdCupr"_s, u"거래처자재 단가변경"_s), parent)
{
    buildUi();
    connect(btnRun, &QPushButton::clicked, this, &TfrmUpdCupr::btnRunClick);
    // accept() also goes through done(), so closing with this button before a run still ends in
    // Rejected.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmUpdCupr::takeHandOver(const CustPriceChange &change)
{
    m_change = change;
    // A price number outside the range is moved to the nearest end: 0 checks the first button, 12
    // the eighth.
    rbtnSource.at(std::clamp(m_change.sourcePrice, 1, 8) - 1)->setChecked(true);
    // Any column other than cuupr3 and cuupr4 presets cuupr7. The fourth target, cuupr1, is
    // reached only by the user's own choice.
    if (m_change.targetColumn == u"cuupr3"_s)
        rbtnT3->setChecked(true);
    else if (m_change.targetColumn == u"cuupr4"_s)
        rbtnT4->setChecked(true);
    else
        rbtnT7->setChecked(true);
    lblCust->setText(u"거래처 : ["_s + m_change.ccode + u"] "_s + m_change.cname);
}

// accept() and reject() both arrive here, and the code they pass is ignored in favour of m_ran.
void TfrmUpdCupr::done(int)
{
    QDialog::done(m_ran ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmUpdCupr::buildUi()
{
    auto *source = new QGroupBox(u"  작업단가"_s, this);
    auto *sourceGrid = new QGridLayout(source);
    auto *sourceGroup = new QButtonGroup(this);
    for (int k = 0; k < 8; ++k) {
        // at(k) needs eight names in gsUprNames. Button k stands for price k + 1 and sits four to
        // a row, so k = 5 is in row 1, column 1.
        rbtnSource[k] = makeNamed<QRadioButton>(source, u"rbtnSource"_s + QString::number(k + 1),
                                                m_ctx.signIn.gsUprNames.at(k));
        sourceGroup->addButton(rbtnSource[k]);
        sourceGrid->addWidget(rbtnSource[k], k / 4, k % 4);
    }
    auto *target = new QGroupBox(u"  대상단가"_s, this);
    auto *targetRow = new QHBoxLayout(target);
    rbtnT7 = makeNamed<QRadioButton>(target, u"rbtnT7"_s, u"납품단가"_s);
    rbtnT3 = makeNamed<QRadioButton>(target, u"rbtnT3"_s, u"발주단가"_s);
    rbtnT4 = makeNamed<QRadioButton>(target, u"rbtnT4"_s, u"입고단가"_s);
    rbtnT1 = makeNamed<QRadioButton>(target, u"rbtnT1"_s, u"견적단가"_s);
    // These four need no button group: radio buttons with the same parent exclude each other by
    // default.
    for (QRadioButton *b : {rbtnT7, rbtnT3, rbtnT4, rbtnT1})
        targetRow->addWidget(b);
    edtRate = makeNamed<QLineEdit>(this, u"edtRate"_s, u"100.00"_s);
    edtRate->setAlignment(Qt::AlignRight);
    auto *roundBox = new RoundingChoice(this);
    rbtnCut = roundBox->rbtnCut;
    rbtnRound = roundBox->rbtnRound;
    rbtnRaise = roundBox->rbtnRaise;
    m_rounding = roundBox;
    lblCust = makeNamed<QLabel>(this, u"lblCust"_s);
    btnRun = makeNamed<QPushButton>(this, u"btnRun"_s, u"변경작업"_s);
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    btnRun->setAutoDefault(false);
    btnClose->setAutoDefault(false);

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(u"  적용요율"_s, this), 0, 0);
    form->addWidget(edtRate, 0, 1);
    form->addWidget(new QLabel(u"%"_s, this), 0, 2);
    form->addWidget(new QLabel(u"소수점처리"_s, this), 1, 0);
    form->addWidget(roundBox, 1, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnRun);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"회원단가를 거래처단가로 변경/복사합니다."_s, this));
    auto *cust = new QHBoxLayout;
    cust->addWidget(new QLabel(u"☞"_s, this));
    cust->addWidget(lblCust, 1);
    layout->addLayout(cust);
    layout->addWidget(source);
    layout->addWidget(target);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

int TfrmUpdCupr::sourcePrice() const
{
    for (int k = 0; k < 8; ++k) {
        if (rbtnSource[k]->isChecked())
            return k + 1;
    }
    // Answers 1 if no button is checked, so the result stays within the range
    // writeCustomerPrices() accepts.
    return 1;
}

QString TfrmUpdCupr::targetColumn() const
{
    if (rbtnT3->isChecked())
        return u"cuupr3"_s;
    if (rbtnT4->isChecked())
        return u"cuupr4"_s;
    if (rbtnT1->isChecked())
        return u"cuupr1"_s;
    return u"cuupr7"_s;
}

void TfrmUpdCupr::btnRunClick()
{
    bool ok = false;
    const Decimal rate = fStrToAmount(edtRate->text(), &ok);
    // Text that can't be read as an amount is refused together with an empty or zero rate, before
    // the question is asked.
    if (!ok || rate.isNull() || rate.isZero()) {
        fMsgBox(u"변경할 요율을 적용하십시오!"_s, u"변경작업"_s, MB_OK);
        edtRate->setFocus();
        return;
    }
    if (fMsgBox(u"해당 거래처로 선택된 회원자재에 대해 단가 변경/복사작업을 하시겠습니까?"_s,
                u"변경작업"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    ProgressBar *bar = m_host.prsbWork();
    bar->setMaximum(int(m_change.materials.size()));
    bar->setPosition(0);
    // The write is a single statement, so the bar has no steps in between: it goes from 0 to full
    // and back.
    auto written = writeCustomerPrices(m_host.SQLConnection(), m_ctx.signIn.gsMemberId, m_change,
                                       sourcePrice(), targetColumn(), rate, m_rounding->mode());
    bar->setPosition(written.ok() ? bar->maximum() : 0);
    // Set whatever the write answered, so a failed run also makes the caller read the cross table
    // again.
    m_ran = true;
    bar->setPosition(0);
    // The message can say that no price changed because the one statement writes all rows or none.
    if (!written.ok())
        showError(u"단가를 변경하지 못했습니다. 변경된 단가가 없습니다.\r"_s
                  + written.error().message);
}

}   // namespace korvo
