// The materials window: widgets, wiring and modes. Data and SQL are in inpmeitem_data.cpp.
#include "master/inpmeitem.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "master/inpmeitem_rules.h"
#include "master/meitemtools.h"
#include "master/viwidm.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/searchbox.h"

#include <QAction>
#include <QColor>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kPriceMask = u"###,###,###,##0"_s;
const QString kNoMaterials =
    u"취급자재가 존재하지 않습니다. \r\r취급자재추가버튼을 사용하여 자재추가 작업을 하십시오. "_s;

}   // namespace

// Construction leaves the widgets and their wiring complete but opens no materials; FormCreate
// does that. buildUi has to precede connectEvents, which connects the widgets it makes.
TfrmInpMeitem::TfrmInpMeitem(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host,
                 FormSpec::mdi(u"frmInpMeitem"_s, u"취급자재 관리"_s,
                               {true, placeAt(1, 1, 990, 590)}),
                 parent)
{
    adoptDataSets({{&cdstMeItem, u"cdstMeItem"_s},
                   {&cdstItem, u"cdstItem"_s},
                   {&cdstFind, u"cdstFind"_s},
                   {&cdsCustUpr, u"cdsCustUpr"_s},
                   {&cdsSql, u"cdsSql"_s}});
    buildUi();
    connectEvents();
}

TfrmInpMeitem::~TfrmInpMeitem()
{
    // The grids are child widgets and outlive the dataset members, which are destroyed before the
    // QWidget base deletes its children. They are unbound first so that none is left pointing at a
    // dataset that is gone.
    dgrdMeitem->setDataSet(nullptr);
    dgrdUse->setDataSet(nullptr);
    dgrdCustUpr->setDataSet(nullptr);
    // The datasets are members: take them from the object tree before it deletes children.
    for (ClientDataSet *ds : {&cdstMeItem, &cdstItem, &cdstFind, &cdsCustUpr, &cdsSql})
        ds->setParent(nullptr);
}

