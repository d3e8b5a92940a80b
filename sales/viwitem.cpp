/*
 * Runs a dialog in which quantities typed against a list of materials are gathered into a pick
 * list and handed to a transfer. Two lists can sit behind the one grid, and the checked radio
 * button decides through list() and priceField() which list and price field every step works on.
 * Posting a quantity raises afterPost, and listAfterPost() copies the row into cdstStItemT, so
 * picks outlive a reload of either list. setTransferArgs() must run first, because it stores the
 * arguments that the loading, the mode set-up and the transfer read. btnTranClick() passes the
 * picks on and then closes the datasets.
 */
#include "sales/viwitem.h"

#include "app/core/appcontext.h"
#include "app/kit/entrywidgets.h"
#include "app/lookups/hlponedialog.h"
#include "app/lookups/lookups.h"
#include "app/lookups/lookuptargets.h"
#include "app/print/printchoice.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Shared by the three member queries, so they all return the same fields. The null icalqty column
// gives each row an empty quantity to type into, and the price columns must include every name in
// kMemberPrices.
const QString kMemberColumns =
    u"member_mid, stitem_stcode, stname, stsize, stunit, mesupr, mepupr, "
    "merstore, meicode, baseitem, megcode, meupr1, meupr2, meupr3, "
    "meupr4, meupr5, meupr6, null::numeric icalqty"_s;
// Besides sorting, this index puts stname first, which is what the single-value findNearest()
// calls in the search methods match against.
const QString kByName = u"stname;stsize;stunit"_s;
// The position in this list is the index in cb2, so the order must agree with gsUprNames and with
// the hand-over's priceColumn. The bound of 8 in fillPriceChoice() is the length of this list.
const QStringList kMemberPrices{u"mesupr"_s, u"mepupr"_s, u"meupr1"_s, u"meupr2"_s,
                                u"meupr3"_s, u"meupr4"_s, u"meupr5"_s, u"meupr6"_s};
// The entry at position n belongs to field upr(n+1): the first one shows upr1 and the seventh
// upr7.
const QStringList kCustomerPriceNames{u"견적단가"_s, u"계약단가"_s, u"발주단가"_s, u"입고단가"_s,
                                      u"협정가"_s,   u"임시단가"_s, u"납품단가"_s};
const QColor kQtyColor(255, 255, 204);

// Line-number fields of the kinds whose customer prices may be limited to the slip's warehouse.
bool warehouseKind(const QString &snoField)
{
    // The names here must be lower case, because the argument is lowered before the comparison.
    static const QStringList kinds{u"fdsno"_s, u"odsno"_s, u"wdsno"_s, u"sdsno"_s};
    return kinds.contains(snoField.toLower());
}

}   // namespace

