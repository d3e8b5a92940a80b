// The price dialog: which price, the update of the slip's lines and the totals.
#include "sales/viwupr.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/slipkind.h"
#include "app/host/formhost.h"
#include "app/kit/entryform.h"
#include "platform/data/connection.h"
#include "platform/data/workunit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The position is the price code stored for a customer: 0 is mesupr, 1 mepupr and 2 to 7 are
// meupr1 to meupr6. takeHandOver and priceColumn both count on this order; code 4 means meupr3 and
// the button rb[2].
const char16_t *const kUprMemberColumns[] = {u"mesupr", u"mepupr", u"meupr1", u"meupr2",
                                             u"meupr3", u"meupr4", u"meupr5", u"meupr6"};
// Caption i belongs to the column cuupr(i + 1): the third one, "발주단가", stands for cuupr3.
const char16_t *const kCustomerCaptions[] = {u"견적단가", u"계약단가", u"발주단가", u"입고단가",
                                             u"협정단가", u"임시단가", u"납품단가"};

// The slip's key conditions on its lines ("d.") and on its header ("h."), the key values being
// the parameters $1.. in the order of the kind's key (no warehouse for estimates).
std::pair<QString, QString> slipWhere(const SlipKind &k)
{
    // The four positions are member, warehouse, date and number. An empty line key is skipped
    // without using up a parameter, so an estimate gets $1 member, $2 date and $3 number, and
    // other kinds run to $4. btnuprClick builds the values by the same test; the two must change
    // together.
    QStringList lineWhere, headWhere;
    int n = 0;
    for (int i = 0; i < 4; ++i)
        if (!k.lineKey.value(i).isEmpty()) {
            const QString p = u"$"_s + QString::number(++n);
            lineWhere << u"d."_s + k.lineKey[i] + u" = "_s + p;
            headWhere << u"h."_s + k.headerKey[i] + u" = "_s + p;
        }
    return {lineWhere.join(u" and "_s), headWhere.join(u" and "_s)};
}

// Stores the slip's header totals from its lines (new amounts: a carried tax ends) by the one
// rule (headerTotals), in the caller's unit: the server refuses lines stored apart from their
// header's totals. Kinds without tax keep only the supply.
Result<void> storeHeaderTotals(Connection &conn, const SlipKind &k, const QVariantList &slipKey)
{
    const auto [lineWhere, headWhere] = slipWhere(k);
    // The sum travels as text into Decimal, so no binary floating point touches the amount. A slip
    // without lines gives 0 through the coalesce, and an aggregate without grouping returns one
    // row, so text(0, 0) can be read.
    auto supply = conn.query(u"select coalesce(sum(d."_s + k.amount + u"), 0)::text from "_s
                                 + k.lineTable + u" d where "_s + lineWhere,
                             slipKey);
    if (!supply)
        return supply.error();
    const HeaderTotals t = headerTotals(Decimal::fromText(supply->text(0, 0)));
    const QString m = k.letter + u"m"_s;
    const bool taxed = k.code != 17 && k.code != 18;
    QVariantList values = slipKey;
    // The totals follow the key values: with a key of three parts supply, tax and total are $4, $5
    // and $6, with four parts $5, $6 and $7. The order of the appends to `values` must match these
    // numbers.
    const QString n = QString::number(slipKey.size() + 1);
    values << t.supply.toText();
    QString set = m + u"kumk = $"_s + n + u"::numeric"_s;
    if (taxed) {
        values << t.tax.toText() << t.total.toText();
        set += u", "_s + m + u"vat = $"_s + QString::number(slipKey.size() + 2) + u"::numeric, "_s
               + m + u"tkumk = $"_s + QString::number(slipKey.size() + 3) + u"::numeric"_s;
    }
    auto stored =
        conn.exec(u"update "_s + k.headerTable + u" h set "_s + set + u" where "_s + headWhere,
                  values);
    if (!stored)
        return stored.error();
    return {};
}

}   // namespace