void TfrmInpMeitem::buildUi()
{
    pnlTop = makeNamed<QWidget>(this, u"pnlTop"_s);
    bbtnAllOpen = makeNamed<QPushButton>(pnlTop, u"bbtnAllOpen"_s, u"전체자재 Open"_s);
    bbtnAllOpen->setToolTip(u"취급자재 전체를 조회합니다."_s);
    auto *lblSearch = makeNamed<QLabel>(pnlTop, u"lblSearch"_s, u"자재명칭"_s);
    edtSearch = makeNamed<QLineEdit>(pnlTop, u"edtSearch"_s);
    edtSearch->setToolTip(u"자재명칭 일부를 입력후 [ENTER]"_s);
    bbtnEdit = makeNamed<QPushButton>(pnlTop, u"bbtnEdit"_s, u"수정모드"_s);
    bbtnAddItem = makeNamed<QPushButton>(pnlTop, u"bbtnAddItem"_s, u"취급자재추가"_s);
    bbtnRange = makeNamed<QPushButton>(pnlTop, u"bbtnRange"_s, u"범위"_s);
    bbtnChange = makeNamed<QPushButton>(pnlTop, u"bbtnChange"_s, u"변경"_s);
    bbtnRelease = makeNamed<QPushButton>(pnlTop, u"bbtnRelease"_s, u"해제"_s);
    auto *top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(bbtnAllOpen);
    top->addWidget(lblSearch);
    top->addWidget(edtSearch, 1);
    for (QPushButton *b : {bbtnEdit, bbtnAddItem, bbtnRange, bbtnChange, bbtnRelease})
        top->addWidget(b);

    // The grids and the two side panels have to exist before the layouts further down take
    // dgrdMeitem, pnlUse and pnlCustUpr.
    buildGrids();

    pnlBottom = makeNamed<QWidget>(this, u"pnlBottom"_s);
    bbtnTnsMitm = makeNamed<QPushButton>(pnlBottom, u"bbtnTnsMitm"_s, u"거래처자재이송"_s);
    bbtnTnsSitm = makeNamed<QPushButton>(pnlBottom, u"bbtnTnsSitm"_s, u"기준자재이송"_s);
    bbtnItemUnion = makeNamed<QPushButton>(pnlBottom, u"bbtnItemUnion"_s, u"취급자재취합"_s);
    bbtnItemUnion->setToolTip(u"이름이 상이한 여러자재를 한자재로 취합합니다."_s);
    bbtnUse = makeNamed<QPushButton>(pnlBottom, u"bbtnUse"_s, u"사용현황조회"_s);
    bbtnCustUpr = makeNamed<QPushButton>(pnlBottom, u"bbtnCustUpr"_s, u"거래처별 적용단가"_s);
    bbtnExcel = makeNamed<QPushButton>(pnlBottom, u"bbtnExcel"_s, u"엑셀저장"_s);
    bbtnExcel->setToolTip(u"전체자재 Open 후 저장하십시오."_s);
    bbtnClose = makeNamed<QPushButton>(pnlBottom, u"bbtnClose"_s, u"작업종료"_s);
    auto *bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {bbtnTnsMitm, bbtnTnsSitm, bbtnItemUnion, bbtnUse, bbtnCustUpr})
        bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(bbtnExcel);
    bottom->addWidget(bbtnClose);

    stsbMeitem = makeNamed<StatusPanels>(this, u"stsbMeitem"_s);
    // showStatus addresses these by index: panel 0 takes the record count, panel 1 the text of the
    // current material.
    stsbMeitem->addPanel(200);
    stsbMeitem->addPanel(600);

    // The menu repeats the range, change, release and Excel buttons. Its actions are not children
    // of pnlTop or pnlBottom, so disabling those bars leaves them alone, and setButtonBars has to
    // set the first three separately.
    m_popup = makeNamed<QMenu>(this, u"PopupMenu1"_s);
    mitmRange = m_popup->addAction(u"범위지정"_s);
    mitmRange->setObjectName(u"mitmRange"_s);
    mitmChange = m_popup->addAction(u"변경작업"_s);
    mitmChange->setObjectName(u"mitmChange"_s);
    mitmRelease = m_popup->addAction(u"범위해제"_s);
    mitmRelease->setObjectName(u"mitmRelease"_s);
    m_popup->addSeparator();
    mitmExcel = m_popup->addAction(u"엑셀로 저장하기"_s);
    mitmExcel->setObjectName(u"mitmExcel"_s);
    mitmExcel->setToolTip(u"전체자재 Open 후 저장하십시오."_s);

    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(dgrdMeitem, 1);
    left->addWidget(pnlCustUpr);
    middle->addLayout(left, 1);
    middle->addWidget(pnlUse);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTop);
    // This row must stay the second item of the outer layout: dockUnionPanel finds it with
    // itemAt(1) to add its panel at the right edge.
    layout->addLayout(middle, 1);
    layout->addWidget(pnlBottom);
    layout->addWidget(stsbMeitem);
    installEnterAsTab(this);
    // This comes last because it reads the visibility of both side panels and touches buttons and
    // menu actions alike, all of which must exist by now.
    setButtonBars(true);
}