TfrmViwItem::TfrmViwItem(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmViwItem"_s, u"자재 검색"_s), parent)
{
    // Nothing is read here; the datasets stay closed until setTransferArgs() loads them.
    adoptDataSets({{&cdstMeItem, u"cdstMeItem"_s},
                   {&cdstCuItem, u"cdstCuItem"_s},
                   {&cdstStItemT, u"cdstStItemT"_s},
                   {&cdstCust, u"cdstCust"_s}});
    // The amount of a list row follows its quantity and the chosen price.
    for (ClientDataSet *ds : {&cdstMeItem, &cdstCuItem}) {
        ds->addCalculatedField(u"calkumk"_s, FieldType::Decimal);
        ds->onCalcFields = [this](ClientDataSet &d) {
            // The field is looked up at each calculation because the choice in cb2 can change.
            // priceField() reads widgets, so no list may be opened before buildUi() has made them.
            // One callback serves both lists while the name follows the current mode: cdstMeItem
            // has no upr1, hence the isValid() test below.
            const Field price = d.findField(priceField());
            const Decimal qty = d.fieldByName(u"icalqty"_s).asDecimal();
            // A quantity of 3 at a price of 1200 gives 3600. A missing price field, a null
            // quantity or a null price gives an empty Decimal instead of a product.
            const Decimal amount = price.isValid() && !qty.isNull() && !price.asDecimal().isNull()
                                       ? qty * price.asDecimal()
                                       : Decimal();
            d.fieldByName(u"calkumk"_s).setValue(QVariant::fromValue(amount));
        };
    }
    buildUi();
    connectEvents();
}

void TfrmViwItem::buildUi()
{
    rbtnMeitem = makeNamed<QRadioButton>(this, u"rbtnMeitem"_s, u"회원자재"_s);
    rbtnCustitem = makeNamed<QRadioButton>(this, u"rbtnCustitem"_s, u"거래처자재단가"_s);
    // Checked before connectEvents() runs, so this does not start rbtnMeitemClick() while there
    // are no arguments yet.
    rbtnMeitem->setChecked(true);
    cb2 = makeNamed<QComboBox>(this, u"cb2"_s);

    pnlCust = makeNamed<QWidget>(this, u"pnlCust"_s);
    edtCustCode = makeNamed<QLineEdit>(pnlCust, u"edtCustCode"_s);
    edtCustCode->setMaxLength(4);
    btnCustHelp = helpButton(pnlCust, u"btnCustHelp"_s);
    edtCustName = makeNamed<QLineEdit>(pnlCust, u"edtCustName"_s);
    edtCustName->setReadOnly(true);
    edtCustName->setFocusPolicy(Qt::NoFocus);
    chkScode = makeNamed<QCheckBox>(pnlCust, u"chkScode"_s, u"해당현장 자재만"_s);
    // Only edtCustCodeExit() enables the box, once the code typed is the slip's own customer.
    chkScode->setEnabled(false);
    auto *cust = new QHBoxLayout(pnlCust);
    cust->setContentsMargins(0, 0, 0, 0);
    cust->addWidget(makeNamed<QLabel>(pnlCust, u"lblCust"_s, u"거래처"_s));
    cust->addWidget(edtCustCode);
    cust->addWidget(btnCustHelp);
    cust->addWidget(edtCustName, 1);
    cust->addWidget(chkScode);

    pnlSearch = makeNamed<QWidget>(this, u"pnlSearch"_s);
    edtSearch = makeNamed<QLineEdit>(pnlSearch, u"edtSearch"_s);
    edtSearch->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNone);
    edtSearch->setAttribute(Qt::WA_InputMethodEnabled, true);
    btnSearch = makeNamed<QPushButton>(pnlSearch, u"btnSearch"_s, u"전체조회"_s);
    // In a dialog an auto-default button is pressed by Enter; here Enter has other uses in the
    // search box and the grid.
    btnSearch->setAutoDefault(false);
    chkKey = makeNamed<QCheckBox>(pnlSearch, u"chkKey"_s, u"키워드검색"_s);
    auto *search = new QHBoxLayout(pnlSearch);
    search->setContentsMargins(0, 0, 0, 0);
    search->addWidget(makeNamed<QLabel>(pnlSearch, u"lblSearch"_s, u"검    색"_s));
    search->addWidget(edtSearch, 1);
    search->addWidget(chkKey);
    search->addWidget(btnSearch);

    dgrdStitem = makeNamed<DataGrid>(this, u"dgrdStitem"_s);
    // Units, codes and prices show whole ("ROLL" in the narrow unit column).
    dgrdStitem->setWidenToValues(true);
    btnTran = makeNamed<QPushButton>(this, u"btnTran"_s, u"자재전송"_s);
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    for (QPushButton *b : {btnTran, btnClose})
        b->setAutoDefault(false);
    stsbItem = makeNamed<QStatusBar>(this, u"stsbItem"_s);
    stsbItem->setSizeGripEnabled(false);

    auto *top = new QHBoxLayout;
    top->addWidget(rbtnMeitem);
    top->addWidget(rbtnCustitem);
    top->addSpacing(12);
    top->addWidget(makeNamed<QLabel>(this, u"lblUpr"_s, u"단가선택"_s));
    top->addWidget(cb2);
    top->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTran);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pnlCust);
    layout->addWidget(pnlSearch);
    layout->addWidget(dgrdStitem, 1);
    layout->addLayout(buttons);
    layout->addWidget(stsbItem);
    resize(640, 520);

    setTabOrder(edtCustCode, edtSearch);
    setTabOrder(edtSearch, dgrdStitem);
    setTabOrder(dgrdStitem, btnTran);
    setTabOrder(btnTran, btnClose);
    installEnterAsTab(this);
}

