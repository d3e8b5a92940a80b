// The stock slip window: set-up, the header filters and boxes, their lookups and the new slip.
#include "stock/stockslipform.h"

#include "app/core/appcontext.h"
#include "app/core/dmbase1.h"
#include "app/host/formhost.h"
#include "app/kit/entrywidgets.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "app/partners/crossmember.h"
#include "platform/data/connection.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "stock/stockslip_rules.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <utility>

using namespace Qt::StringLiterals;

namespace korvo {

// Escape gives up a line being typed and nothing else: a second press never closes the slip.
StockSlipForm::StockSlipForm(AppContext &ctx, FormHost &host, StockSlipDesign design,
                             QWidget *parent)
    : EntryForm(ctx, host, *slipKind(design.pages.value(0).kind),
                FormSpec::mdi(design.formName, design.caption, {false, fitAndCentre}), parent)
    , m_design(std::move(design))
{
    adoptDataSets(
        {{&cdstSite, u"cdstSite"_s}, {&cdstCust, u"cdstCust"_s}, {&cdstCSite, u"cdstCSite"_s}});
    addLineTotals();
    // Remarks are kept exactly as typed.
    setRemarksAsTyped(true);
    useDateBox();
    cdstDetail.beforeDelete = [this](ClientDataSet &ds) { return detailBeforeDelete(ds); };
    buildUi();
    connectEvents();
}

const StockSlipPage &StockSlipForm::page() const
{
    return m_design.pages.at(m_page);
}

Result<void> StockSlipForm::FormCreate()
{
    const SignInState &s = context().signIn;
    if (s.giSiteCount == 1 && edtScode->text().trimmed().isEmpty()) {
        // The one warehouse is chosen; the base's first load shows its slip.
        const QSignalBlocker blocker(edtScode);
        edtScode->setText(s.gsDefaultScode);
        edtSname->setText(s.gsDefaultSname);
    }
    return EntryForm::FormCreate();
}

QString StockSlipForm::mastSql() const
{
    const SlipKind &k = kind();
    const QString m = k.letter + u"m"_s;
    // Empty boxes are stored as NULL.
    const QString customer =
        m_design.withCustomer
            ? u" and coalesce(h.%1ccode, '') = :p_custcode and coalesce(h.%1scode, '') = :p_ccode"_s
                  .arg(m)
            : QString();
    return u"select h.* from %1 h where h.site_member_mid = :p_mid and h.site_scode = :p_scode "
           "and h.%2 = :p_yyyymmdd%3 order by h.%2, h.%4"_s.arg(k.headerTable, k.dateColumn(),
                                                                customer, k.numberColumn());
}

QList<SqlValue> StockSlipForm::mastFilters() const
{
    QList<SqlValue> values{{u"p_scode"_s, edtScode->text().trimmed()}};
    if (m_design.withCustomer) {
        values << SqlValue{u"p_custcode"_s, edtCustCode->text().trimmed()}
               << SqlValue{u"p_ccode"_s, edtCcode->text().trimmed()};
    }
    return values;
}

bool StockSlipForm::mastReady() const
{
    return !edtScode->text().trimmed().isEmpty();
}

QStringList StockSlipForm::boxCodes() const
{
    QStringList codes{edtScode->text().trimmed()};
    if (m_design.withCustomer)
        codes << edtCustCode->text().trimmed() << edtCcode->text().trimmed();
    return codes;
}

QStringList StockSlipForm::shownSlipCodes()
{
    const QString m = kind().letter + u"m"_s;
    QStringList codes{cdstMast.fieldByName(kind().headerKey[1]).asString().trimmed()};
    if (m_design.withCustomer)
        codes << cdstMast.fieldByName(m + u"ccode"_s).asString().trimmed()
              << cdstMast.fieldByName(m + u"scode"_s).asString().trimmed();
    return codes;
}

void StockSlipForm::showShownFilters()
{
    const QStringList codes = shownSlipCodes();
    QList<QLineEdit *> boxes{edtScode};
    if (m_design.withCustomer)
        boxes << edtCustCode << edtCcode;
    // Without their handlers: each would load again.
    for (int i = 0; i < boxes.size(); ++i) {
        const QSignalBlocker blocker(boxes[i]);
        boxes[i]->setText(codes.value(i));
    }
    showWarehouseName(edtScode->text());
    if (m_design.withCustomer) {
        showCustomerName(edtCustCode->text());
        showSiteName();
    }
}

void StockSlipForm::openLookups()
{
    ListOpener lists(host().sckiTotal());
    openLookupLists(lists);
    // A list that cannot be read leaves its codes unknown; the reason is shown once, and the
    // lists are read again on the next document or print (reopenFailedLookups).
    m_lookupsFailed = lists.failed();
    lists.showFailures();
}

void StockSlipForm::openLookupLists(ListOpener &lists)
{
    const SignInState &s = context().signIn;
    lists.open(cdstSite, u"dstpFind3"_s,
               u"select scode, sname from site where member_mid = :p_mid order by scode"_s,
               {s.gsMemberId});
    lists.open(cdstCust, u"dstpFind2"_s,
               u"select ccode, cname, cno from customer where member_mid = :p_mid order by ccode"_s,
               {s.gsMemberId});
    if (m_design.withCustomer)
        lists.open(cdstCSite, u"dstpFind4"_s,
                   u"select distinct ccode, sname, scode, coalesce(scuse, '') scuse "
                   "from korvo_customer_sites(:p_base, :p_mid) order by ccode, scode"_s,
                   {s.gsBaseDbAddress, s.gsMemberId});
}

void StockSlipForm::reopenFailedLookups()
{
    if (!m_lookupsFailed)
        return;
    ListOpener lists(host().sckiTotal());
    openLookupLists(lists);
    // Still failing: the load or the print that follows says why.
    m_lookupsFailed = lists.failed();
    showWarehouseName(edtScode->text());
    if (m_design.withCustomer) {
        showCustomerName(edtCustCode->text());
        showSiteName();
    }
}

void StockSlipForm::showHeader()
{
    edtNo->setText(dayHasSlips() ? cdstMast.fieldByName(kind().numberColumn()).asString()
                                 : QString());
}

void StockSlipForm::afterHeaderReaction()
{
    // What the boxes chose is shown now: the shown slip's codes, or the codes of no slip.
    m_readCodes = dayHasSlips() ? shownSlipCodes() : boxCodes();
    // Lists the window could not read when it opened name this document's codes now.
    reopenFailedLookups();
    // Also while a caller opens the window at a slip, and when nothing is shown.
    showHeader();
    showStoredTotalsOf();
    if (rbSort2->isChecked())
        dgrdExcute->setSortIndex(u"stname;stsize"_s);
    showStatusLine();
}

// The stored totals of the shown slip (0 without one).
void StockSlipForm::showStoredTotalsOf()
{
    if (m_design.withCustomer) {
        showStoredTotals();
        return;
    }
    const QString column = kind().letter + u"mkumk"_s;
    edtTkumk->setText(
        numberText(dayHasSlips() ? cdstMast.fieldByName(column).asDecimal() : Decimal(0)));
}

void StockSlipForm::showTotals()
{
    if (m_design.withCustomer) {
        EntryForm::showTotals();
        return;
    }
    // No tax: the total is the sum of the line amounts.
    pSumToEdit(edtTkumk, kind().letter + u"mkumk"_s, u"acalkumk"_s, 0);
}

SlipLock StockSlipForm::stateLock(const SlipLockInput &input) const
{
    // The chosen date decides, also before a slip exists.
    TdmBase1 *dm = context().dmBase1();
    const bool dateOpen = dm && dm->fSlipOpen(dayText());
    return stockSlipLock(input.viewOnly, dateOpen, dayHasSlips());
}

void StockSlipForm::applyLock(const SlipLock &l)
{
    btnMastInsert->setEnabled(l.insert);
    btnTnsItem->setEnabled(l.actions);
    dgrdExcute->setReadOnly(!l.gridEditable);
    dgrdExcute->setAppendOnArrowDown(l.gridAppend);
    dgrdExcute->setSelectionBehavior(l.gridEditable ? QAbstractItemView::SelectItems
                                                    : QAbstractItemView::SelectRows);
}

void StockSlipForm::openAtPlace(const QString &site, int slipKind)
{
    if (slipKind != 0)
        showKind(slipKind, false);
    // The name follows; the base loads once everything is set.
    if (m_design.withCustomer)
        edtCcode->setText(site);
}

bool StockSlipForm::showKind(int slipKind, bool reload)
{
    int index = -1;
    for (int i = 0; i < m_design.pages.size(); ++i)
        if (m_design.pages[i].kind == slipKind)
            index = i;
    if (index < 0)
        return false;
    if (index == m_page)
        return true;
    if (!leaveAllowed())
        return false;
    m_page = index;
    if (tsLos) {
        const QSignalBlocker blocker(tsLos);
        tsLos->setCurrentIndex(index);
    }
    switchKind(*korvo::slipKind(slipKind));
    setLineColumns();
    if (reload)
        pMastOpen();
    return true;
}

void StockSlipForm::tsLosChange(int index)
{
    if (showKind(m_design.pages.value(index).kind))
        return;
    // Pending work that could not be saved keeps the shown kind.
    const QSignalBlocker blocker(tsLos);
    tsLos->setCurrentIndex(m_page);
}

// --- the header boxes

void StockSlipForm::codeChanged(const QLineEdit *box)
{
    // Typed: a change of the user's (not set by the program) in the box that has the keys.
    if (!box->isModified() || !box->hasFocus())
        (void)readChosenSlip();
}

void StockSlipForm::codeBoxLeft(QLineEdit *box, void (StockSlipForm::*emptyLookup)())
{
    // A message or dialog over the window takes the focus too: the box keeps it then, as its
    // window's focus, and is not left.
    if (!box->hasFocus() && box->window()->focusWidget() == box)
        return;
    if (box->text().trimmed().isEmpty())
        (this->*emptyLookup)();
    // Enter in the box reads as leaving it does (a box left has read on its focus-out,
    // codeBoxFocusOut).
    if (box->hasFocus())
        (void)readChosenSlip();
}

void StockSlipForm::codeBoxFocusOut(const QFocusEvent &event)
{
    // Every leave, a changed text or not (the box is left again once the server is back);
    // the keys lost to a message or a popup over the window, or with the window as it closes,
    // are no leave.
    if (isVisible() && event.reason() != Qt::ActiveWindowFocusReason
        && event.reason() != Qt::PopupFocusReason)
        (void)readChosenSlip();
}

bool StockSlipForm::slipToRead()
{
    if (!mastReady())
        return cdstMast.isActive();
    return !cdstMast.isActive() || boxCodes() != m_readCodes;
}

bool StockSlipForm::readChosenSlip()
{
    // A caller opening the window at a slip fills every box, then loads once.
    if (openAtMode())
        return true;
    // A code the load itself puts into a box (the one warehouse) is read once it is done.
    if (m_reading) {
        m_readAgain = true;
        return true;
    }
    const QScopedValueRollback reading(m_reading, true);
    const auto read = [this] {
        pMastOpen();
        // A load that failed read nothing for the boxes' codes, whatever it left on screen: the
        // next leave of a box reads again.
        if (!cdstMast.lastError().text().isEmpty())
            m_readCodes.clear();
    };
    m_readAgain = false;
    if (slipToRead())
        read();
    if (std::exchange(m_readAgain, false) && slipToRead())
        read();
    return !slipToRead();
}

// The names follow the box's text as it stands: the upper-casing of a typed letter changes it
// while the change is being told.
void StockSlipForm::edtScodeChange(const QString &text)
{
    Q_UNUSED(text)
    showWarehouseName(edtScode->text());
    codeChanged(edtScode);
}

void StockSlipForm::edtScodeExit()
{
    codeBoxLeft(edtScode, &StockSlipForm::scodeLookup);
}

void StockSlipForm::edtCustCodeExit()
{
    codeBoxLeft(edtCustCode, &StockSlipForm::custLookup);
}

bool StockSlipForm::customerKnown() const
{
    if (!edtCustCode)
        return false;
    const QString code = edtCustCode->text().trimmed();
    auto &list = const_cast<ClientDataSet &>(cdstCust);
    return !code.isEmpty() && list.isActive() && list.locate(u"ccode"_s, {code});
}

void StockSlipForm::edtCustCodeChange(const QString &text)
{
    Q_UNUSED(text)
    // An unknown code shows no name (a name of another customer would mislead).
    showCustomerName(edtCustCode->text());
    showSiteName();
    codeChanged(edtCustCode);
}

void StockSlipForm::edtCcodeChange(const QString &text)
{
    Q_UNUSED(text)
    showSiteName();
    codeChanged(edtCcode);
}

// The name of the typed site among the customer's sites (those in use; on return-out any).
// The code is compared as a value, never put into a query.
void StockSlipForm::showSiteName()
{
    const QString ccode = edtCustCode->text().trimmed();
    const QString scode = edtCcode->text().trimmed();
    QString name;
    if (!ccode.isEmpty() && !scode.isEmpty() && cdstCSite.isActive()) {
        const int fc = cdstCSite.fieldIndex(u"ccode"_s), fs = cdstCSite.fieldIndex(u"scode"_s),
                  fn = cdstCSite.fieldIndex(u"sname"_s), fu = cdstCSite.fieldIndex(u"scuse"_s);
        for (int row = 0; row < cdstCSite.recordCount(); ++row) {
            if (cdstCSite.textAt(row, fc).trimmed() != ccode
                || cdstCSite.textAt(row, fs).trimmed() != scode)
                continue;
            if (!m_design.anySiteByCode && cdstCSite.textAt(row, fu).trimmed() == u"1"_s)
                continue;
            name = cdstCSite.textAt(row, fn);
            break;
        }
    }
    edtCname->setText(name);
}

void StockSlipForm::scodeLookup()
{
    HlpOneArgs args = lookupArgs(Lookup::Warehouse, context().signIn);
    args.searchText = edtSname->text();
    const bool picked = bool(pickWarehouse(args));
    // The code picked may be the one typed: no change, and still the slip to read.
    (void)readChosenSlip();
    if (!picked)
        return;
    if (m_design.withCustomer && !edtScode->text().trimmed().isEmpty())
        edtCustCode->setFocus();
}

void StockSlipForm::custLookup()
{
    if (edtScode->text().trimmed().isEmpty()) {
        showMessage(u"창고코드부터 선택해 주세요."_s);
        edtScode->setFocus();
        return;
    }
    edtCustCode->setFocus();
    HlpOneArgs args = lookupArgs(Lookup::Customer, context().signIn);
    args.widths = u"110;60;60"_s;
    args.searchText = edtCustName->text();
    offerCustomerWindow(args, &host());
    const bool picked = bool(pickCustomer(args));
    (void)readChosenSlip();
    if (!picked)
        return;
    if (!edtCustCode->text().trimmed().isEmpty())
        siteLookup();
}

void StockSlipForm::siteLookup()
{
    const QString ccode = edtCustCode->text().trimmed();
    if (ccode.isEmpty()) {
        showMessage(u"거래처코드부터 선택해 주세요."_s);
        edtCustCode->setFocus();
        return;
    }
    HlpOneArgs args = lookupArgs(Lookup::CustomerSite, context().signIn, ccode);
    args.headers = u"현장명;코드"_s;
    args.searchText = edtCname->text();
    const LookupPick picked = fHlpOne(context(), host(), args);
    if (!picked) {
        showError(picked.error().message);
        return;
    }
    if (const auto &row = picked.value()) {
        edtCcode->setText(row->value(u"scode"_s));
        // The list may know a site the window's list of sites does not yet.
        edtCname->setText(row->value(u"sname"_s));
    }
    (void)readChosenSlip();
}

// --- new slip

// The number the next slip of the warehouse and date is expected to get (the question shows
// it; the number itself is drawn after the Yes).
QString StockSlipForm::expectedStoredNumber(const QString &scode, const QString &date8)
{
    const SlipKind &k = kind();
    auto r = host().SQLConnection().query(
        u"select coalesce(max(%1), '0') from %2 where site_member_mid = $1 and site_scode = $2 "
        "and %3 = $3 and %1 ~ '^[0-9]{1,9}$'"_s.arg(k.numberColumn(), k.headerTable,
                                                    k.dateColumn()),
        {context().signIn.gsMemberId, scode, date8});
    const int highest = r && r->rowCount() > 0 ? r->text(0, 0).toInt() : 0;
    return QString::number(highest + 1).rightJustified(4, u'0');
}

InsertResult StockSlipForm::btnMastInsertClick()
{
    AppContext &ctx = context();
    // A code typed into a box that was not left yet chooses the slip first.
    if (!readChosenSlip() || !leaveAllowed())
        return {};
    const SlipKind &k = kind();
    const QString m = k.letter + u"m"_s;
    const QString date = dayText();
    StockInsertInput in;
    in.viewOnly = viewOnly();
    in.dateOpen = ctx.dmBase1() && ctx.dmBase1()->fSlipOpen(date);
    in.slipShown = dayHasSlips();
    in.scode = edtScode->text().trimmed();
    in.withCustomer = m_design.withCustomer;
    in.ccode = m_design.withCustomer ? edtCustCode->text().trimmed() : QString();
    in.customerKnown = customerKnown();
    const StockInsertRefusal refusal = stockInsertCheck(in);
    if (refusal != StockInsertRefusal::None) {
        const QString text = stockInsertMessage(refusal, m_design.withCustomer);
        if (!text.isEmpty())
            showMessage(text);
        return {};
    }
    const QString name = edtSname->text().trimmed();
    const QString question = stockInsertQuestion(name.isEmpty() ? in.scode : name, date,
                                                 expectedStoredNumber(in.scode, date));
    if (fMsgBox(question, u"새로운 전표를 추가하시겠습니까?."_s, MB_YESNO) != IDYES)
        return {};
    QString member;
    if (m_design.withCustomer) {
        const Result<QString> found = fCustMember(host().SQLConnection(), ctx.signIn, in.ccode);
        if (!found) {
            showError(found.error().message);
            return {};
        }
        member = found.value();
    }
    const QString site = edtCcode ? edtCcode->text().trimmed() : QString();
    const std::optional<QString> number =
        appendHeader(in.scode, date, [&](ClientDataSet &h, const QString &drawn) {
            h.fieldByName(u"site_member_mid"_s).setValue(ctx.signIn.gsMemberId);
            h.fieldByName(u"site_scode"_s).setValue(in.scode);
            h.fieldByName(k.dateColumn()).setValue(date);
            h.fieldByName(k.numberColumn()).setValue(drawn);
            h.fieldByName(k.subContract).setValue(u"##########"_s);
            if (m_design.withCustomer) {
                h.fieldByName(m + u"ccode"_s).setValue(in.ccode);
                h.fieldByName(m + u"scode"_s).setValue(site);
                h.fieldByName(m + u"mid"_s).setValue(member);
                h.fieldByName(k.state).setValue(u"3"_s);
            }
        });
    if (!number)
        return {};
    edtNo->setText(*number);
    dgrdExcute->setFocus();
    return {true, *number};
}

}   // namespace korvo