// Makes the materials grid, whose dataset is bound later in FormCreate, and the two side panels
// with their own grids, which are bound to cdstFind and cdsCustUpr right here. Both panels start
// hidden.
void TfrmInpMeitem::buildGrids()
{
    dgrdMeitem = makeNamed<DataGrid>(this, u"dgrdMeitem"_s);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> columns{
        GridColumn(u"stname"_s, u"자재명칭"_s, 200), GridColumn(u"stsize"_s, u"규격"_s, 120),
        GridColumn(u"stunit"_s, u"단위"_s, 50),      GridColumn(u"meicode"_s, u"구분"_s, 40),
        GridColumn(u"iname"_s, u"구분명"_s, 90),
    };
    // The order matters: each field takes its heading from gsUprNames at the same index. With k =
    // 2, for example, the column meupr1 is titled gsUprNames[2]. A price added here needs a
    // matching name and a higher loop limit.
    const QStringList prices{u"mesupr"_s, u"mepupr"_s, u"meupr1"_s, u"meupr2"_s,
                             u"meupr3"_s, u"meupr4"_s, u"meupr5"_s, u"meupr6"_s};
    for (int k = 0; k < 8; ++k)
        columns.append(GridColumn(prices[k], m_ctx.signIn.gsUprNames[k], 80, right, kPriceMask));
    columns.append(GridColumn(u"megcode1"_s, u"대분류"_s, 45));
    columns.append(GridColumn(u"megcode2"_s, u"중분류"_s, 45));
    columns.append(GridColumn(u"megcode3"_s, u"소분류"_s, 45));
    columns.append(GridColumn(u"megcode4"_s, u"세분류"_s, 45));
    columns.append(GridColumn(u"macode"_s, u"기준자재"_s, 100));
    // Class and classification are picked (double click), never typed.
    for (GridColumn &c : columns) {
        // macode is locked along with the picked columns, although gridDoubleClick offers no
        // choice for it. iname is a calculated field, so typing into it would have nothing to
        // store.
        if (c.field == u"meicode"_s || c.field == u"iname"_s || c.field.startsWith(u"megcode"_s)
            || c.field == u"macode"_s)
            c.readOnly = true;
    }
    dgrdMeitem->setColumns(columns);
    dgrdMeitem->setContextMenuPolicy(Qt::CustomContextMenu);
    // Rows without a name are listed so that they can be mended, and stand out.
    dgrdMeitem->setRowColor([this](int row) {
        // The text is read by row number through textAt, so painting does not move the dataset's
        // cursor. The index is negative while the dataset has no stname field, and the row then
        // keeps its normal colour. A name of blanks only counts as missing.
        RowColor color;
        const int f = cdstMeItem.fieldIndex(u"stname"_s);
        if (f >= 0 && cdstMeItem.textAt(row, f).trimmed().isEmpty())
            color.background = QColor(255, 214, 214);
        return color;
    });

    pnlUse = makeNamed<QWidget>(this, u"pnlUse"_s);
    pnlUse->setFixedWidth(260);
    dgrdUse = makeNamed<DataGrid>(pnlUse, u"dgrdUse"_s);
    setupListGrid(dgrdUse,
                  {GridColumn(u"gubn"_s, u"종류"_s, 40), GridColumn(u"udatetext"_s, u"날짜"_s, 75),
                   GridColumn(u"num"_s, u"번호"_s, 40),
                   GridColumn(u"upr"_s, u"단가"_s, 70, right, kPriceMask)},
                  &cdstFind);
    auto *btnUseClose = makeNamed<QPushButton>(pnlUse, u"btnUseClose"_s, u"닫기"_s);
    auto *useLayout = new QVBoxLayout(pnlUse);
    useLayout->setContentsMargins(0, 0, 0, 0);
    useLayout->addWidget(makeNamed<QLabel>(pnlUse, u"lblUse"_s, u"자재 사용현황"_s));
    useLayout->addWidget(dgrdUse, 1);
    useLayout->addWidget(btnUseClose);
    // The close button shares its slot with bbtnUse, so there is one place that changes the
    // panel's state. btnCustUprClose is tied to bbtnCustUprClick in the same way.
    connect(btnUseClose, &QPushButton::clicked, this, &TfrmInpMeitem::bbtnUseClick);
    // Visibility is the panel's only state flag here: setButtonBars, materialsScrolled and
    // bbtnItemUnionClick ask isVisible() to learn whether it is in use.
    pnlUse->hide();

    pnlCustUpr = makeNamed<QWidget>(this, u"pnlCustUpr"_s);
    pnlCustUpr->setFixedHeight(140);
    dgrdCustUpr = makeNamed<DataGrid>(pnlCustUpr, u"dgrdCustUpr"_s);
    setupListGrid(dgrdCustUpr,
                  {GridColumn(u"cname"_s, u"거래처명"_s, 150),
                   GridColumn(u"sname"_s, u"창고명"_s, 100),
                   GridColumn(u"uprname"_s, u"적용단가명"_s, 80),
                   GridColumn(u"meupr"_s, u"적용단가"_s, 80, right, kPriceMask),
                   GridColumn(u"upr1"_s, u"견적단가"_s, 80, right, kPriceMask),
                   GridColumn(u"upr3"_s, u"발주단가"_s, 80, right, kPriceMask),
                   GridColumn(u"upr4"_s, u"입고단가"_s, 80, right, kPriceMask),
                   GridColumn(u"upr7"_s, u"납품단가"_s, 80, right, kPriceMask)},
                  &cdsCustUpr);
    auto *btnCustUprClose = makeNamed<QPushButton>(pnlCustUpr, u"btnCustUprClose"_s, u"닫기"_s);
    auto *priceLayout = new QHBoxLayout(pnlCustUpr);
    priceLayout->setContentsMargins(0, 0, 0, 0);
    priceLayout->addWidget(dgrdCustUpr, 1);
    priceLayout->addWidget(btnCustUprClose, 0, Qt::AlignTop);
    connect(btnCustUprClose, &QPushButton::clicked, this, &TfrmInpMeitem::bbtnCustUprClick);
    pnlCustUpr->hide();
}

