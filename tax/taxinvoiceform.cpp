// The tax-invoice frame: set-up, the shown invoice, its locks, header edits, pickers and the new
// invoice.
#include "tax/taxinvoiceform.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/dmbase1.h"
#include "app/host/formhost.h"
#include "app/kit/entrywidgets.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/hlponedialog.h"
#include "app/partners/crossmember.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "tax/taxinvoice_data.h"
#include "tax/taxnumbering.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Passed to both peekTaxNumber and insertTaxInvoice; the two must agree, or the number shown in
// the question would be looked up under another key than the one inserted.
const QString kTaxFormHeadOffice = u"$$$$"_s;

// Starts from a copy of slip kind 24 and replaces what differs for tax invoices, so the shared
// entry stays unchanged. The pointer is dereferenced without a check: kind 24 must exist.
SlipKind taxFormKindOf(TradeSide side)
{
    SlipKind k = *slipKind(24);
    const bool sales = side == TradeSide::Sales;
    k.state = u"tmcchk"_s;
    k.formName = sales ? u"frmInpTax"_s : u"frmInpTax1"_s;
    k.menuEntry = sales ? u"mitmTaxM"_s : u"mitmTaxMI"_s;
    k.side = sideCode(side);
    return k;
}

}   // namespace

const SlipKind &taxSlipKind(TradeSide side)
{
    // Built once per side on first use and kept until the program ends, so the returned reference
    // outlives the windows that receive it.
    static const SlipKind sales = taxFormKindOf(TradeSide::Sales);
    static const SlipKind purchase = taxFormKindOf(TradeSide::Purchase);
    return side == TradeSide::Sales ? sales : purchase;
}

// The base class is initialised before the members, so texts.name and texts.caption are read
// before texts is moved into m_texts. Code after that point has to use m_texts.
TaxInvoiceForm::TaxInvoiceForm(AppContext &ctx, FormHost &host, TradeSide side, TaxTexts texts,
                               QWidget *parent)
    : EntryForm(ctx, host, taxSlipKind(side),
                FormSpec::mdi(texts.name, texts.caption, {true, placeAtLeast(1, 1, 989, 640)}),
                parent)
    , m_texts(std::move(texts))
    , m_side(side)
{
    adoptDataSets({{&cdstCust, u"cdstCust"_s}, {&cdstEnter, u"cdstEnter"_s}});
    // The header sums the lines' own tax: exempt and converted invoices keep theirs.
    cdstDetail.addAggregate(u"agkumk"_s, u"sum(tdkumk)"_s);
    // The three sums run over unrounded line amounts. Rounding to whole won happens later and for
    // display, in showWholeWon and lineShare.
    cdstDetail.addAggregate(u"agvat"_s, u"sum(tdvat)"_s);
    cdstDetail.addAggregate(u"agtkumk"_s, u"sum(tdkumk + tdvat)"_s);
    cdstDetail.setAggregatesActive(true);
    cdstDetail.beforeDelete = [this](ClientDataSet &ds) { return lineBeforeDelete(ds); };
    setRemarksAsTyped(true);
    // Widgets must exist before connectEvents, which dereferences their pointers; they start as
    // nullptr.
    buildUi();
    connectEvents();
}

QString TaxInvoiceForm::mastSql() const
{
    return taxsql::mast(m_side);
}

QString TaxInvoiceForm::detailSql() const
{
    return taxsql::detail(m_side);
}