void TfrmViwItem::connectEvents()
{
    // A mode chosen, the keys typed next are quantities of the list's current row.
    for (QRadioButton *mode : {rbtnMeitem, rbtnCustitem})
        connect(mode, &QRadioButton::toggled, this, [this](bool on) {
            // A change of mode toggles both buttons, one off and one on. Acting on the one
            // switched on sets the mode up once.
            if (!on)
                return;
            rbtnMeitemClick();
            dgrdStitem->setFocus();
        });
    // activated comes only from the user's choice, so the clear() and setCurrentIndex() in
    // fillPriceChoice() do not rebuild the columns.
    connect(cb2, &QComboBox::activated, this, [this] { buildColumns(); });
    // clicked is not raised by setChecked(), so edtCustCodeExit() can untick the box without
    // starting a load from here.
    connect(chkScode, &QCheckBox::clicked, this, [this] {
        if (customerMode())
            if (auto r = loadCustomerPrices(chkScode->isChecked()); !r)
                showError(r.error().message);
    });
    // textChanged also follows setText(), so a code filled in by the program gets its customer
    // name the same way as a typed one.
    connect(edtCustCode, &QLineEdit::textChanged, this, &TfrmViwItem::edtCustCodeChange);
    connect(edtCustCode, &QLineEdit::editingFinished, this, &TfrmViwItem::edtCustCodeExit);
    connect(btnCustHelp, &QPushButton::clicked, this, &TfrmViwItem::custLookup);
    connect(edtSearch, &QLineEdit::textChanged, this, &TfrmViwItem::edtSearchChange);
    connect(btnSearch, &QPushButton::clicked, this, &TfrmViwItem::btnSearchClick);
    connect(btnTran, &QPushButton::clicked, this, &TfrmViwItem::btnTranClick);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        pDbClose();
        reject();
    });
    for (ClientDataSet *ds : {&cdstMeItem, &cdstCuItem}) {
        // listAfterPost() and showPosition() take no dataset and ask list() instead, so a post is
        // expected to come from the list of the current mode.
        connect(ds, &ClientDataSet::afterPost, this, &TfrmViwItem::listAfterPost);
        connect(ds, &ClientDataSet::afterScroll, this, &TfrmViwItem::showPosition);
        connect(ds, &ClientDataSet::rowsReset, this, &TfrmViwItem::showPosition);
        // The rows stand for materials the query returned; the user may change their quantity but
        // not add or remove rows.
        ds->beforeInsert = [](ClientDataSet &) { return false; };
        ds->beforeDelete = [](ClientDataSet &) { return false; };
        // The quantity goes into the pick list and on into a slip's lines: never below zero
        // (zero drops the pick), never more than a slip's quantity takes.
        FieldLimit qty = FieldLimit::typedFigure();
        qty.nonNegative = true;
        ds->setFieldLimit(u"icalqty"_s, qty);
    }
    // eventFilter() sees the keys of these four widgets only; a shortcut meant to work from
    // another widget needs the filter installed there too.
    edtSearch->installEventFilter(this);
    chkKey->installEventFilter(this);
    dgrdStitem->installEventFilter(this);
    edtCustCode->installEventFilter(this);
}

bool TfrmViwItem::customerMode() const
{
    return rbtnCustitem->isChecked();
}

ClientDataSet &TfrmViwItem::list()
{
    return customerMode() ? cdstCuItem : cdstMeItem;
}

QString TfrmViwItem::priceField() const
{
    // An empty combo box has index -1, which counts as the first price.
    const int choice = std::max(0, cb2->currentIndex());
    // Index 2 gives upr3. The cap at 6 keeps the name within upr1 to upr7.
    if (customerMode())
        return u"upr"_s + QString::number(std::min(choice, 6) + 1);
    return kMemberPrices.value(choice, kMemberPrices.first());
}