void TfrmInpMeitem::connectEvents()
{
    connect(bbtnAllOpen, &QPushButton::clicked, this, &TfrmInpMeitem::bbtnAllOpenClick);
    // Up and Down move the list, Enter searches.
    attachSearchKeys(edtSearch, cdstMeItem, [this] { edtSearchEnter(); });
    // textEdited is sent for the user's typing and not for setText, so filling the field from code
    // does not run edtSearchChange.
    connect(edtSearch, &QLineEdit::textEdited, this, &TfrmInpMeitem::edtSearchChange);
    connect(bbtnEdit, &QPushButton::clicked, this, &TfrmInpMeitem::bbtnEditClick);
    connect(bbtnAddItem, &QPushButton::clicked, this, &TfrmInpMeitem::bbtnAddItemClick);
    connect(bbtnRange, &QPushButton::clicked, this, &TfrmInpMeitem::bbtnRangeClick);
    connect(bbtnChange, &QPushButton::clicked, this, &TfrmInpMeitem::bbtnChangeClick);
    connect(bbtnRelease, &QPushButton::clicked, this, &TfrmInpMeitem::bbtnReleaseClick);
    connect(bbtnTnsMitm, &QPushButton::clicked, this, &TfrmInpMeitem::bbtnTnsMitmClick);
    connect(bbtnTnsSitm, &QPushButton::clicked, this, &TfrmInpMeitem::bbtnTnsSitmClick);
    connect(bbtnItemUnion, &QPushButton::clicked, this, &TfrmInpMeitem::bbtnItemUnionClick);
    connect(bbtnUse, &QPushButton::clicked, this, &TfrmInpMeitem::bbtnUseClick);
    connect(bbtnCustUpr, &QPushButton::clicked, this, &TfrmInpMeitem::bbtnCustUprClick);
    connect(bbtnExcel, &QPushButton::clicked, this, &TfrmInpMeitem::exportToExcel);
    connect(bbtnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    connect(mitmRange, &QAction::triggered, this, &TfrmInpMeitem::bbtnRangeClick);
    connect(mitmChange, &QAction::triggered, this, &TfrmInpMeitem::bbtnChangeClick);
    connect(mitmRelease, &QAction::triggered, this, &TfrmInpMeitem::bbtnReleaseClick);
    connect(mitmExcel, &QAction::triggered, this, &TfrmInpMeitem::exportToExcel);
    // For a scroll area such as the grid, the position arrives in viewport coordinates. Mapping it
    // from the grid itself would shift the menu by the size of the headers.
    connect(dgrdMeitem, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        m_popup->popup(dgrdMeitem->viewport()->mapToGlobal(pos));
    });
    connect(dgrdMeitem, &QAbstractItemView::doubleClicked, this, &TfrmInpMeitem::gridDoubleClick);
    connect(dgrdMeitem, &QAbstractItemView::pressed, this, &TfrmInpMeitem::gridPressed);
    connect(dgrdUse, &QAbstractItemView::doubleClicked, this, &TfrmInpMeitem::openUsageRow);

    // Opening and scrolling lead to the same slot, so the status bar and any visible side panel
    // follow the current row after a reload as well as after a move.
    connect(&cdstMeItem, &ClientDataSet::afterScroll, this, &TfrmInpMeitem::materialsScrolled);
    connect(&cdstMeItem, &ClientDataSet::afterOpen, this, &TfrmInpMeitem::materialsScrolled);
    // Each posted or deleted row goes to applyPending straight away, so there is no separate save
    // button to press.
    connect(&cdstMeItem, &ClientDataSet::afterPost, this, &TfrmInpMeitem::applyPending);
    connect(&cdstMeItem, &ClientDataSet::afterDelete, this, &TfrmInpMeitem::applyPending);
    // The two hooks run before the change is made, while applyPending runs after it. Checks that
    // must be able to stop a change belong in the hooks.
    cdstMeItem.beforePost = [this](ClientDataSet &ds) { return meItemBeforePost(ds); };
    cdstMeItem.beforeDelete = [this](ClientDataSet &ds) { return meItemBeforeDelete(ds); };
    // Materials are added through the staging window, never typed into this list.
    cdstMeItem.beforeInsert = [](ClientDataSet &) { return false; };
    // The class name is not part of the edited data: it is looked up in m_itemNames by the row's
    // meicode. A code that is not in the map gives a blank name, and changing meicode is enough to
    // change the name.
    cdstMeItem.addCalculatedField(u"iname"_s);
    cdstMeItem.onCalcFields = [this](ClientDataSet &ds) {
        ds.fieldByName(u"iname"_s)
            .setValue(m_itemNames.value(ds.fieldByName(u"meicode"_s).asString()));
    };
    cdstFind.setReadOnly(true);
    cdsCustUpr.setReadOnly(true);
}