void TaxInvoiceForm::connectEvents()
{
    connect(spedMastInsert, &QPushButton::clicked, this, [this] { btnMastInsertClick(); });
    connect(edtNo, &QLineEdit::editingFinished, this, &TaxInvoiceForm::edtNoExit);
    // The move is passed as a member pointer so that the four buttons share one rule: pending
    // input is saved first, and if pDbSave fails the current invoice stays where it is.
    auto nav = [this](const QString &name, void (ClientDataSet::*move)()) {
        connect(dnavMaster->findChild<QPushButton *>(name), &QPushButton::clicked, this,
                [this, move] {
                    if (pDbSave() && cdstMast.isActive())
                        (cdstMast.*move)();
                });
    };
    nav(u"btnFirst"_s, &ClientDataSet::first);
    nav(u"btnPrior"_s, &ClientDataSet::prior);
    nav(u"btnNext"_s, &ClientDataSet::next);
    nav(u"btnLast"_s, &ClientDataSet::last);
    connect(btnManHelp, &QPushButton::clicked, this, &TaxInvoiceForm::pickPersonInCharge);
    connect(btnCustHelp, &QPushButton::clicked, this, &TaxInvoiceForm::custHelpClick);
    // The data-aware boxes write their field as typed; leaving one stores the header.
    for (QLineEdit *box :
         std::initializer_list<QLineEdit *>{dedtMan, dedtHp, dedtMail, dedtKun, dedtHo, dedtIno,
                                            dedtNum, dedtCman, dedtChp, dedtCmail})
        connect(box, &QLineEdit::editingFinished, this, &TaxInvoiceForm::postHeader);
    // activated comes from a user's choice and not from setCurrentIndex, so showing another
    // invoice does not write back to it. The index itself is the stored code: the first entry is
    // "0", the second "1".
    connect(cmbGubn, &QComboBox::activated, this,
            [this](int index) { writeHeader(u"tmgubn"_s, QString::number(index)); });
    connect(cmbChk, &QComboBox::activated, this,
            [this](int index) { writeHeader(u"tmchk"_s, QString::number(index)); });
    // clicked is not emitted by setChecked, so afterHeaderReaction can set the box without a
    // write. Off is stored as one space, not as "0" or an empty text.
    connect(chkTaxbill, &QCheckBox::clicked, this,
            [this](bool on) { writeHeader(u"tmtaxbill"_s, on ? u"1"_s : u" "_s); });
    connect(meditHdate, &QDateEdit::editingFinished, this,
            [this] { writeHeader(u"tmhdate"_s, meditHdate->ymd()); });
    connect(BitBtn1, &QPushButton::clicked, this, &TaxInvoiceForm::btnDeleteClick);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TaxInvoiceForm::btnDiscardClick);
    connect(BitBtn6, &QPushButton::clicked, this, &TaxInvoiceForm::btnTaxPrintClick);
    connect(btnViwRSlip, &QPushButton::clicked, this, &TaxInvoiceForm::btnViwRSlipClick);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    connect(&cdstDetail, &ClientDataSet::afterInsert, this, &TaxInvoiceForm::lineAfterInsert);
    connect(&cdstDetail, &ClientDataSet::fieldChanged, this, &TaxInvoiceForm::lineFieldChange);
    dgrdOut->setEditGuard(
        [this](int row, const QString &field) { return lineEditGuard(row, field); });
    connect(dgrdOut, &QWidget::customContextMenuRequested, this, &TaxInvoiceForm::lineKindMenu);
    // Entering the lines or the invoice without a current invoice asks for "계산서추가" first.
    m_needInvoice = {dgrdOut};
    // The search covers nested children but runs once: a box created in these panels after this
    // point does not ask for an invoice on focus.
    for (QWidget *panel : {AdvPanel21, pnlOutMain})
        for (QWidget *w : panel->findChildren<QWidget *>())
            if (w->focusPolicy() != Qt::NoFocus)
                m_needInvoice << w;
    for (QWidget *w : std::as_const(m_needInvoice))
        w->installEventFilter(this);
    // A line being typed is stored when the focus leaves the grid for another box of the window
    // (after the cell editor handed its text over), on the purchase side as on the sales side:
    // a line left being typed while the remark is written would stay unsaved.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        auto inGrid = [this](QWidget *w) {
            return w && (w == dgrdOut || dgrdOut->isAncestorOf(w));
        };
        // Acts when focus goes from the grid, or its cell editor, to another widget of this
        // window. Moves inside the grid are skipped, and so is a null target, which Qt reports
        // when the application loses focus; switching programs therefore does not post a
        // half-typed line.
        if (!inGrid(old) || inGrid(now) || !now || !isAncestorOf(now))
            return;
        // The zero timer lets the current focus handling finish before the post. The state is
        // tested when the timer fires, because the line may have been posted or cancelled by then;
        // with this as context, the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (cdstDetail.isActive() && cdstDetail.state() != ClientDataSet::State::Browse)
                (void)cdstDetail.post();
        });
    });
    installEnterAsTab(this);
}