// The pick list starts empty and is never written to the server. A picker opened while the
// server could not be reached has none yet: each later read of a list opens it first, so a
// quantity typed after the server's return has a list to go to.
Result<void> TfrmViwItem::openPickList()
{
    // An open pick list is left alone, which is what keeps earlier picks when a list is searched
    // or loaded again.
    if (cdstStItemT.isActive())
        return {};
    // The condition "where false" returns no rows, but the casts still give the dataset its field
    // types and sizes.
    auto pick = openWithValues(
        cdstStItemT, m_ctx.sckiTotal, u"dstpFind1"_s,
        u"select null::varchar(10) tm_mid, null::varchar(10) tm_uid, null::numeric(5) tmseq, "
        "null::varchar(12) tmstcode, null::varchar(40) tmstname, null::varchar(30) tmstsize, "
        "null::varchar(10) tmstunit, '000'::varchar(3) tmicode, null::numeric(3) tmsno, "
        "null::numeric(22,7) tmqty, null::numeric(22) tmupr, null::numeric(22) tmkumk, "
        "null::varchar(11) tmgcode where false"_s,
        {});
    if (pick)
        cdstStItemT.setIndexFieldNames(u"tmseq;tmstcode;tmicode;tmsno"_s);
    return pick;
}

Result<void> TfrmViwItem::openMaterials(const QString &sql, const QVariantList &values)
{
    // The pick list comes first: if it cannot be opened, the material list is not read, since a
    // quantity posted there would have nowhere to go.
    if (auto pick = openPickList(); !pick)
        return pick;
    auto r = openWithValues(cdstMeItem, m_ctx.sckiTotal, u"dstpFind10"_s, sql, values);
    if (r)
        cdstMeItem.setIndexFieldNames(kByName);
    return r;
}

void TfrmViwItem::setTransferArgs(const ViwItemArgs &args)
{
    // Stored before anything else, because loadLists() and rbtnMeitemClick() below read m_args.
    m_args = args;
    if (!args.searchText.isEmpty())
        edtSearch->setText(args.searchText);
    // A failed load does not stop the set-up, so the grid still gets its columns and the user can
    // search again.
    if (auto r = loadLists(); !r)
        showError(r.error().message);
    rbtnMeitemClick();
    // The keys typed once the picker shows are quantities for the list's current row.
    dgrdStitem->setFocus();
}

Result<void> TfrmViwItem::loadLists()
{
    // The text may stand anywhere in the name, and it travels as a parameter rather than inside
    // the SQL.
    if (!m_args.nameSearch.isEmpty())
        return openMaterials(u"select "_s + kMemberColumns
                                 + u" from meitem where member_mid = :p_mid "
                                   "and stname like '%' || :p_text || '%' "
                                   "order by stname, stsize, stunit"_s,
                             {m_ctx.signIn.gsMemberId, m_args.nameSearch});
    // The comparison with a blank is not true for a null name, so materials without a name are
    // left out here; the full query in btnSearchClick() has no such condition.
    return openMaterials(u"select "_s + kMemberColumns
                             + u" from meitem where member_mid = :p_mid and stname >= ' ' "
                               "order by stname, stsize, stunit"_s,
                         {m_ctx.signIn.gsMemberId});
}

void TfrmViwItem::fillPriceChoice()
{
    cb2->clear();
    if (customerMode()) {
        cb2->addItems(kCustomerPriceNames);
        cb2->setCurrentIndex(0);
        return;
    }
    for (const QString &name : m_ctx.signIn.gsUprNames)
        cb2->addItem(name);
    // Only 0 to 7 are valid; a priceColumn of -1 or 8 selects the first price.
    cb2->setCurrentIndex(m_args.priceColumn >= 0 && m_args.priceColumn < 8 ? m_args.priceColumn
                                                                           : 0);
}

