/*
 * Shows the quotations received for one request side by side and turns the chosen supplier's into
 * a purchase order. openRequest stores the request, then pCreate reads suppliers, request lines
 * and quoted lines and builds m_slots and m_rows, from which the grid, the radio buttons and the
 * status bar are drawn. Switching the link type runs pCreate again, while choosing a supplier
 * redraws only the quantities. The order button hands the chosen slot's lines to the order-writing
 * dialog and closes this one when that is accepted.
 */
#include "purchase/inpordsub.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "app/kit/formopen.h"
#include "platform/ui/bandedheader.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/stringgrid.h"
#include "purchase/viwfavordtemp.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kAmountMask = u"###,###,###,##0"_s;
constexpr int kFirstSlotColumn = 4;   // after name, size, unit and quantity

// Each slot takes two neighbouring columns, price then amount: slot 0 has columns 4 and 5, slot 1
// has 6 and 7. Bands, hiding and cell writes all count on this layout.
int priceColumn(int slot)
{
    return kFirstSlotColumn + 2 * slot;
}

}   // namespace

TfrmInpOrdSub::TfrmInpOrdSub(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmInpOrdSub"_s, u"견적 비교"_s), parent)
{
    buildUi();
}

void TfrmInpOrdSub::buildUi()
{
    auto *main = new QVBoxLayout(this);
    DBAdvGrid1 = makeNamed<StringGrid>(this, u"DBAdvGrid1"_s);
    gridHeader = new BandedHeader(DBAdvGrid1);
    DBAdvGrid1->setHorizontalHeader(gridHeader);
    QList<GridColumn> columns{{u"stname"_s, u"품  명"_s, 170},
                              {u"stsize"_s, u"규  격"_s, 110},
                              {u"stun"_s, u"단위"_s, 40, Qt::AlignCenter},
                              quantityColumn(u"qty1"_s, u"수량"_s, 70)};
    // The pairs must be added in slot order, price before amount, to land where priceColumn looks
    // for them. The field names count from 1, the slots from 0.
    for (int i = 1; i <= kQuoteSlots; ++i) {
        columns << GridColumn(u"u"_s + QString::number(i), u"단가"_s, 80,
                              Qt::AlignRight | Qt::AlignVCenter, kAmountMask)
                << GridColumn(u"k"_s + QString::number(i), u"금액"_s, 90,
                              Qt::AlignRight | Qt::AlignVCenter, kAmountMask);
    }
    for (GridColumn &c : columns)
        c.readOnly = true;
    DBAdvGrid1->setColumns(columns);
    DBAdvGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBAdvGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    main->addWidget(DBAdvGrid1, 1);

    auto *slotsRow = new QHBoxLayout;
    m_slotGroup = new QButtonGroup(this);
    for (int i = 0; i < kQuoteSlots; ++i) {
        auto *cell = new QVBoxLayout;
        rbSlot[i] = makeNamed<QRadioButton>(this, u"rb"_s + QString::number(i + 1));
        edtTkumk[i] = makeNamed<QLineEdit>(this, u"edtTkumk"_s + QString::number(i + 1));
        edtTkumk[i]->setReadOnly(true);
        edtTkumk[i]->setAlignment(Qt::AlignRight);
        // The button's id is its slot index, so the group's checked id can be used directly as an
        // index into m_slots.
        m_slotGroup->addButton(rbSlot[i], i);
        cell->addWidget(rbSlot[i]);
        cell->addWidget(edtTkumk[i]);
        slotsRow->addLayout(cell);
    }
    main->addLayout(slotsRow);

    auto *bottom = new QHBoxLayout;
    rb6 = makeNamed<QRadioButton>(this, u"rb6"_s, u"기준자재 연결"_s);
    rb7 = makeNamed<QRadioButton>(this, u"rb7"_s, u"회원자재 연결"_s);
    // The link choice needs its own group; otherwise it would not be independent of the other
    // radio buttons under the same parent.
    auto *linkGroup = new QButtonGroup(this);
    linkGroup->addButton(rb6);
    linkGroup->addButton(rb7);
    // Set before the toggled signals are connected, so the default choice does not start a load.
    rb6->setChecked(true);
    btnOrder = makeNamed<QPushButton>(this, u"btnOrder"_s, u"발주서작성"_s);
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    // In a dialog, Enter presses an auto-default button; switching that off keeps Enter from
    // starting or closing anything by accident.
    for (QPushButton *b : {btnOrder, btnClose})
        b->setAutoDefault(false);
    bottom->addWidget(rb6);
    bottom->addWidget(rb7);
    bottom->addStretch(1);
    bottom->addWidget(btnOrder);
    bottom->addWidget(btnClose);
    main->addLayout(bottom);

    StatusBar1 = makeNamed<StatusPanels>(this, u"StatusBar1"_s);
    StatusBar1->addPanel(180);
    StatusBar1->addPanel(420);
    main->addWidget(StatusBar1);
    resize(960, 560);

    connect(btnOrder, &QPushButton::clicked, this, &TfrmInpOrdSub::btnOrderClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // One change of link toggles both buttons. Acting only on the one switched on gives a single
    // reload instead of two.
    connect(rb6, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            linkChanged();
    });
    connect(rb7, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            linkChanged();
    });
    // The button being switched off is ignored, so a change of supplier redraws the quantities
    // once.
    connect(m_slotGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            showQuantities();
    });
    connect(DBAdvGrid1, &QTableWidget::currentCellChanged, this, &TfrmInpOrdSub::showStatus);
    installEnterAsTab(this);
}