Result<void> TaxInvoiceForm::FormCreate()
{
    bindBoxes();
    {
        // These start values matter on a day without invoices: afterHeaderReaction then leaves
        // both combos alone, and btnMastInsertClick stores their indices in the new header.
        const QSignalBlocker a(cmbGubn), b(cmbChk);
        cmbGubn->setCurrentIndex(0);
        cmbChk->setCurrentIndex(0);
    }
    meditHdate->setYmd(context().signIn.gsServerDate);
    for (QLineEdit *box : {edtOutKumk, edtOutVat, edtOutTkumk})
        box->clear();
    return EntryForm::FormCreate();
}

void TaxInvoiceForm::bindBoxes()
{
    // dedtCcode is bound here but is absent from the boxes that post on leaving: custHelpClick
    // writes the customer code, together with the contact columns that belong to it.
    for (auto [box, field] : {std::pair{dedtMan, u"tmman"_s}, std::pair{dedtHp, u"tmhp"_s},
                              std::pair{dedtMail, u"tmmail"_s}, std::pair{dedtKun, u"tmkun"_s},
                              std::pair{dedtHo, u"tmho"_s}, std::pair{dedtIno, u"tmino"_s},
                              std::pair{dedtNum, u"tmnum"_s}, std::pair{dedtCcode, u"tmccode"_s},
                              std::pair{dedtCman, u"tmcman"_s}, std::pair{dedtChp, u"tmchp"_s},
                              std::pair{dedtCmail, u"tmcmail"_s}})
        box->setDataField(&cdstMast, field);
    dmemRefer1->setDataField(&cdstMast, u"tmrefer1"_s);
}

void TaxInvoiceForm::openLookups()
{
    // Run again by reset(): a customer registered meanwhile is found afterwards.
    const QString mid = context().signIn.gsMemberId;
    // Both lists are tried before failures are shown, and showCompany runs in either case; it
    // blanks the company boxes if their list did not open.
    ListOpener lists(host().sckiTotal());
    lists.open(cdstCust, u"dstpFind1"_s, taxsql::customers(), {mid});
    lists.open(cdstEnter, u"dstpFind2"_s, taxsql::company(), {mid});
    lists.showFailures();
    showCompany();
}

bool TaxInvoiceForm::openCustomers()
{
    ListOpener lists(host().sckiTotal());
    lists.open(cdstCust, u"dstpFind1"_s, taxsql::customers(), {context().signIn.gsMemberId});
    lists.showFailures();
    return !lists.failed();
}

void TaxInvoiceForm::showCompany()
{
    // Without a company row each text is empty, so values of an earlier load do not remain in the
    // boxes.
    const bool known = cdstEnter.isActive() && !cdstEnter.isEmpty();
    auto text = [&](const QString &field) {
        return known ? cdstEnter.fieldByName(field).asString() : QString();
    };
    edtEno->setText(text(u"eno"_s));
    edtEname->setText(text(u"ename"_s));
    edtEowner->setText(text(u"eowner"_s));
    // Empty parts still get their separators; with no company the join gives two spaces, which
    // trimmed turns into an empty text.
    edtEaddr->setText(
        QStringList{text(u"eaddr1"_s), text(u"eaddr2"_s), text(u"eaddr3"_s)}.join(u' ').trimmed());
    edtEstatus->setText(text(u"estatus"_s));
    edtEitem->setText(text(u"eitem"_s));
}

QString TaxInvoiceForm::headerText(const QString &field) const
{
    // An empty text stands for "no invoice", so callers can fill their boxes without testing for
    // one, and fieldByName is not reached on a day without invoices.
    if (!dayHasSlips())
        return {};
    // The cast is needed because fieldByName is not callable on a const data set; the field is
    // just read, so the method stays const in effect.
    return const_cast<ClientDataSet &>(cdstMast).fieldByName(field).asString();
}

bool TaxInvoiceForm::hasLines() const
{
    return cdstDetail.isActive() && !cdstDetail.isEmpty();
}