void TfrmViwItem::rbtnMeitemClick()
{
    const bool cust = customerMode();
    pnlCust->setVisible(cust);
    chkKey->setVisible(!cust);
    fillPriceChoice();
    if (cust) {
        // The customers are read once and kept for later changes of mode, until pDbClose().
        if (!cdstCust.isActive()) {
            if (auto r = openWithValues(cdstCust, m_ctx.sckiTotal, u"dstpCust"_s,
                                        u"select ccode, cname, cno from customer "
                                        "where member_mid = :p_mid order by ccode, cname"_s,
                                        {m_ctx.signIn.gsMemberId});
                !r)
                showError(r.error().message);
            // edtCustCodeChange() finds a code with findKey() through this index.
            cdstCust.setIndexFieldNames(u"ccode"_s);
        }
        edtCustCode->clear();
        // Cleared separately, because clearing a code box that is already empty raises no
        // textChanged.
        edtCustName->clear();
        // The code must be in the box before the load, since loadCustomerPrices() takes it from
        // there. The customers are already open, so the name appears as well.
        if (!m_args.customer.isEmpty()) {
            edtCustCode->setText(m_args.customer);
            if (auto r = loadCustomerPrices(false); !r)
                showError(r.error().message);
        }
        btnSearch->hide();
    } else {
        // The button is captioned and shown at the first set-up only. Customer mode hides it, and
        // coming back to the member's materials leaves it hidden, so typing in the search box then
        // moves through the list directly.
        if (!m_modeSetUp && !m_args.nameSearch.isEmpty()) {
            btnSearch->setText(u"재조회"_s);
            btnSearch->show();
        } else if (!m_modeSetUp) {
            btnSearch->setText(u"전체조회"_s);
            btnSearch->show();
        }
    }
    m_modeSetUp = true;
    edtSearch->clear();
    // Needed even after loadCustomerPrices(), which builds no columns when there is no customer or
    // when it returns early.
    buildColumns();
}

void TfrmViwItem::buildColumns()
{
    const QString price = priceField();
    const QString priceCaption = cb2->currentText();
    QList<GridColumn> columns;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    if (customerMode()) {
        columns = {GridColumn(u"stname"_s, u"품        명"_s, 180),
                   GridColumn(u"stsize"_s, u"규        격"_s, 110),
                   GridColumn(u"stunit"_s, u"단위"_s, 30),
                   GridColumn(price, priceCaption, 65, right, u"#,###"_s),
                   quantityColumn(u"icalqty"_s, u"전송수량"_s, 60),
                   GridColumn(u"calkumk"_s, u"금    액"_s, 85, right, u"#,###"_s)};
    } else {
        columns = {GridColumn(u"stname"_s, u"품        명 "_s, 175),
                   GridColumn(u"stsize"_s, u"규     격"_s, 120),
                   GridColumn(u"stunit"_s, u"단위"_s, 30),
                   GridColumn(price, priceCaption, 60, right, u"#,###"_s),
                   GridColumn(u"meicode"_s, u"비목"_s, 30),
                   quantityColumn(u"icalqty"_s, u"전송수량"_s, 60),
                   GridColumn(u"calkumk"_s, u"금    액"_s, 65, right, u"#,###"_s)};
    }
    for (GridColumn &c : columns) {
        // The quantity is the one field the user may type into; its colour marks it.
        c.readOnly = c.field != u"icalqty"_s;
        if (!c.readOnly)
            c.color = kQtyColor;
    }
    // Each call points the grid at the list of the current mode, so a change of mode swaps the
    // data together with the columns.
    dgrdStitem->setDataSet(&list());
    dgrdStitem->setColumns(columns);
    const int qty = dgrdStitem->columnIndex(u"icalqty"_s);
    // Record numbers count from 1 and model rows from 0, so record 5 becomes row 4; an empty list
    // with record 0 would give -1 and is held at 0. The current cell lands in the quantity column,
    // so the next keys typed are a quantity.
    if (qty >= 0 && dgrdStitem->model())
        dgrdStitem->setCurrentIndex(
            dgrdStitem->model()->index(std::max(0, list().recNo() - 1), qty));
    showPosition();
}