Result<void> TfrmInpOrdSub::FormCreate()
{
    if (m_key.no.trimmed().isEmpty()) {
        showMessage(u"견적을 비교할 견적의뢰서를 먼저 선택해 주십시오."_s);
        return DbError::abort();
    }
    // openRequest has already told the user why it failed, so the abort adds no message.
    if (!openRequest(m_key.scode.trimmed(), m_key.date.trimmed(), m_key.no.trimmed()))
        return DbError::abort();
    return {};
}

bool TfrmInpOrdSub::openRequest(const QString &scode, const QString &date, const QString &no)
{
    auto request =
        readQuotationRequest(m_host.SQLConnection(), m_ctx.signIn.gsMemberId, scode, date, no);
    if (!request) {
        showError(request.error().message);
        return false;
    }
    // Stored before pCreate, which takes the request from this member for each of its reads.
    m_request = request.value();
    return pCreate();
}

// The whole creation: the slots, then the lines of the chosen link.
bool TfrmInpOrdSub::pCreate()
{
    Connection &conn = m_host.SQLConnection();
    const QString mid = m_ctx.signIn.gsMemberId;
    // The three reads and the check for answers come before any member is changed, so a failure
    // during a reload leaves the earlier comparison intact on screen.
    auto suppliers = readQuoteSuppliers(conn, mid, m_request);
    if (!suppliers) {
        showError(suppliers.error().message);
        return false;
    }
    auto request = readRequestLines(conn, mid, m_request);
    if (!request) {
        showError(request.error().message);
        return false;
    }
    auto lines = readQuoteLines(conn, mid, m_request);
    if (!lines) {
        showError(lines.error().message);
        return false;
    }
    const QuoteSlots slots = quoteSlots(suppliers.value());
    if (slots.answered == 0) {
        // Nothing to compare: said so, and the window does not open.
        showMessage(u"견적서를 보낸 거래처가 없습니다."_s);
        return false;
    }
    m_slots = slots.slots;
    m_answered = slots.answered;
    // Needs the new m_slots: cell s of each row belongs to the supplier in m_slots[s]. Anything
    // but a checked rb7 means the base link.
    m_rows = compareRows(request.value(), m_slots, lines.value(),
                         rb7->isChecked() ? QuoteLink::Member : QuoteLink::Base);
    showSlots();
    showRows();
    // pCreate runs again on each change of link; the flag keeps the warning about too many
    // suppliers to one showing per window.
    if (!m_told) {
        m_told = true;
        if (m_answered > kQuoteSlots)
            showMessage(tooManySuppliersText(m_answered));
    }
    return true;
}

void TfrmInpOrdSub::showSlots()
{
    QList<BandedHeader::Band> bands;
    for (int i = 0; i < kQuoteSlots; ++i) {
        // With two suppliers, slots 0 and 1 are filled; from index 2 on the button, total and both
        // columns are hidden and emptied, which also clears what an earlier load left.
        const bool filled = i < m_slots.size();
        const QString name = filled ? m_slots[i].cname : QString();
        rbSlot[i]->setText(name);
        rbSlot[i]->setVisible(filled);
        edtTkumk[i]->setVisible(filled);
        edtTkumk[i]->setText(filled ? fFormatAmountW(m_slots[i].tkumk, 16) : QString());
        DBAdvGrid1->setColumnHidden(priceColumn(i), !filled);
        DBAdvGrid1->setColumnHidden(priceColumn(i) + 1, !filled);
        bands << BandedHeader::Band{priceColumn(i), 2, name};
    }
    // A chosen slot that is gone leaves nothing chosen.
    if (chosenSlot() >= m_slots.size()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for the clearing and then restored.
        m_slotGroup->setExclusive(false);
        for (QRadioButton *rb : rbSlot)
            rb->setChecked(false);
        m_slotGroup->setExclusive(true);
    }
    gridHeader->setBands(bands);
}