void TaxInvoiceForm::showCustomerBlock()
{
    edtCno->setText(headerText(u"cno"_s));
    edtCname->setText(headerText(u"cname"_s));
    edtCowner->setText(headerText(u"cowner"_s));
    edtCaddr->setText(headerText(u"caddr1"_s) + headerText(u"caddr2"_s) + headerText(u"caddr3"_s));
    edtCstatus->setText(headerText(u"cstatus"_s));
    edtCitem->setText(headerText(u"citem"_s));
}

// The shown invoice (after every header reaction, also when a caller opens the window at one).
void TaxInvoiceForm::afterHeaderReaction()
{
    // Without an invoice the combos keep their current choice, since it is the input for the next
    // new header, while the text boxes below become empty.
    const bool any = dayHasSlips();
    edtNo->setText(headerText(u"tmno"_s));
    {
        const QSignalBlocker a(cmbGubn), b(cmbChk);
        // A converted invoice ("2") has no taxation choice; a blank 청구/영수 is 청구.
        const QString gubn = headerText(u"tmgubn"_s).trimmed();
        cmbGubn->setCurrentIndex(!any                               ? cmbGubn->currentIndex()
                                 : gubn == u"1"_s                   ? 1
                                 : gubn == u"0"_s || gubn.isEmpty() ? 0
                                                                    : -1);
        const QString chk = headerText(u"tmchk"_s).trimmed();
        cmbChk->setCurrentIndex(!any                             ? cmbChk->currentIndex()
                                : chk.isEmpty() || chk == u"0"_s ? 0
                                : chk == u"1"_s                  ? 1
                                                                 : -1);
    }
    chkTaxbill->setChecked(headerText(u"tmtaxbill"_s) == u"1"_s);
    const QString hdate = headerText(u"tmhdate"_s).trimmed();
    // The fallback date goes into the box and not into the column. It can still be stored later:
    // when editing in the box finishes, writeHeader sees a value that differs from the column.
    meditHdate->setYmd(hdate.size() == 8 ? hdate : context().signIn.gsServerDate);
    showCustomerBlock();
    showWholeWon();
    // m_taxLock is the result of the last stateLock call, so the label is right only if the lock
    // was worked out for this invoice beforehand.
    lblMsg->setText(m_taxLock.status);
    showOwnBoxes();
}

void TaxInvoiceForm::showWholeWon()
{
    if (!cdstMast.isActive() || !dayHasSlips()) {
        for (QLineEdit *box : {edtOutKumk, edtOutVat, edtOutTkumk})
            box->clear();
        return;
    }
    const WholeWon won = wholeWon(cdstMast.fieldByName(u"tmkumk"_s).asDecimal(),
                                  cdstMast.fieldByName(u"tmvat"_s).asDecimal());
    edtOutKumk->setText(numberText(won.supply));
    edtOutVat->setText(numberText(won.tax));
    // The shares are computed from the header amounts, not stored in the lines, so a changed
    // header alters no line record and the grid has to be repainted explicitly.
    edtOutTkumk->setText(numberText(won.total));
    // The lines' shares follow the boxes.
    dgrdOut->viewport()->update();
}

QString TaxInvoiceForm::lineShare(int row, const QString &field)
{
    const int f = cdstDetail.fieldIndex(field);
    // The range test protects the at(row) below, which requires a valid index.
    if (f < 0 || !cdstMast.isActive() || row < 0 || row >= cdstDetail.recordCount())
        return {};
    const int n = cdstDetail.fieldIndex(u"tdsno"_s);
    QList<Decimal> lines, numbers;
    // One line's share depends on the others, so the whole list is collected even for a single
    // cell. Both lists get one entry per record; without a tdsno column a default Decimal fills
    // the place, which keeps them the same length.
    for (int r = 0; r < cdstDetail.recordCount(); ++r) {
        lines << Decimal::fromText(cdstDetail.textAt(r, f));
        numbers << (n < 0 ? Decimal() : Decimal::fromText(cdstDetail.textAt(r, n).trimmed()));
    }
    const WholeWon won = wholeWon(cdstMast.fieldByName(u"tmkumk"_s).asDecimal(),
                                  cdstMast.fieldByName(u"tmvat"_s).asDecimal());
    // A field other than tdvat is shared out from the supply amount, so callers should pass tdkumk
    // or tdvat.
    return wholeWonShares(lines, field == u"tdvat"_s ? won.tax : won.supply, numbers)
        .at(row)
        .toText();
}