Result<void> TfrmViwItem::loadCustomerPrices(bool warehouseOnly)
{
    const QString ccode = edtCustCode->text().trimmed();
    // The user has been told by the message box, so this returns success and the callers do not
    // show a second error.
    if (ccode.isEmpty()) {
        fMsgBox(u"검색할 거래처를 입력해주세요"_s, u"입력오류"_s, MB_OK);
        edtCustCode->setFocus();
        return {};
    }
    // Prices always come from the signed-in member's own rows.
    QString sql = u"select m.stname, m.stsize, m.stunit, m.meicode, cc.customer_member_mid, "
                  "cc.cuscode, cc.stitem_stcode, cc.customer_ccode, cc.cuupr1 upr1, "
                  "cc.cuupr2 upr2, cc.cuupr3 upr3, cc.cuupr4 upr4, cc.cuupr5 upr5, "
                  "cc.cuupr6 upr6, cc.cuupr7 upr7, null::numeric icalqty "
                  "from meitem m, (select * from custupr where customer_member_mid = :p_mid "_s;
    // The values follow the order in which the parameters appear in the text: member, then the
    // warehouse if limited, then customer and member again. That makes four values with the limit
    // and three without, so a new condition must add its value at the same place.
    QVariantList values{m_ctx.signIn.gsMemberId};
    // For other kinds of slip the request is ignored and all of the customer's prices are loaded.
    if (warehouseOnly && warehouseKind(m_args.snoField)) {
        sql += u"and cuscode = :p_scode "_s;
        values << m_args.warehouse;
    }
    sql += u"and customer_ccode = :p_ccode) cc where m.member_mid = :p_mid2 "
           "and cc.stitem_stcode = m.stitem_stcode order by m.stname, m.stsize, m.stunit"_s;
    values << ccode << m_ctx.signIn.gsMemberId;
    if (auto pick = openPickList(); !pick)
        return pick;
    auto r = openWithValues(cdstCuItem, m_ctx.sckiTotal, u"dstpFind1"_s, sql, values);
    // The code is remembered only after a successful read, so after a failure edtCustCodeExit()
    // tries the same code again.
    if (r) {
        cdstCuItem.setIndexFieldNames(kByName);
        m_lastCustomer = ccode;
    }
    // In the other mode the grid shows cdstMeItem and must not be rebuilt for this load.
    if (customerMode())
        buildColumns();
    return r;
}

void TfrmViwItem::edtCustCodeChange(const QString &text)
{
    // findKey() also moves cdstCust to the row whose name is read. An unknown code empties the
    // name, and edtCustCodeExit() takes the empty name as the sign to open the lookup.
    edtCustName->setText(cdstCust.isActive() && cdstCust.findKey({text.trimmed()})
                             ? cdstCust.fieldByName(u"cname"_s).asString()
                             : QString());
}

void TfrmViwItem::edtCustCodeExit()
{
    if (chkScode->isChecked())
        chkScode->setChecked(false);
    const QString code = edtCustCode->text().trimmed();
    // The limit to the slip's warehouse is offered only for the customer the slip itself is for.
    chkScode->setEnabled(!code.isEmpty() && code == m_args.customer);
    if (!customerMode() || code.isEmpty())
        return;
    if (!edtCustName->text().isEmpty()) {
        // Leaving the box with the code already loaded keeps the list. A new read would bring back
        // null quantities and blank those typed so far, although the picks would stay.
        if (code != m_lastCustomer || !cdstCuItem.isActive())
            if (auto r = loadCustomerPrices(false); !r)
                showError(r.error().message);
        return;
    }
    custLookup();
}

void TfrmViwItem::custLookup()
{
    HlpOneArgs args = lookupArgs(Lookup::Customer, m_ctx.signIn);
    // Fields, headers and widths correspond position by position, three of each.
    args.fields = u"ccode;cname;cno"_s;
    args.headers = u"거래처코드;거래처명;사업자번호"_s;
    args.widths = u"40;130;60"_s;
    offerCustomerWindow(args, &m_host);
    if (auto r =
            pickInto(m_ctx, m_host, args, {{u"ccode"_s, edtCustCode}, {u"cname"_s, edtCustName}});
        !r) {
        showError(r.error().message);
        return;
    }
    // Prices are read only when both boxes are filled, that is for a code that has a name.
    if (customerMode() && !edtCustCode->text().trimmed().isEmpty()
        && !edtCustName->text().isEmpty())
        if (auto r = loadCustomerPrices(false); !r)
            showError(r.error().message);
    dgrdStitem->setFocus();
}

Result<void> TfrmViwItem::searchByName(const QString &text)
{
    auto r = openMaterials(u"select "_s + kMemberColumns
                               + u" from meitem where member_mid = :p_mid "
                                 "and stname like '%' || :p_text || '%' "
                                 "order by stname, stsize, stunit"_s,
                           {m_ctx.signIn.gsMemberId, text});
    // Built after a failure as well, so the grid and the position shown match whatever state the
    // list is in.
    buildColumns();
    return r;
}