void TfrmInpOrdSub::showRows()
{
    DBAdvGrid1->clearRows();
    DBAdvGrid1->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const CompareRow &row = m_rows[r];
        // setCell takes the column first and the row second, the reverse of Qt's own table calls.
        DBAdvGrid1->setCell(0, r, row.stname);
        DBAdvGrid1->setCell(1, r, row.stsize);
        DBAdvGrid1->setCell(2, r, row.stunit);
        for (int s = 0; s < kQuoteSlots; ++s) {
            const QuoteCell &c = row.slot[s];
            // A supplier that did not quote the line shows nothing rather than a zero price.
            DBAdvGrid1->setCell(priceColumn(s), r, c.quoted ? c.upr.toText() : QString());
            DBAdvGrid1->setCell(priceColumn(s) + 1, r, c.quoted ? c.kumk.toText() : QString());
        }
    }
    showQuantities();
    if (!m_rows.isEmpty())
        DBAdvGrid1->setCurrentCell(0, 0);
    // Called directly as well, because with no rows no cell is made current and the old status
    // text would stay.
    showStatus();
}

// The quantity column shows the chosen supplier's quantity, else the first quoted one.
void TfrmInpOrdSub::showQuantities()
{
    const int chosen = chosenSlot();
    for (int r = 0; r < m_rows.size(); ++r) {
        const CompareRow &row = m_rows[r];
        // The test for a choice comes first because chosen is -1 when no supplier is picked and
        // must not be used as an index. A line the chosen supplier did not quote falls back to
        // shownQty().
        const bool own = chosen >= 0 && row.slot[chosen].quoted;
        DBAdvGrid1->setCell(3, r, (own ? row.slot[chosen].qty : row.shownQty()).toText());
    }
}

void TfrmInpOrdSub::showStatus()
{
    const int r = DBAdvGrid1->currentRow();
    // The current row is -1 in an empty grid, which shows "0 / 0" and a blank second panel. Row
    // index 2 of 10 shows "3 / 10".
    const bool on = r >= 0 && r < m_rows.size();
    StatusBar1->setPanelText(0, u"※자재갯수 : "_s + QString::number(on ? r + 1 : 0) + u" / "_s
                                    + QString::number(m_rows.size()));
    StatusBar1->setPanelText(1, on ? u" [ "_s + m_rows[r].stname + u" ] [ "_s + m_rows[r].stsize
                                         + u" ] [ "_s + m_rows[r].stunit + u" ]"_s
                                   : QString());
}

void TfrmInpOrdSub::linkChanged()
{
    // Until a request has been stored there is nothing to load, so the new choice simply waits for
    // pCreate to read it.
    if (!m_request.no.isEmpty())
        pCreate();
}

int TfrmInpOrdSub::chosenSlot() const
{
    // Gives -1 when no supplier is chosen, as well as before the group exists.
    return m_slotGroup ? m_slotGroup->checkedId() : -1;
}

void TfrmInpOrdSub::btnOrderClick()
{
    const int slot = chosenSlot();
    if (slot < 0 || slot >= m_slots.size()) {
        showMessage(u"거래처를 선택하여 주십시오."_s);
        return;
    }
    // Asked before the confirmation, so a user without the right to write orders is stopped before
    // answering any question.
    if (!TfrmViwFavOrdTemp::orderRightGiven(m_host))
        return;
    const QuoteSupplier &supplier = m_slots[slot];
    if (fMsgBox(u"≪ "_s + supplier.cname + u" ≫ 단가로 발주서를 작성하시겠습니까?  "_s,
                u"발주서 작성!"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES) {
        showMessage(u"사용자가 작업을 취소하였습니다."_s);
        return;
    }
    // Taken from m_rows, so the lines follow the link type now on screen. A supplier with no line
    // to order ends here, before the order dialog opens.
    const QList<QuoteOrderLine> lines = quoteOrderLines(m_rows, slot);
    if (lines.isEmpty()) {
        showMessage(u"≪ "_s + supplier.cname + u" ≫ 견적에 발주할 자재가 없습니다."_s);
        return;
    }
    const std::optional<int> made =
        runDialog(m_host, this, u"frmViwFavOrdTemp"_s, u"발주서 작성"_s,
                  handing(QuotationOrder{m_request, supplier.ccode, lines}));
    // A cancelled dialog, or one that gave no result, leaves the comparison open so that another
    // supplier can be chosen.
    if (made == QDialog::Accepted)
        accept();
}

}   // namespace korvo