SlipLock TaxInvoiceForm::stateLock(const SlipLockInput &input) const
{
    // Stored although the method is const, because SlipLock has no place for the discard right and
    // the status text; applyLock and writeHeader read them from m_taxLock. The values must follow
    // the field order of TaxLockInput: swapping the two bools would still compile.
    m_taxLock = taxLockFor({m_side, input.viewOnly, input.dateOpen, input.state});
    SlipLock lock;
    lock.insert = m_taxLock.insert;
    // One edit right drives the header, its boxes, the totals and the grid together. For a sales
    // invoice in state "1" these are all off, while insert stays on if the date is open and the
    // window is not view-only.
    lock.header = m_taxLock.edit;
    lock.headerBoxes = m_taxLock.edit;
    lock.totals = m_taxLock.edit;
    lock.gridEditable = m_taxLock.edit;
    lock.gridAppend = m_taxLock.edit;
    lock.actions = m_taxLock.remove;
    lock.transfer = m_taxLock.send;
    return lock;
}

void TaxInvoiceForm::applyLock(const SlipLock &lock)
{
    spedMastInsert->setEnabled(lock.insert);
    // Disabling a panel disables its children too, so the single boxes need no handling here.
    for (QWidget *panel : {AdvPanel21, pnlOutMain, AdvPanel2})
        panel->setEnabled(lock.header);
    dgrdOut->setReadOnly(!lock.gridEditable);
    dgrdOut->setAppendOnArrowDown(lock.gridAppend);
    dgrdOut->setSelectionBehavior(lock.gridEditable ? QAbstractItemView::SelectItems
                                                    : QAbstractItemView::SelectRows);
    // Delete and discard are taken from m_taxLock because they can differ: a sent sales invoice
    // can be discarded but not deleted. stateLock must therefore have run before this method.
    BitBtn1->setEnabled(m_taxLock.remove);
    AdvGlowButton1->setEnabled(m_taxLock.discard);
    lblMsg->setText(m_taxLock.status);
}

void TaxInvoiceForm::writeHeader(const QString &field, const QString &value)
{
    if (!dayHasSlips() || !m_taxLock.edit)
        return;
    // Leaving the date box without a change ends here, so the record is not put into edit for
    // nothing.
    if (cdstMast.fieldByName(field).asString() == value)
        return;
    RefreshGuard guard(*this);
    // A record already in edit is left so: what the user typed into other header boxes is kept and
    // goes out with the same post.
    if (cdstMast.state() == ClientDataSet::State::Browse && !cdstMast.edit()) {
        showError(cdstMast.lastError().message);
        return;
    }
    cdstMast.fieldByName(field).setValue(value);
    postHeader();
}

// The filter does not swallow the focus event. The answer of focusNeedsInvoice is ignored here,
// since its message and focus move are the effect wanted, and the event goes on to the base class.
bool TaxInvoiceForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Only a move the user made asks; the window getting active does not.
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason
            || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
            focusNeedsInvoice(static_cast<QWidget *>(watched));
    }
    return EntryForm::eventFilter(watched, event);
}

bool TaxInvoiceForm::focusNeedsInvoice(QWidget *target)
{
    if (!dayHasSlips()) {
        showMessage(u" 계산서 추가작업을 먼저 하십시오."_s);
        // setFocus without an argument uses Qt::OtherFocusReason, which eventFilter does not react
        // to, so this move cannot bring up the message again.
        spedMastInsert->setFocus();
        return true;
    }
    // Entering the lines stores a header being edited.
    if (target == dgrdOut && cdstMast.state() == ClientDataSet::State::Edit)
        postHeader();
    return false;
}

// --- pickers