// Resets the modes, then loads the data and binds the grid. The window starts in view mode with
// whole-row selection, and typing is possible only after setEditMode.
Result<void> TfrmInpMeitem::FormCreate()
{
    // A menu tag of 1 means view only. bbtnEdit is then hidden, and bbtnEditClick refuses as well,
    // so m_editMode stays false and the actions that depend on it stay off.
    m_viewOnly = m_host.menuTag(u"mitmUpr"_s) == 1;
    m_editMode = m_rangeMode = m_allLoaded = m_muted = false;
    bbtnEdit->setVisible(!m_viewOnly);
    dgrdMeitem->setReadOnly(true);
    dgrdMeitem->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgrdMeitem->setSelectionMode(QAbstractItemView::SingleSelection);
    openItems();
    // The first load runs with no search text. When it succeeds, m_allLoaded makes setButtonBars
    // switch bbtnAllOpen off, as there is nothing more to fetch.
    if (openMaterials(QString(), false))
        m_allLoaded = true;
    dgrdMeitem->setDataSet(&cdstMeItem);
    setButtonBars(true);
    return {};
}

// Derives the state of the buttons and menu actions from the mode flags and the visible panels, so
// it must be called again after any of these changes. The argument enables or disables both bars
// as a whole: in Qt a child of a disabled widget stays disabled whatever its own setting, so
// passing false overrides the lines below for the buttons.
void TfrmInpMeitem::setButtonBars(bool enabled)
{
    pnlTop->setEnabled(enabled);
    pnlBottom->setEnabled(enabled);
    const bool usePanel = pnlUse->isVisible();
    const bool pricePanel = pnlCustUpr->isVisible();
    bbtnAllOpen->setEnabled(!m_viewOnly && !usePanel && !m_allLoaded);
    bbtnEdit->setEnabled(!m_viewOnly && !m_editMode);
    for (QPushButton *b : {bbtnAddItem, bbtnRange, bbtnTnsMitm, bbtnTnsSitm, bbtnItemUnion})
        b->setEnabled(m_editMode);
    // Change and release need both flags: range mode is entered from edit mode and leads back to
    // it, and there is nothing to change or release without it.
    bbtnChange->setEnabled(m_editMode && m_rangeMode);
    bbtnRelease->setEnabled(m_editMode && m_rangeMode);
    mitmRange->setEnabled(m_editMode);
    mitmChange->setEnabled(m_editMode && m_rangeMode);
    mitmRelease->setEnabled(m_editMode && m_rangeMode);
    // Each side panel blocks the other's button, so the two are not opened together. A panel's own
    // button stays enabled while it is shown.
    bbtnUse->setEnabled(!pricePanel);
    bbtnCustUpr->setEnabled(!usePanel);
}