void TfrmViwItem::btnSearchClick()
{
    if (customerMode()) {
        if (edtCustCode->text().trimmed().isEmpty()) {
            fMsgBox(u"검색할 거래처를 입력해주세요"_s, u"입력오류"_s, MB_OK);
            return;
        }
        if (edtSearch->text().isEmpty()) {
            fMsgBox(u"검색할 자재를 입력해주세요"_s, u"입력오류"_s, MB_OK);
            return;
        }
        cdstCuItem.findNearest({edtSearch->text()});
    } else {
        // Reads every material of the member, replacing a list that was narrowed by name.
        auto r = openMaterials(u"select "_s + kMemberColumns
                                   + u" from meitem where member_mid = :p_mid "
                                     "order by stname, stsize, stunit"_s,
                               {m_ctx.signIn.gsMemberId});
        if (!r) {
            showError(r.error().message);
            return;
        }
        if (!edtSearch->text().isEmpty())
            cdstMeItem.findNearest({edtSearch->text()});
        // With the button hidden, edtSearchChange() begins to move through the list as the user
        // types, which makes sense now that the whole list is loaded.
        btnSearch->hide();
        buildColumns();
    }
    dgrdStitem->setFocus();
}

void TfrmViwItem::edtSearchChange(const QString &text)
{
    // While the button shows, the text is a name to be searched with Enter, so typing leaves the
    // current row alone.
    if (btnSearch->isVisible() && !customerMode())
        return;
    if (list().isActive() && !text.isEmpty())
        list().findNearest({text});
}

bool TfrmViwItem::setQuantity(const QString &qtyText)
{
    ClientDataSet &ds = list();
    if (!ds.isActive() || ds.isEmpty())
        return false;
    // A row already being edited is used as it is; edit() is needed only from the browse state.
    if (ds.state() == ClientDataSet::State::Browse && !ds.edit())
        return false;
    // A value the field refuses, such as a negative one under the limit set in connectEvents(),
    // ends the edit and restores the row.
    if (!ds.fieldByName(u"icalqty"_s).setValue(qtyText.trimmed())) {
        ds.cancel();
        return false;
    }
    // Posting raises afterPost, so the pick list is already updated by listAfterPost() when this
    // returns.
    return bool(ds.post());
}

// A posted quantity makes, changes or removes the material's row of the pick list.
void TfrmViwItem::listAfterPost()
{
    ClientDataSet &ds = list();
    const QString stcode = ds.fieldByName(u"stitem_stcode"_s).asString();
    const Decimal qty = ds.fieldByName(u"icalqty"_s).asDecimal();
    // The price is copied at the moment of posting. Choosing another price in cb2 later does not
    // touch existing picks; posting the quantity again does.
    const Decimal upr = ds.fieldByName(priceField()).asDecimal();
    // The material code identifies a pick, so a material appears once: a quantity typed in the
    // other mode replaces the earlier quantity and price.
    const bool found = cdstStItemT.locate(u"tmstcode"_s, {stcode});
    // An emptied quantity counts as zero. If the material was never picked there is nothing to
    // remove.
    if (qty.isNull() || qty.isZero()) {
        if (found)
            if (auto r = cdstStItemT.deleteRecord(); !r)
                showError(r.error().message);
        return;
    }
    if (found) {
        cdstStItemT.edit();
    } else {
        // The first pick gets 1; with two picks in the list the next gets 3. The number leads the
        // pick list's index, so picks sort by it.
        const int seq = cdstStItemT.recordCount() + 1;
        cdstStItemT.append();
        cdstStItemT.fieldByName(u"tmseq"_s).setValue(seq);
    }
    // A material without a price is still picked, at price 0 and amount 0 rather than null.
    const Decimal price = upr.isNull() ? Decimal(0) : upr;
    cdstStItemT.fieldByName(u"tmstcode"_s).setValue(stcode);
    cdstStItemT.fieldByName(u"tmstname"_s).setValue(ds.fieldByName(u"stname"_s).asString());
    cdstStItemT.fieldByName(u"tmstsize"_s).setValue(ds.fieldByName(u"stsize"_s).asString());
    cdstStItemT.fieldByName(u"tmstunit"_s).setValue(ds.fieldByName(u"stunit"_s).asString());
    const QString icode = ds.fieldByName(u"meicode"_s).asString();
    // A material with no code of its own takes gsDefaultIcodeValue, which is "000" unless it has
    // been set otherwise.
    cdstStItemT.fieldByName(u"tmicode"_s).setValue(icode.isEmpty() ? gsDefaultIcodeValue : icode);
    cdstStItemT.fieldByName(u"tmsno"_s).setValue(1);
    cdstStItemT.fieldByName(u"tmqty"_s).setValue(QVariant::fromValue(qty));
    cdstStItemT.fieldByName(u"tmupr"_s).setValue(QVariant::fromValue(price));
    // A quantity of 2.5 at 1000 stores an amount of 2500. It is worked out here, not copied from
    // calkumk, which stays empty when the price is null.
    cdstStItemT.fieldByName(u"tmkumk"_s).setValue(QVariant::fromValue(qty * price));
    if (auto r = cdstStItemT.post(); !r) {
        // Without the cancel the row would remain in edit and the next pick would start from an
        // unfinished one.
        cdstStItemT.cancel();
        showError(r.error().message);
    }
}