TfrmViwUpr::TfrmViwUpr(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmViwUpr"_s, u"단가전송"_s), parent)
{
    buildUi();
    // One button is checked from the start, and the common button group keeps it so; priceColumn
    // thus finds a choice.
    rbs->setChecked(true);
    connect(btnupr, &QPushButton::clicked, this, [this] { btnuprClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmViwUpr::takeHandOver(const PricedSlip &slip)
{
    m_slip = slip;
    // The customer's applied price is shown in blue.
    bool ok = false;
    // The kind comes as text. Blank or not a number leaves no button coloured, and so does a value
    // outside 0 to 7. Code 5 colours rb[3]. Only the colour changes; the checked button stays the
    // same.
    const int n = slip.uprKind.trimmed().toInt(&ok);
    QRadioButton *applied = !ok                  ? nullptr
                            : n == 0             ? rbs
                            : n == 1             ? rbp
                            : (n >= 2 && n <= 7) ? rb[n - 2]
                                                 : nullptr;
    if (applied)
        applied->setStyleSheet(u"color: blue;"_s);
}

void TfrmViwUpr::buildUi()
{
    // Eight names in the order of kUprMemberColumns: the first two go to rbs and rbp, the other
    // six to rb[0] to rb[5].
    const auto &names = m_ctx.signIn.gsUprNames;
    auto *member = new QGroupBox(u"자재단가"_s, this);
    auto *gm = new QGridLayout(member);
    rbs = makeNamed<QRadioButton>(member, u"rbs"_s, names[0]);
    rbp = makeNamed<QRadioButton>(member, u"rbp"_s, names[1]);
    gm->addWidget(rbs, 0, 0);
    gm->addWidget(rbp, 0, 1);
    for (int i = 0; i < 6; ++i) {
        rb[i] = makeNamed<QRadioButton>(member, u"rb"_s + QString::number(i + 1), names[i + 2]);
        // Two buttons to a row below rbs and rbp: i = 3 lands in row 2, column 1. The six fill
        // rows 1 to 3, which is why rbCust follows in row 4.
        gm->addWidget(rb[i], 1 + i / 2, i % 2);
    }
    rbCust = makeNamed<QRadioButton>(member, u"rbCust"_s, u"거래처코드적용단가"_s);
    gm->addWidget(rbCust, 4, 0, 1, 2);
    auto *customer = new QGroupBox(u"거래처단가"_s, this);
    auto *gc = new QGridLayout(customer);
    for (int i = 0; i < 7; ++i) {
        rbc[i] = makeNamed<QRadioButton>(customer, u"rb1"_s + QString::number(i + 1),
                                         QString::fromUtf16(kCustomerCaptions[i]));
        gc->addWidget(rbc[i], i / 2, i % 2);
    }
    btnupr = makeNamed<QPushButton>(this, u"btnupr"_s, u"단가전송"_s);
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    // Keeps Enter from pressing one of the buttons by default, as the one starts the rewriting of
    // prices and the other closes the dialog.
    for (QPushButton *b : {btnupr, btnClose})
        b->setAutoDefault(false);
    // One choice among all fifteen prices.
    auto *choice = new QButtonGroup(this);
    // Radio buttons exclude each other only within one parent, so the two boxes would otherwise
    // hold a choice each. This must run after all the buttons exist; it gathers sixteen, the
    // fifteen prices and rbCust, which only points to one of the member's.
    for (QRadioButton *r : findChildren<QRadioButton *>())
        choice->addButton(r);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnupr);
    buttons->addWidget(btnClose);
    auto *main = new QVBoxLayout(this);
    auto *groups = new QHBoxLayout;
    groups->addWidget(member);
    groups->addWidget(customer);
    main->addLayout(groups);
    main->addLayout(buttons);
}

// Answers a column name from fixed names, which lets btnuprClick place it in the SQL text.
// *customer tells the table: true means custupr, false meitem. It is set only for the seven
// customer buttons; rbCust leaves it false, as the customer's code picks one of the member's
// columns.
QString TfrmViwUpr::priceColumn(bool *customer)
{
    *customer = false;
    if (rbs->isChecked())
        return u"mesupr"_s;
    if (rbp->isChecked())
        return u"mepupr"_s;
    if (rbCust->isChecked()) {
        // Reads the code from the customer's record at the moment of use, not from the uprKind
        // handed over for the colouring.
        auto r = m_host.SQLConnection().query(
            u"select coalesce(uprchk, '') from customer where member_mid = $1 and ccode = $2"_s,
            {m_ctx.signIn.gsMemberId, m_slip.ccode});
        if (!r) {
            showError(r.error().message);
            return {};
        }
        bool ok = false;
        // Without a customer row `ok` stays false, and a blank code fails the conversion, so
        // neither is taken for price 0.
        const int n = r->rowCount() > 0 ? r->text(0, 0).trimmed().toInt(&ok) : -1;
        if (!ok || n < 0 || n > 7) {
            showMessage(
                u" 거래처정보에 적용단가가 지정되어 있지 않습니다. \r\r 지정후 다시 작업하시기 바랍니다. "_s);
            return {};
        }
        return QString::fromUtf16(kUprMemberColumns[n]);
    }
    for (int i = 0; i < 6; ++i)
        if (rb[i]->isChecked())
            return QString::fromUtf16(kUprMemberColumns[i + 2]);
    for (int i = 0; i < 7; ++i)
        if (rbc[i]->isChecked()) {
            *customer = true;
            return u"cuupr"_s + QString::number(i + 1);
        }
    return {};
}

bool TfrmViwUpr::btnuprClick()
{
    const SlipKind *k = slipKind(m_slip.slipKind);
    // A kind without a price column has nothing to rewrite, so the dialog closes without a
    // question.
    if (!k || k->price.isEmpty()) {
        reject();
        return false;
    }
    bool customer = false;
    const QString column = priceColumn(&customer);
    // priceColumn has already told the user why; the dialog stays open for another choice.
    if (column.isEmpty())
        return false;
    // The slip: member, warehouse (not for estimates), date and number of its lines.
    QStringList where;
    QVariantList values;
    const QStringList keyValues{m_ctx.signIn.gsMemberId, m_slip.scode, m_slip.date, m_slip.no};
    for (int i = 0; i < 4; ++i)
        if (!k->lineKey.value(i).isEmpty()) {
            // The parameter number is the size after the append, so it counts the parts used and
            // not the position i.
            values << keyValues[i];
            where << u"d."_s + k->lineKey[i] + u" = $"_s + QString::number(values.size());
        }
    // Copied before the customer branch adds its two values, because storeHeaderTotals numbers its
    // own parameters from the end of the key.
    const QVariantList slipKey = values;
    // Price and amount are set in one statement from the same source: quantity 3 at 1200 gives
    // 3600. A null price or quantity counts as 0. A line whose material has no row in the price
    // table is not matched, so it keeps its old price and amount and still counts in the totals.
    const QString set = u"update "_s + k->lineTable + u" d set ("_s + k->price + u", "_s + k->amount
                        + u") = (coalesce(p."_s + column + u", 0), coalesce(d."_s + k->quantity
                        + u", 0) * coalesce(p."_s + column + u", 0))"_s;
    QString sql;
    if (customer) {
        // The customer's price of the slip's warehouse; an estimate has none in its lines and
        // takes the head office's, which the opener hands over.
        values << m_slip.scode << m_slip.ccode;
        // Warehouse and customer are the last two values: $5 and $6 after a key of four parts, $4
        // and $5 for an estimate. The line conditions keep the lower numbers they were built with.
        sql = set + u" from custupr p where p.customer_member_mid = d."_s + k->lineKey[0]
              + u" and p.stitem_stcode = d.stitem_stcode and p.cuscode = $"_s
              + QString::number(values.size() - 1) + u" and p.customer_ccode = $"_s
              + QString::number(values.size()) + u" and "_s + where.join(u" and "_s);
    } else {
        sql = set + u" from meitem p where p.member_mid = d."_s + k->lineKey[0]
              + u" and p.stitem_stcode = d.stitem_stcode and "_s + where.join(u" and "_s);
    }
    // Asked only after the price column is settled, so a missing price code is reported first. A
    // no closes the dialog.
    if (fMsgBox(u"단가를 전송하시겠습니까?"_s, u"확인"_s, MB_YESNO) != IDYES) {
        reject();
        return false;
    }
    Connection &conn = m_host.SQLConnection();
    // Opened before the first update, so that lines and header are committed together; each error
    // below returns before the commit.
    WorkUnit unit(conn);
    auto r = conn.exec(sql, values);
    if (!r) {
        showError(r.error().message);
        return false;
    }
    // The header's totals from the new amounts, in the same unit.
    if (auto totals = storeHeaderTotals(conn, *k, slipKey); !totals) {
        showError(totals.error().message);
        return false;
    }
    // The commit can fail too. Only after it succeeds is the dialog accepted, since accepting
    // makes the opener read its lines again.
    if (auto done = unit.commit(); !done) {
        showError(done.error().message);
        return false;
    }
    // Accepted: the opener reads its lines again, with their new prices and totals.
    accept();
    return true;
}

}   // namespace korvo