// Returns true when the list is closed or empty, after showing the given text; the caller should
// then stop. False means there is at least one row to work on.
bool TfrmInpMeitem::emptyListRefused(const QString &text)
{
    if (cdstMeItem.isActive() && !cdstMeItem.isEmpty())
        return false;
    fMsgBox(text, u"안내"_s, MB_OK);
    return true;
}

void TfrmInpMeitem::bbtnEditClick()
{
    if (m_viewOnly || m_editMode)
        return;
    // pViwID has to agree before the window may be edited. If it returns false, nothing has been
    // changed yet and the window stays in view mode.
    if (!pViwID(m_ctx, m_host, this))
        return;
    setEditMode();
}

// Serves both as the way in from view mode and as the way back from range mode, which is why it
// clears m_rangeMode and sets all three grid properties. Cells instead of rows become selectable
// so that a single value can be edited.
void TfrmInpMeitem::setEditMode()
{
    m_editMode = true;
    m_rangeMode = false;
    dgrdMeitem->setReadOnly(false);
    dgrdMeitem->setSelectionBehavior(QAbstractItemView::SelectItems);
    dgrdMeitem->setSelectionMode(QAbstractItemView::SingleSelection);
    setButtonBars(true);
    // The result is ignored on purpose: with an empty list the user is told so, but edit mode
    // stays on, because bbtnAddItem works only in that mode.
    emptyListRefused(kNoMaterials);
}

void TfrmInpMeitem::gridPressed()
{
    // Outside edit mode, pressing on an empty grid brings up the hint. In edit mode it is left
    // out, since setEditMode has already shown it.
    if (!m_editMode && cdstMeItem.isActive() && cdstMeItem.isEmpty())
        fMsgBox(kNoMaterials, u"안내"_s, MB_OK);
}

// A double click has two meanings. While the union panel is docked it hands the row's material to
// that panel through unionPick; otherwise, in edit mode without a range, it opens a choice for the
// class and classification columns.
void TfrmInpMeitem::gridDoubleClick()
{
    if (m_unionPanel) {
        if (cdstMeItem.isEmpty())
            return;
        Q_EMIT unionPick(cdstMeItem.fieldByName(u"stitem_stcode"_s).asString(),
                         cdstMeItem.fieldByName(u"stname"_s).asString(),
                         cdstMeItem.fieldByName(u"stsize"_s).asString(),
                         cdstMeItem.fieldByName(u"stunit"_s).asString());
        return;
    }
    if (!m_editMode || m_rangeMode)
        return;
    if (emptyListRefused(u"취급자재가 존재하지 않습니다."_s))
        return;
    const QModelIndex current = dgrdMeitem->currentIndex();
    if (!current.isValid())
        return;
    // value() returns a default column for an index out of range, so an unexpected column gives a
    // field name that matches nothing below and the click is ignored.
    const QString field = dgrdMeitem->columns().value(current.column()).field;
    // A click on the class name is turned into one on its code: iname becomes meicode, since the
    // name only follows from it. A click on megcode2 is passed on as megcode2.
    if (field == u"meicode"_s || field == u"iname"_s || field.startsWith(u"megcode"_s))
        pickCell(field == u"iname"_s ? u"meicode"_s : field);
}

