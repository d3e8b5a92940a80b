/*
 * Builds the cross-table price window, connects its controls and keeps their enabled states in
 * step; the methods in inpcustupr1_data.cpp run the queries, lay out the columns and start the
 * price change. The constructor creates the widgets before connecting them, and FormCreate later
 * fills in the sign-in values and attaches the data set to the grid. A changed choice goes through
 * choicesChanged, which makes a new query possible and leaves range mode. Once the form is
 * created, setRange decides from its argument and m_viewOnly which range actions are enabled and
 * how the grid selects.
 */
#include "master/inpcustupr1.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "master/custuprshared.h"
#include "platform/ui/busyindicator.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/searchbox.h"
#include "platform/ui/workbookexport.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kRangeHint = u"[마우스오른쪽 클릭] 으로 작업 가능."_s;

// Wraps one set of radio buttons in a titled box with its own QButtonGroup, so checking a button
// clears just the others of that set. The list must not be empty, because its first button becomes
// the default.
QWidget *choiceBox(QWidget *parent, const QString &title, const QList<QRadioButton *> &buttons)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(title, box));
    auto *group = new QButtonGroup(box);
    for (QRadioButton *b : buttons) {
        // The buttons were created for the window; the box takes them over and deletes them with
        // itself.
        b->setParent(box);
        group->addButton(b);
        row->addWidget(b);
    }
    // Runs before connectEvents, so setting the default does not call choicesChanged.
    buttons.first()->setChecked(true);
    return box;
}

}   // namespace

TfrmInpCustupr1::TfrmInpCustupr1(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmInpCustUpr1"_s, u"거래처별 단가조회"_s), parent)
{
    adoptDataSets({{&cdstCustupr, u"cdstCustupr"_s}, {&cdsSql, u"cdsSql"_s}});
    cdstCustupr.setReadOnly(true);
    // Refuses deletion of any row, with the same false answer cdstCustuprBeforeDelete gives in the
    // editable price window.
    cdstCustupr.beforeDelete = [](ClientDataSet &) { return false; };
    // Must come before connectEvents, which dereferences the widget pointers set here.
    buildUi();
    connectEvents();
}

// Members such as cdstCustupr are destroyed before the base class deletes the child widgets.
// Detaching the grid first keeps it from holding a data set that no longer exists.
TfrmInpCustupr1::~TfrmInpCustupr1()
{
    grdCustupr->setDataSet(nullptr);
}

QWidget *TfrmInpCustupr1::buildChoices()
{
    auto *choices = new QWidget(this);
    auto *grid = new QGridLayout(choices);
    grid->setContentsMargins(0, 0, 0, 0);
    rbtnSale = makeNamed<QRadioButton>(this, u"rbtnSale"_s, u"매출"_s);
    rbtnBuy = makeNamed<QRadioButton>(this, u"rbtnBuy"_s, u"매입"_s);
    rbtnBoth = makeNamed<QRadioButton>(this, u"rbtnBoth"_s, u"매출/매입"_s);
    rbtnAllCust = makeNamed<QRadioButton>(this, u"rbtnAllCust"_s, u"전체"_s);
    rbtnSupr = makeNamed<QRadioButton>(this, u"rbtnSupr"_s, u"납품단가"_s);
    rbtnOupr = makeNamed<QRadioButton>(this, u"rbtnOupr"_s, u"발주단가"_s);
    rbtnWupr = makeNamed<QRadioButton>(this, u"rbtnWupr"_s, u"입고단가"_s);
    rbtnByName = makeNamed<QRadioButton>(this, u"rbtnByName"_s, u"거래처명칭순"_s);
    rbtnByCode = makeNamed<QRadioButton>(this, u"rbtnByCode"_s, u"거래처코드순"_s);
    // The first entry of each list is the start value: the window opens with 매출, 납품단가 and 거래처명칭순.
    grid->addWidget(choiceBox(choices, u"거래구분"_s, {rbtnSale, rbtnBuy, rbtnBoth, rbtnAllCust}),
                    0, 0);
    grid->addWidget(choiceBox(choices, u"단가보기"_s, {rbtnSupr, rbtnOupr, rbtnWupr}), 0, 1);
    grid->addWidget(choiceBox(choices, u"거래처순서"_s, {rbtnByName, rbtnByCode}), 1, 0);
    cmbUpr = makeNamed<QComboBox>(this, u"cmbUpr"_s);
    auto *upr = new QHBoxLayout;
    upr->addWidget(new QLabel(u"회원단가"_s, this));
    upr->addWidget(cmbUpr, 1);
    grid->addLayout(upr, 1, 1);
    return choices;
}

void TfrmInpCustupr1::buildUi()
{
    edtScode = makeNamed<ButtonEdit>(this, u"edtScode"_s);
    edtScode->setMaxLength(10);
    edtScode->setFixedWidth(110);
    elblSiteName = makeNamed<QLabel>(this, u"elblSiteName"_s);
    elblSiteName->setMinimumWidth(140);
    edtSearch = makeNamed<QLineEdit>(this, u"edtSearch"_s);
    btnQuery = makeNamed<QPushButton>(this, u"btnQuery"_s, u"거래처별 단가조회"_s);
    aniSearch = makeNamed<BusyIndicator>(this, u"aniSearch"_s);
    aniSearch->hide();
    grdCustupr = makeNamed<DataGrid>(this, u"grdCustupr"_s);
    grdCustupr->setReadOnly(true);
    // Without this policy Qt does not emit customContextMenuRequested, and the popup menu would
    // not open.
    grdCustupr->setContextMenuPolicy(Qt::CustomContextMenu);
    lblMainitem = makeNamed<QLabel>(this, u"lblMainitem"_s);
    bbtnClose = makeNamed<QPushButton>(this, u"bbtnClose"_s, u"작업종료"_s);
    btnRan1 = makeNamed<QPushButton>(this, u"btnRan1"_s, u"범위지정"_s);
    btnRan2 = makeNamed<QPushButton>(this, u"btnRan2"_s, u"단가변경"_s);
    btnRan3 = makeNamed<QPushButton>(this, u"btnRan3"_s, u"범위해제"_s);
    for (QPushButton *b : {bbtnClose, btnRan1, btnRan2, btnRan3})
        b->setToolTip(kRangeHint);
    m_popup = makeNamed<QMenu>(this, u"PopupMenu1"_s);
    mitmRan1 = m_popup->addAction(u"범위지정"_s, this, &TfrmInpCustupr1::btnRan1Click);
    mitmRan2 = m_popup->addAction(u"단가변경"_s, this, &TfrmInpCustupr1::btnRan2Click);
    mitmRan3 = m_popup->addAction(u"범위해제"_s, this, &TfrmInpCustupr1::btnRan3Click);
    m_popup->addSeparator();
    m_popup->addAction(u"엑셀로 저장하기"_s, this, &TfrmInpCustupr1::exportToExcel);
    // No range exists yet, so changing and cancelling start disabled; setRange takes over these
    // states from FormCreate on.
    btnRan2->setEnabled(false);
    btnRan3->setEnabled(false);
    mitmRan2->setEnabled(false);
    mitmRan3->setEnabled(false);

    auto *row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(u"창고코드"_s, this));
    row1->addWidget(edtScode);
    row1->addWidget(elblSiteName);
    row1->addWidget(buildChoices(), 1);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(u"자재검색"_s, this));
    row2->addWidget(edtSearch, 1);
    row2->addWidget(btnQuery);
    row2->addWidget(aniSearch);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblMainitem, 1);
    for (QPushButton *b : {btnRan1, btnRan2, btnRan3, bbtnClose})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addWidget(grdCustupr, 1);
    layout->addLayout(buttons);
    // Panel 0 takes the row count; panel 1 takes the current material and, during a query, the
    // progress text.
    stsbWork = makeNamed<StatusPanels>(this, u"stsbWork"_s);
    stsbWork->addPanel(150);
    stsbWork->addPanel(400);
    layout->addWidget(stsbWork);
    setMinimumSize(940, 540);
    resize(1000, 580);
    installEnterAsTab(this);
}