void TfrmViwItem::btnTranClick()
{
    ClientDataSet &ds = list();
    // A quantity typed but not yet posted is posted first, so that it reaches the pick list before
    // the test below. One that is refused is dropped and the transfer goes on with the other
    // picks.
    if (ds.state() != ClientDataSet::State::Browse)
        if (auto r = ds.post(); !r)
            ds.cancel();
    if (!cdstStItemT.isActive() || cdstStItemT.isEmpty()) {
        if (fMsgBox(u"선택된 자재가 없습니다."_s, u"검색 화면을 종료 하겠습니까?"_s, MB_YESNO)
            == IDYES) {
            pDbClose();
            accept();
        }
        return;
    }
    // A No to the question or a refused slip keeps the picker open with its picks.
    MaterialTransfer transfer(m_ctx, m_host, m_args);
    if (!transfer.pSlipTrans(cdstStItemT, customerMode()))
        return;
    // The datasets may be closed only now, because the transfer reads cdstStItemT.
    pDbClose();
    accept();
    // The target reads its lines again, with the names of the new materials.
    if (ClientDataSet *target = m_args.target;
        target && target->isActive() && target->changeCount() == 0) {
        // Reached only when the target has no unsaved changes, as reading it again would replace
        // them.
        if (auto r = target->open(); !r)
            showError(r.error().message);
        target->last();
    }
}

void TfrmViwItem::pDbClose()
{
    for (ClientDataSet *ds : {&cdstStItemT, &cdstMeItem, &cdstCuItem, &cdstCust})
        ds->close();
}

bool TfrmViwItem::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Tested first because the later conditions look at Enter without excluding Ctrl. It works
        // from each of the watched widgets.
        if (enter && (key->modifiers() & Qt::ControlModifier)) {
            btnTranClick();
            return true;
        }
        if (watched == dgrdStitem && enter && (key->modifiers() & Qt::ShiftModifier)) {
            edtSearch->setFocus();
            return true;
        }
        // Enter asks the server by name only while the button shows; otherwise the key passes on
        // and typing has already moved the list.
        if (watched == edtSearch && enter && !customerMode() && btnSearch->isVisible()) {
            if (auto r = searchByName(edtSearch->text()); !r)
                showError(r.error().message);
            dgrdStitem->setFocus();
            return true;
        }
        if (watched == chkKey && enter && !customerMode()) {
            if (auto r = searchByName(edtSearch->text()); !r)
                showError(r.error().message);
            // The list is now narrowed by name, so the button returns to offer the full list, and
            // Enter in the search box searches by name again.
            btnSearch->show();
            return true;
        }
        // Up and Down move the list's current row while the focus stays in the search box, in both
        // modes.
        if (watched == edtSearch && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            key->key() == Qt::Key_Down ? list().next() : list().prior();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmViwItem::showPosition()
{
    ClientDataSet &ds = list();
    // A closed list shows 0 / 0; the third of 120 materials shows 3 / 120.
    stsbItem->showMessage(u"현재/전체 : "_s + QString::number(ds.isActive() ? ds.recNo() : 0)
                          + u" / "_s + QString::number(ds.isActive() ? ds.recordCount() : 0));
}

}   // namespace korvo