void TfrmInpMeitem::bbtnRangeClick()
{
    // The menu action can be reached while the union panel has the button bars disabled, so the
    // panel is tested here as well.
    if (!m_editMode || m_unionPanel)
        return;
    // An edit still open in a row is posted before the grid becomes read only. If the post fails,
    // range mode is not entered and the row can still be corrected.
    if (cdstMeItem.state() != ClientDataSet::State::Browse && !cdstMeItem.post().ok())
        return;
    m_rangeMode = true;
    dgrdMeitem->setReadOnly(true);
    dgrdMeitem->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With MultiSelection each click adds or removes a row, so separate materials can be marked
    // without holding a key.
    dgrdMeitem->setSelectionMode(QAbstractItemView::MultiSelection);
    setButtonBars(true);
}

void TfrmInpMeitem::bbtnReleaseClick()
{
    if (!m_rangeMode)
        return;
    // The marks are cleared while the grid is still in multiple selection; setEditMode then
    // returns it to single cells and resets m_rangeMode.
    dgrdMeitem->clearSelection();
    setEditMode();
}

// Returns the stitem_stcode of each marked row, in the order of the list. selectedRows() gives no
// such order, so the row numbers are sorted first: marks made on rows 7, 2 and 5 are returned as
// 2, 5 and 7.
QStringList TfrmInpMeitem::selectedCodes() const
{
    QList<int> rows;
    for (const QModelIndex &index : dgrdMeitem->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    // Read from the rows as shown: moving the dataset would move the grid's marks.
    const int f = cdstMeItem.fieldIndex(u"stitem_stcode"_s);
    QStringList codes;
    for (int row : rows)
        codes.append(cdstMeItem.textAt(row, f));
    return codes;
}

void TfrmInpMeitem::bbtnChangeClick()
{
    if (!m_rangeMode)
        return;
    // One marked material is enough to change it.
    if (selectedCodes().isEmpty()) {
        fMsgBox(u"선택된 자재가 없습니다."_s, u"작업 오류"_s, MB_OK);
        return;
    }
    // joinMaterialUpdate gives the new form its link to this window, which is how it can get at
    // the marked materials. The form is created only after the checks above.
    openModal(u"frmUpdMitm"_s, u"회원자재 내용변경"_s, joinMaterialUpdate(*this));
}

void TfrmInpMeitem::bbtnAddItemClick()
{
    openModal(u"frmInpAddItem"_s, u"취급자재추가"_s);
    // When the form is a dialog, openModal returns after it has been closed, so this reload picks
    // up the materials added in it.
    refreshMaterials();
}

void TfrmInpMeitem::bbtnTnsSitmClick()
{
    openModal(u"frmTnsSitm"_s, u"기준자재이송"_s, joinMaterialCopy(*this));
}

void TfrmInpMeitem::bbtnTnsMitmClick()
{
    openModal(u"frmTnsMitm"_s, u"거래처자재이송"_s, joinMaterialCopy(*this));
}

// Opens another form on behalf of the buttons above and does nothing outside edit mode, whichever
// of them called it. The form is created by name through the host with the join step; a null
// result leads to a message with the caption instead of a window.
void TfrmInpMeitem::openModal(const QString &formName, const QString &caption,
                              const HandOverStep &join)
{
    if (!m_editMode)
        return;
    QWidget *w = m_host.createForm(formName, this, join);
    if (!w) {
        fMsgBox(caption + u" 화면은 아직 준비되지 않았습니다."_s, u"안내"_s, MB_OK);
        return;
    }
    // exec() blocks until the dialog is closed, so the dialog can be deleted directly afterwards
    // and the caller goes on with its work done.
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->setWindowFlag(Qt::Window);
        dialog->exec();
        delete dialog;
    } else {
        // The form has this window as its parent, and without the Window flag a plain widget would
        // be drawn inside it. The flag is set before show(), because changing window flags hides a
        // widget.
        w->setWindowFlag(Qt::Window);
        // show() returns at once and no pointer is kept, so the form has to delete itself when it
        // is closed.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
}

void TfrmInpMeitem::bbtnItemUnionClick()
{
    if (!m_editMode || m_unionPanel)
        return;
    // The usage and price panels must be closed first; the union panel then takes a place in the
    // same row as pnlUse. A second union panel is already refused above.
    if (pnlUse->isVisible() || pnlCustUpr->isVisible()) {
        fMsgBox(u"현재 열려진 기능 화면을 종료후 작업버튼을 눌러주십시오."_s, u"안내"_s, MB_OK);
        return;
    }
    QWidget *panel = m_host.createForm(u"pnlUnion"_s, this, joinUnionPanel(*this));
    if (!panel) {
        fMsgBox(u"자재취합 화면은 아직 준비되지 않았습니다."_s, u"안내"_s, MB_OK);
        return;
    }
    dockUnionPanel(panel);
}

// Puts the panel to the right of the grid and holds the window in a restricted state until the
// panel is destroyed. m_unionPanel is the flag for this: it redirects double clicks in
// gridDoubleClick and blocks bbtnRangeClick.
void TfrmInpMeitem::dockUnionPanel(QWidget *panel)
{
    m_unionPanel = panel;
    panel->setFixedWidth(340);
    if (auto *middle = qobject_cast<QHBoxLayout *>(layout()->itemAt(1)->layout()))
        middle->addWidget(panel);
    panel->show();
    // Both bars are switched off as a whole, so no search, reload or mode change can be started
    // from them while materials are being gathered.
    setButtonBars(false);
    // While the panel is shown a double click lists the row's material: no cell is edited.
    dgrdMeitem->setReadOnly(true);
    // Destroying the panel is what ends this state; merely hiding it would leave the bars
    // disabled.
    connect(panel, &QObject::destroyed, this, [this] {
        m_unionPanel = nullptr;
        // The earlier mode is restored from its flags, as the panel can be opened from range mode
        // too. Cells become editable again only with m_editMode set and m_rangeMode clear.
        dgrdMeitem->setReadOnly(!m_editMode || m_rangeMode);
        setButtonBars(true);
    });
}

// Lets code move through cdstMeItem without a refresh at each step. Switching the mute off
// refreshes once for the row reached, so setMuted(true) needs a matching setMuted(false) or the
// status stays out of date.
void TfrmInpMeitem::setMuted(bool muted)
{
    m_muted = muted;
    if (!muted)
        materialsScrolled();
}

void TfrmInpMeitem::showStatus()
{
    // A closed or empty dataset has no current row to read fields from, so the count is shown for
    // 0 of 0 and the material text is cleared rather than left from the last row.
    if (!cdstMeItem.isActive() || cdstMeItem.isEmpty()) {
        stsbMeitem->setPanelText(0, materialCountText(0, 0));
        stsbMeitem->setPanelText(1, QString());
        return;
    }
    stsbMeitem->setPanelText(0, materialCountText(cdstMeItem.recNo(), cdstMeItem.recordCount()));
    stsbMeitem->setPanelText(1, materialText(cdstMeItem.fieldByName(u"stitem_stcode"_s).asString(),
                                             cdstMeItem.fieldByName(u"stname"_s).asString(),
                                             cdstMeItem.fieldByName(u"stsize"_s).asString(),
                                             cdstMeItem.fieldByName(u"stunit"_s).asString()));
}

// Runs on each move to another row and after an open. The side panels are reloaded only while
// visible, so a hidden one costs nothing during scrolling; setMuted holds back the whole step.
void TfrmInpMeitem::materialsScrolled()
{
    if (m_muted)
        return;
    showStatus();
    if (pnlUse->isVisible())
        pUseOpen();
    if (pnlCustUpr->isVisible())
        pCustUprOpen();
}

}   // namespace korvo