void TfrmInpCustupr1::connectEvents()
{
    connect(edtScode, &ButtonEdit::buttonClicked, this, &TfrmInpCustupr1::siteLookup);
    // With a code in the box the handler answers false and does nothing itself; an empty or blank
    // box opens the warehouse lookup instead.
    setEnterHandler(edtScode, [this] {
        if (!edtScode->text().trimmed().isEmpty())
            return false;
        siteLookup();
        return true;
    });
    for (QRadioButton *b : {rbtnSale, rbtnBuy, rbtnBoth, rbtnAllCust, rbtnSupr, rbtnOupr, rbtnWupr,
                            rbtnByName, rbtnByCode})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // A switch toggles two buttons, one off and one on. Reacting to the one going on runs
            // choicesChanged once for that switch.
            if (on)
                choicesChanged();
        });
    // "매입" looks at receipt prices, every other kind at delivery prices.
    for (QRadioButton *b : {rbtnSale, rbtnBuy, rbtnBoth, rbtnAllCust})
        connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
            // Checking 매입 also checks 입고단가, and moving on to 전체 checks 납품단가 again. A price kind
            // picked by hand, such as 발주단가, therefore lasts until the customer kind changes. If
            // the price button really changes, its own toggle calls choicesChanged a second time,
            // which is harmless because that call just sets the same states again.
            if (on)
                (b == rbtnBuy ? rbtnWupr : rbtnSupr)->setChecked(true);
        });
    connect(cmbUpr, &QComboBox::currentIndexChanged, this, &TfrmInpCustupr1::showMemberPrice);
    connect(edtSearch, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (cdstCustupr.isActive())
            searchByName(cdstCustupr, text);
    });
    attachSearchKeys(edtSearch, cdstCustupr);
    // Lets eventFilter see the search box lose focus.
    edtSearch->installEventFilter(this);
    connect(btnQuery, &QPushButton::clicked, this, &TfrmInpCustupr1::btnQueryClick);
    connect(btnRan1, &QPushButton::clicked, this, &TfrmInpCustupr1::btnRan1Click);
    connect(btnRan2, &QPushButton::clicked, this, &TfrmInpCustupr1::btnRan2Click);
    connect(btnRan3, &QPushButton::clicked, this, &TfrmInpCustupr1::btnRan3Click);
    connect(bbtnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    connect(grdCustupr, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A scroll area reports this position in viewport coordinates, so the viewport, not the
        // grid, has to map it.
        m_popup->popup(grdCustupr->viewport()->mapToGlobal(pos));
    });
    connect(&cdstCustupr, &ClientDataSet::dataChanged, this,
            &TfrmInpCustupr1::cdstCustuprDataChange);
    // Moving to another cell may choose another customer by its column, while the data set's own
    // signals refresh the status line and the material line by row.
    connect(grdCustupr->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { gridCurrentChanged(); });
    connect(&cdstCustupr, &ClientDataSet::afterScroll, this, [this] {
        lblMainitem->setText(mainitemLine(cdsSql, m_host.sckiTotal(),
                                          cdstCustupr.fieldByName(u"macode"_s).asString()));
    });
}