std::optional<TaxInvoiceForm::PickedCustomer> TaxInvoiceForm::pickCustomer()
{
    // Returns nothing both for a cancelled picker and for a failure; a failure has already been
    // reported, so callers simply stop. The header is not touched here, which lets custHelpClick
    // and btnMastInsertClick share the method.
    HlpOneArgs args;
    // Three columns are displayed; the remaining ones are fetched along so that the callers can
    // fill the header from the chosen row without another query.
    args.sql = u"select cname, cno, ccode, cowner, cstatus, citem, ctman, cthp, ctemail "
               "from customer where member_mid = :p_mid"_s;
    args.params = {context().signIn.gsMemberId};
    args.fields = u"cname;cno;ccode"_s;
    args.headers = u"거래처명;사업자번호;코드"_s;
    args.widths = u"100;90;40"_s;
    args.searchText = edtCname->text();
    offerCustomerWindow(args, &host());
    const LookupPick picked = fHlpOne(context(), host(), args);
    if (!picked) {
        showError(picked.error().message);
        return std::nullopt;
    }
    // Two levels of result: the outer one is a failed lookup, handled above, and an empty inner
    // value is a cancelled picker, which needs no message.
    if (!picked.value())
        return std::nullopt;
    const LookupRow &row = *picked.value();
    // The server may have gone while the picker was open: one message, nothing changed.
    Result<QString> member =
        fCustMember(host().SQLConnection(), context().signIn, row.value(u"ccode"_s));
    if (!member) {
        showError(member.error().message);
        return std::nullopt;
    }
    // A customer added through the picker's window is in the list from now on.
    if (!openCustomers())
        return std::nullopt;
    return PickedCustomer{row, member.value()};
}

void TaxInvoiceForm::custHelpClick()
{
    if (!dayHasSlips() || !m_taxLock.edit)
        return;
    // Picked before the record goes into edit, so a cancelled picker leaves the header's state as
    // it was.
    const std::optional<PickedCustomer> picked = pickCustomer();
    if (!picked)
        return;
    const LookupRow &row = picked->row;
    const QString ccode = row.value(u"ccode"_s);
    {
        RefreshGuard guard(*this);
        if (cdstMast.state() == ClientDataSet::State::Browse && !cdstMast.edit()) {
            showError(cdstMast.lastError().message);
            return;
        }
        cdstMast.fieldByName(u"tmccode"_s).setValue(ccode);
        cdstMast.fieldByName(u"tmcman"_s).setValue(row.value(u"ctman"_s));
        cdstMast.fieldByName(u"tmchp"_s).setValue(row.value(u"cthp"_s));
        cdstMast.fieldByName(u"tmcmail"_s).setValue(row.value(u"ctemail"_s));
        cdstMast.fieldByName(u"tmcmid"_s).setValue(picked->member);
        // showCustomerBlock reads these fields from the header record, so they are set along with
        // the code to show the new customer at once.
        for (const QString &f : {u"cno"_s, u"cname"_s, u"cowner"_s, u"cstatus"_s, u"citem"_s})
            cdstMast.fieldByName(f).setValue(row.value(f));
        if (m_side == TradeSide::Purchase)
            cdstMast.fieldByName(u"tmcscode"_s).clear();
    }
    // Called after the guard's block has ended, unlike in writeHeader, where the guard also spans
    // the post. customerChanged comes last, so a side's follow-up finds the new values already in
    // the header.
    postHeader();
    showCustomerBlock();
    customerChanged();
}

void TaxInvoiceForm::pickPersonInCharge()
{
    if (!dayHasSlips() || !m_taxLock.edit)
        return;
    HlpOneArgs args;
    // Offers only users of the signed-in member whose pcuse is '0'. Phone and mail are not
    // displayed but are copied to the header with the name, so the three always come from one
    // person.
    args.sql = u"select puname, puid, pthp, ptemail from puser where member_mid = :p_mid "
               "and pcuse = '0'"_s;
    args.params = {context().signIn.gsMemberId};
    args.fields = u"puname;puid"_s;
    args.headers = u"사용자명;"_s + m_texts.personHeader;
    args.widths = u"115;115"_s;
    args.searchText = dedtMan->text();
    const LookupPick picked = fHlpOne(context(), host(), args);
    if (!picked) {
        showError(picked.error().message);
        return;
    }
    if (!picked.value())
        return;
    {
        RefreshGuard guard(*this);
        if (cdstMast.state() == ClientDataSet::State::Browse && !cdstMast.edit())
            return;
        cdstMast.fieldByName(u"tmman"_s).setValue(picked.value()->value(u"puname"_s));
        cdstMast.fieldByName(u"tmhp"_s).setValue(picked.value()->value(u"pthp"_s));
        cdstMast.fieldByName(u"tmmail"_s).setValue(picked.value()->value(u"ptemail"_s));
    }
    postHeader();
}

