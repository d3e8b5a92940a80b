// The slip transfer dialog: its set-up, boxes, lookups and the two transfers.
#include "sales/tnsslip.h"

#include "app/core/appcontext.h"
#include "app/core/dmbase1.h"
#include "app/core/slipkind.h"
#include "app/host/formhost.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "platform/data/connection.h"
#include "platform/data/usedvalues.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "sales/entryboxes.h"
#include "sales/inpsup_data.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Warehouses in use (a warehouse without the flag counts as in use).
const QString kSites =
    u"select * from site where member_mid = :p_mid and coalesce(scuse, '0') = '0' "
    "order by scode"_s;

}   // namespace

// The dialog holds no slip until setSource is called; the constructor only prepares the data sets,
// widgets and signals. The widget pointers start as null, so buildUi has to run before
// connectEvents, which dereferences them.
TfrmTnsSlip::TfrmTnsSlip(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmTnsSlip"_s, u"전표전송"_s), parent)
{
    // cdstSource is registered under one name here, and setSource renames it once the kind of the
    // source slip is known.
    adoptDataSets({{&cdstSite, u"cdstSite"_s},
                   {&cdstCust, u"cdstCust"_s},
                   {&cdstSetcon, u"cdstSetcon"_s},
                   {&cdstDelicon, u"cdstDelicon"_s},
                   {&cdstSource, u"cdstEst"_s}});
    for (ClientDataSet *ds : {&cdstSite, &cdstCust, &cdstSetcon, &cdstDelicon, &cdstSource})
        ds->setRemoteServer(&host.sckiTotal());
    // Rows are neither added nor removed; only the transfer quantity is typed.
    cdstSource.beforeInsert = [](ClientDataSet &) { return false; };
    // Deletion is vetoed like insertion, so row positions stay matched to the source slip's lines
    // while quantities are typed.
    cdstSource.beforeDelete = [](ClientDataSet &) { return false; };
    buildUi();
    connectEvents();
}

// Codes are handled in two ways. The warehouse box is checked when editing finishes, because an
// unknown code there raises a message and clears the box. The customer and terms boxes only
// refresh a name, so they can react to each change of text.
void TfrmTnsSlip::connectEvents()
{
    connect(edtScode, &QLineEdit::editingFinished, this, &TfrmTnsSlip::edtScodeExit);
    connect(dtpkDate, &QDateEdit::dateChanged, this, &TfrmTnsSlip::showNumber);
    connect(edtCustCode, &QLineEdit::textChanged, this, &TfrmTnsSlip::showCustomer);
    connect(edtSetcon, &QLineEdit::textChanged, this, &TfrmTnsSlip::showTerms);
    connect(edtDelicon, &QLineEdit::textChanged, this, &TfrmTnsSlip::showTerms);
    connect(btnScodeHelp, &QPushButton::clicked, this, &TfrmTnsSlip::scodeLookup);
    connect(btnCustHelp, &QPushButton::clicked, this, &TfrmTnsSlip::custLookup);
    connect(btnManHelp, &QPushButton::clicked, this, &TfrmTnsSlip::manLookup);
    connect(btnSetconHelp, &QPushButton::clicked, this, [this] { termsLookup(true); });
    connect(btnDeliconHelp, &QPushButton::clicked, this, [this] { termsLookup(false); });
    connect(btnAllTrans, &QPushButton::clicked, this, &TfrmTnsSlip::btnAllTransClick);
    connect(btnSelTrans, &QPushButton::clicked, this, &TfrmTnsSlip::btnSelTransClick);
    connect(btnRange, &QPushButton::clicked, this, &TfrmTnsSlip::btnRangeClick);
    connect(btnQtyApply, &QPushButton::clicked, this, &TfrmTnsSlip::btnQtyApplyClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(&cdstSource, &ClientDataSet::fieldChanged, this, &TfrmTnsSlip::intcqtyChanged);
    // The status text is rebuilt both when the current row moves and when the whole row set is
    // replaced, since a reload need not count as a scroll.
    auto status = [this] { stsbTns->showMessage(lineStatusText(cdstSource)); };
    connect(&cdstSource, &ClientDataSet::afterScroll, this, status);
    connect(&cdstSource, &ClientDataSet::rowsReset, this, status);
    installEnterAsTab(this);
}

// Fills the dialog from the slip handed over. The order matters: m_source comes first because
// targetKind and openSource read it, the lookups open before the code boxes are filled because the
// names are searched in them, and edtScodeExit comes last because it also works out the slip
// number from the warehouse and date set above.
void TfrmTnsSlip::setSource(const CarrySource &source)
{
    m_source = source;
    const SlipKind *src = slipKind(source.kind);
    if (!src || !targetKind()) {
        showMessage(u"전송할 수 없는 전표입니다."_s);
        return;
    }
    // The data set name and the title word follow the same choice of kind: 7 gives cdstFav and a
    // title beginning "※발주", 8 gives cdstEst and "※거래명세서", and the remaining kinds give cdstORD
    // and "※입고".
    cdstSource.setObjectName(source.kind == 7   ? u"cdstFav"_s
                             : source.kind == 8 ? u"cdstEst"_s
                                                : u"cdstORD"_s);
    const QString word = source.kind == 7   ? u"발주"_s
                         : source.kind == 8 ? u"거래명세서"_s
                                            : u"입고"_s;
    lblTitle->setText(u"※"_s + word + u"전표로 전송합니다."_s);
    openLookups();
    {
        // Changing the date would run showNumber while the warehouse box does not yet hold this
        // source's code. The signal is held back, and the number is asked for at the end by
        // edtScodeExit.
        const QSignalBlocker blocker(dtpkDate);
        dtpkDate->setYmd(m_ctx.signIn.gsServerDate);
    }
    // The server date is the starting due date; it stays unless an order source brings an
    // eight-character date of its own further down.
    dtpkSdate->setYmd(m_ctx.signIn.gsServerDate);
    openSource();
    // What each target shows: an order its due date, a statement its delivery place.
    dtpkSdate->setVisible(source.kind == 7);
    edtPlace->setVisible(source.kind == 8);
    for (QWidget *w : findChildren<QLabel *>(u"lblSdate"_s))
        w->setVisible(source.kind == 7);
    for (QWidget *w : findChildren<QLabel *>(u"lblPlace"_s))
        w->setVisible(source.kind == 8);
    if (source.kind == 8) {
        // A statement starts from the signed-in user's default warehouse and may change it. For
        // the other kinds the warehouse is the source slip's and the box is locked.
        edtScode->setText(m_ctx.signIn.gsDefaultScode);
        edtScode->setReadOnly(false);
        edtPlace->setText(source.place);
    } else {
        edtScode->setText(source.scode);
        edtScode->setReadOnly(true);
        if (source.kind == 7 && source.dueDate.size() == 8)
            dtpkSdate->setYmd(source.dueDate);
    }
    btnScodeHelp->setEnabled(source.kind == 8);
    // The supplier of a new order is chosen here; statements and receipts keep the source's.
    edtCustCode->setText(source.kind == 7 ? QString() : source.ccode);
    edtCustCode->setReadOnly(source.kind != 7);
    btnCustHelp->setEnabled(source.kind == 7);
    // QLineEdit emits textChanged only when the text really differs. Setting an empty code on an
    // already empty box emits nothing, so the name is refreshed explicitly.
    showCustomer();
    edtMan->setText(source.man);
    edtSetcon->setText(source.setcon);
    edtDelicon->setText(source.delicon);
    edtCman->setText(source.cman);
    // Setting text from code does not emit editingFinished, so the check is called by hand. If a
    // statement has no default warehouse, this opens the warehouse lookup straight away.
    edtScodeExit();
}

// Opens the four lists behind the code boxes. A list that fails does not stop the next one;
// failures are shown once at the end, and the name lookups test isActive before searching.
void TfrmTnsSlip::openLookups()
{
    const QString mid = m_ctx.signIn.gsMemberId;
    ListOpener lists(m_host.sckiTotal());
    lists.open(cdstSite, u"dstpFind4"_s, kSites, {mid});
    lists.open(cdstCust, u"dstpFind3"_s, supsql::cust, {mid});
    lists.open(cdstSetcon, u"dstpFind1"_s, supsql::setcon, {});
    lists.open(cdstDelicon, u"dstpFind2"_s, supsql::delicon, {});
    // edtScodeExit and showCustomer pass findKey a single code, which has to match the index field
    // set here. The two terms lists are searched with locate, which names its field, so they need
    // no index.
    cdstSite.setIndexFieldNames(u"scode"_s);
    cdstCust.setIndexFieldNames(u"ccode"_s);
    lists.showFailures();
}

// Loads the source slip's lines, identified by member, warehouse, date and number. It relies on
// setSource having found the slip kind, because the pointer is dereferenced without a test.
void TfrmTnsSlip::openSource()
{
    const SlipKind *src = slipKind(m_source.kind);
    const QString sql = carrySourceSql(*src);
    auto opened = openDataSet(cdstSource, m_host.sckiTotal(), u"dstpFind4"_s, sql,
                              usedValues(sql, {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
                                               {u"p_scode"_s, m_source.scode},
                                               {u"p_date"_s, m_source.date},
                                               {u"p_no"_s, m_source.no}}));
    if (!opened)
        showError(opened.error().message);
    // The rows must be writable so that the transfer quantity can be typed; the grid's column
    // settings keep the other cells locked.
    cdstSource.setReadOnly(false);
    // The list follows the source window's order.
    cdstSource.setIndexFieldNames(m_source.inputOrder ? QString() : u"stname;stsize"_s);
    cdstSource.first();
}

// The number the new slip is expected to get; it is drawn when the slip is written.
void TfrmTnsSlip::showNumber()
{
    const QString scode = edtScode->text().trimmed();
    if (scode.isEmpty() || !targetKind()) {
        edtNo->clear();
        return;
    }
    // The number depends on warehouse and date, so each path that changes either one ends in
    // showNumber. On failure the box is emptied, and refused() then stops a transfer because the
    // number is missing.
    auto number = carryExpectedNumber(m_host.SQLConnection(), m_ctx.signIn.gsMemberId, targetKind(),
                                      scode, dtpkDate->ymd());
    if (!number) {
        showError(number.error().message);
        edtNo->clear();
        return;
    }
    edtNo->setText(number.value());
}

// Three outcomes: an empty code opens the lookup if the box may be edited, a known code shows its
// name, and an unknown code is reported and both boxes are cleared. The number is refreshed in
// each case, so it never belongs to a previous warehouse.
void TfrmTnsSlip::edtScodeExit()
{
    const QString code = edtScode->text().trimmed();
    if (code.isEmpty()) {
        edtSname->clear();
        if (!edtScode->isReadOnly())
            scodeLookup();
    } else if (cdstSite.isActive() && cdstSite.findKey({code})) {
        edtSname->setText(cdstSite.fieldByName(u"sname"_s).asString());
    } else {
        fMsgBox(u"창고코드가 존재하지 않습니다."_s, u"입력오류"_s, MB_OK);
        edtScode->clear();
        edtSname->clear();
    }
    showNumber();
}

// The name stays blank until the typed code matches a customer exactly. refused() depends on this:
// a blank name is how it recognises an unknown code.
void TfrmTnsSlip::showCustomer()
{
    const QString code = edtCustCode->text().trimmed();
    edtCustName->setText(!code.isEmpty() && cdstCust.isActive() && cdstCust.findKey({code})
                             ? cdstCust.fieldByName(u"cname"_s).asString()
                             : QString());
}

// One slot serves both terms boxes, so a change in either one refreshes both names. A code that is
// not found leaves its name empty.
void TfrmTnsSlip::showTerms()
{
    edtSetName->setText(cdstSetcon.isActive()
                                && cdstSetcon.locate(u"stsecode"_s, {edtSetcon->text().trimmed()})
                            ? cdstSetcon.fieldByName(u"stsename"_s).asString()
                            : QString());
    edtDeliName->setText(
        cdstDelicon.isActive() && cdstDelicon.locate(u"stdecode"_s, {edtDelicon->text().trimmed()})
            ? cdstDelicon.fieldByName(u"stdename"_s).asString()
            : QString());
}

// Searches by the text in the name box. Boxes filled by code emit no editingFinished, so the
// number is refreshed here rather than by edtScodeExit.
void TfrmTnsSlip::scodeLookup()
{
    HlpOneArgs args = lookupArgs(Lookup::WarehouseInUse, m_ctx.signIn);
    args.headers = u"창고명칭;창고코드"_s;
    args.searchText = edtSname->text();
    if (auto r = pickInto(m_ctx, m_host, args, {{u"sname"_s, edtSname}, {u"scode"_s, edtScode}});
        !r)
        showError(r.error().message);
    showNumber();
}

// A pick also fills the contact box edtCman, which typing a customer code by hand does not do.
void TfrmTnsSlip::custLookup()
{
    HlpOneArgs args = lookupArgs(Lookup::Customer, m_ctx.signIn);
    args.fields = u"cname;ccode"_s;
    args.headers = u"거래처명칭;거래처코드"_s;
    args.widths = u"160;70"_s;
    args.searchText = edtCustName->text();
    if (auto r =
            pickInto(m_ctx, m_host, args,
                     {{u"cname"_s, edtCustName}, {u"ccode"_s, edtCustCode}, {u"cman"_s, edtCman}});
        !r)
        showError(r.error().message);
}

void TfrmTnsSlip::manLookup()
{
    if (edtScode->text().trimmed().isEmpty())
        return;
    if (auto r = personLookup(m_ctx, m_host, edtMan); !r)
        showError(r.error().message);
}

// Handles both kinds of terms: true works on the settlement boxes, false on the delivery boxes.
// Nothing opens while the warehouse is empty. The code boxes are read-only, so this is how the
// user changes them.
void TfrmTnsSlip::termsLookup(bool settlement)
{
    if (edtScode->text().trimmed().isEmpty())
        return;
    HlpOneArgs args =
        lookupArgs(settlement ? Lookup::PaymentTerms : Lookup::DeliveryTerms, m_ctx.signIn);
    args.searchText = settlement ? edtSetName->text() : edtDeliName->text();
    const auto r = settlement
                       ? pickInto(m_ctx, m_host, args,
                                  {{u"stsename"_s, edtSetName}, {u"stsecode"_s, edtSetcon}})
                       : pickInto(m_ctx, m_host, args,
                                  {{u"stdename"_s, edtDeliName}, {u"stdecode"_s, edtDelicon}});
    if (!r)
        showError(r.error().message);
}

// --- the list

void TfrmTnsSlip::intcqtyChanged(const QString &field)
{
    if (m_checking || field != u"intcqty"_s)
        return;
    const Decimal typed = cdstSource.fieldByName(u"intcqty"_s).asDecimal();
    const Decimal qty = cdstSource.fieldByName(u"qty"_s).asDecimal();
    if (!typed.isNull() && typed > (qty.isNull() ? Decimal(0) : qty)) {
        // Clearing the cell changes the field again and re-enters this slot; the flag makes that
        // nested call return at once.
        m_checking = true;
        showMessage(u"전송수량이 맞지 않습니다. 전송할 수 없습니다"_s);
        cdstSource.fieldByName(u"intcqty"_s).setValue(QVariant());
        m_checking = false;
    }
}

bool TfrmTnsSlip::setTransferQuantity(const QString &qty)
{
    if (!cdstSource.isActive() || cdstSource.isEmpty() || !cdstSource.edit())
        return false;
    // Setting the value runs intcqtyChanged, which empties the cell if the amount is too large.
    // The null test on the next line therefore detects a refusal: with qty 5, the text "8" ends as
    // null and the method answers false.
    cdstSource.fieldByName(u"intcqty"_s).setValue(qty);
    const bool kept = !cdstSource.fieldByName(u"intcqty"_s).isNull();
    // The post comes first in the condition so that it runs even after a refusal and the row does
    // not stay in edit state.
    return cdstSource.post().ok() && kept;
}

// The button's caption is the only record of the mode, so it must match the text buildUi gives it.
// In range mode the grid selects whole rows and takes no typing, and the full transfer is disabled
// until the mode is left.
void TfrmTnsSlip::btnRangeClick()
{
    const bool ranging = btnRange->text() == u"범위지정"_s;
    btnRange->setText(ranging ? u"범위해제"_s : u"범위지정"_s);
    dgrdExcute->setReadOnly(ranging);
    dgrdExcute->setSelectionBehavior(ranging ? QAbstractItemView::SelectRows
                                             : QAbstractItemView::SelectItems);
    dgrdExcute->setSelectionMode(ranging ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
    btnAllTrans->setEnabled(!ranging);
    btnQtyApply->setEnabled(ranging);
}

void TfrmTnsSlip::btnQtyApplyClick()
{
    // The row numbers are copied out before any record is touched, so changes to the grid's
    // selection during the loop cannot affect it. Sorting makes the loop run from top to bottom.
    QList<int> rows;
    for (const QModelIndex &index : dgrdExcute->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    for (int row : std::as_const(rows)) {
        // Grid rows count from 0 and records from 1, so grid row 0 is record 1. A row that cannot
        // be reached or edited is skipped and the rest go on.
        if (!cdstSource.setRecNo(row + 1) || !cdstSource.edit())
            continue;
        // The full quantity equals the limit checked by intcqtyChanged, so it is accepted without
        // a message.
        cdstSource.fieldByName(u"intcqty"_s).setValue(cdstSource.fieldByName(u"qty"_s).value());
        (void)cdstSource.post();
    }
}

}   // namespace korvo