Result<void> TfrmInpCustupr1::FormCreate()
{
    const SignInState &s = m_ctx.signIn;
    // A user with one warehouse gets it filled in; otherwise the box stays empty and btnQueryClick
    // asks for a warehouse.
    if (s.giSiteCount == 1) {
        edtScode->setText(s.gsDefaultScode);
        elblSiteName->setText(s.gsDefaultSname);
    }
    // View only: whole rows are selected and the three range buttons stay disabled.
    m_viewOnly = m_host.menuTag(u"mitmCustupr"_s) == 1;
    // Needs m_viewOnly from the line above, since setRange derives the button states and the
    // selection behaviour from it.
    setRange(false);
    // The first added name moves the box from index -1 to 0 and so calls showMemberPrice. The grid
    // has no data set at that point, so the call returns without building columns; keep the
    // filling ahead of setDataSet.
    for (const QString &name : s.gsUprNames)
        cmbUpr->addItem(name);
    cmbUpr->setCurrentIndex(0);
    grdCustupr->setDataSet(&cdstCustupr);
    buildColumns();
    return {};
}

// Tells the user to run the query first when the search box is left with text in it and no list is
// open. The event is passed on to the base, which does not swallow it, so the box still handles
// its focus loss.
bool TfrmInpCustupr1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtSearch && event->type() == QEvent::FocusOut && !cdstCustupr.isActive()
        && !edtSearch->text().isEmpty()) {
        showMessage(u"거래처별 단가조회 버튼 작업 후 검색하십시오."_s);
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmInpCustupr1::siteLookup()
{
    // pickWarehouse may overwrite the box, so the old code is kept to compare. Picking the same
    // warehouse again leaves the query button and a marked range as they are.
    const QString before = edtScode->text();
    if (!pickWarehouse(m_ctx, m_host, elblSiteName, edtScode))
        return;
    if (!edtScode->text().trimmed().isEmpty() && edtScode->text() != before)
        choicesChanged();
}

// btnQueryClick disables its button after a successful query; this is where it becomes usable
// again. Leaving range mode drops rows that were marked under the previous choices.
void TfrmInpCustupr1::choicesChanged()
{
    btnQuery->setEnabled(true);
    setRange(false);
}

void TfrmInpCustupr1::btnRan1Click()
{
    // setRange(true) does not check the right itself when it sets the selection mode, so this
    // caller must refuse view-only users and a closed list.
    if (!m_viewOnly && cdstCustupr.isActive())
        setRange(true);
}

void TfrmInpCustupr1::btnRan3Click()
{
    setRange(false);
}

// Switches range mode. On: whole rows, several at a time, no grid lines, and 단가변경 and 범위해제
// enabled. Off: single cells, so that a customer column can be picked. With a view-only right the
// three actions stay disabled and one whole row is selected.
void TfrmInpCustupr1::setRange(bool on)
{
    const bool allowed = !m_viewOnly;
    btnRan1->setEnabled(allowed && !on);
    mitmRan1->setEnabled(allowed && !on);
    for (QPushButton *b : {btnRan2, btnRan3})
        b->setEnabled(allowed && on);
    for (QAction *a : {mitmRan2, mitmRan3})
        a->setEnabled(allowed && on);
    grdCustupr->setSelectionBehavior(on || m_viewOnly ? QAbstractItemView::SelectRows
                                                      : QAbstractItemView::SelectItems);
    grdCustupr->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                    : QAbstractItemView::SingleSelection);
    grdCustupr->setShowGrid(!on);
    // Rows marked in one mode must not carry over into the other. The current cell is not
    // affected, so the chosen customer stays.
    grdCustupr->clearSelection();
}

void TfrmInpCustupr1::exportToExcel()
{
    // With a price name P and warehouse 01 the proposed name is "거래처별단가(P)-01.xls".
    exportGridToExcel(grdCustupr, u"거래처별단가("_s + cmbUpr->currentText() + u")-"_s
                                      + edtScode->text().trimmed() + u".xls"_s);
}

}   // namespace korvo