// --- new invoice

InsertResult TaxInvoiceForm::btnMastInsertClick()
{
    AppContext &ctx = context();
    // Taking the focus away first makes a box still being typed in emit editingFinished, so its
    // value is handled before the checks below.
    edtNo->setFocus();
    const QString date = dayText();
    // A missing dmBase1 counts as a closed date: without the means to check, no invoice is added.
    if (!ctx.dmBase1() || !ctx.dmBase1()->fSlipOpen(date)) {
        showMessage(u"마감일이전에는 계산서 추가가 불가합니다"_s);
        return {};
    }
    if (!leaveAllowed())
        return {};
    // This number is for the question only. The one used afterwards is what insertTaxInvoice
    // returns, so the code does not rely on the two being equal.
    const Result<QString> expected =
        peekTaxNumber(host().SQLConnection(), kTaxFormHeadOffice, date, sideCode(m_side));
    if (!expected) {
        showError(expected.error().message);
        return {};
    }
    // Cuts an eight-digit date into parts: "20240315" is shown as "2024.03.15", followed by the
    // expected number and the side's own ending.
    const QString question = date.left(4) + u"."_s + date.mid(4, 2) + u"."_s + date.mid(6, 2)
                             + u" 일자에 "_s + expected.value() + m_texts.insertQuestionEnd;
    if (fMsgBox(question, u"새로운 세금계산서를 추가하시겠습니까?."_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES) {
        cdstMast.last();
        return {};
    }
    // The customer comes first; a cancelled picker leaves nothing behind.
    const std::optional<PickedCustomer> picked = pickCustomer();
    if (!picked)
        return {};
    const LookupRow &customer = picked->row;
    const QString ccode = customer.value(u"ccode"_s);
    auto own = [this](const QString &field) {
        return cdstEnter.isActive() && !cdstEnter.isEmpty()
                   ? cdstEnter.fieldByName(field).asString()
                   : QString();
    };
    // State "3" keeps the new invoice editable, as taxInvoiceLock treats "0" and "1" as sent. A
    // combo without a choice has index -1, for example after a converted invoice was shown; max
    // turns that into "0". Amounts start at zero because there are no lines yet.
    QVariantMap columns{
        {u"tmsucode"_s, u"##########"_s},
        {u"tmccode"_s, ccode},
        {u"tmcman"_s, customer.value(u"ctman"_s)},
        {u"tmchp"_s, customer.value(u"cthp"_s)},
        {u"tmcmail"_s, customer.value(u"ctemail"_s)},
        {u"tmcmid"_s, picked->member},
        {u"tmhdate"_s, meditHdate->ymd()},
        {u"tmcchk"_s, u"3"_s},
        {u"tmgubn"_s, QString::number(std::max(cmbGubn->currentIndex(), 0))},
        {u"tmchk"_s, QString::number(std::max(cmbChk->currentIndex(), 0))},
        {u"tmman"_s, own(u"etman"_s)},
        {u"tmhp"_s, own(u"ethp"_s)},
        {u"tmmail"_s, own(u"etemail"_s)},
        {u"tmkun"_s, u"0"_s},
        {u"tmho"_s, u"0"_s},
        {u"tmino"_s, u"0"_s},
        {u"tmnum"_s, u"1"_s},
        {u"tmkumk"_s, u"0"_s},
        {u"tmvat"_s, u"0"_s},
        {u"tmtkumk"_s, u"0"_s},
    };
    // Runs after the defaults and before the insert, so a side can add columns or replace a
    // default.
    fillNewHeader(columns);
    const Result<QString> number = insertTaxInvoice(host().SQLConnection(), kTaxFormHeadOffice,
                                                    date, sideCode(m_side), columns);
    if (!number) {
        showError(u"세금계산서가 저장되지 않았습니다.\r\r"_s + number.error().message);
        return {};
    }
    // The list is read again to contain the new row, then the number is put into the box and
    // edtNoExit is called directly, because setText does not emit editingFinished.
    pMastOpen();
    edtNo->setText(number.value());
    edtNoExit();
    dgrdOut->setFocus();
    return {true, number.value()};
}

}   // namespace korvo
