// The stock and synonyms window: widgets and wiring. Data and SQL are in inpmeitemj_data.cpp.
#include "master/inpmeitemj.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "master/viwidm.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/searchbox.h"

#include <QColor>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

// The data sets are value members, so they already exist when this body runs. buildUi must come
// before connectEvents, because the connections dereference widget pointers that stay null until
// buildUi fills them.
TfrmInpMeitemJ::TfrmInpMeitemJ(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host,
                 FormSpec::mdi(u"frmInpMeitemJ"_s, u"취급자재-기초재고 및  동의어관리"_s,
                               {true, placeAt(1, 1, 988, 590)}),
                 parent)
{
    adoptDataSets({{&cdstMeItem, u"cdstMeItem"_s}});
    cdsMJaego.setObjectName(u"cdsMJaego"_s);
    cdstmaker.setObjectName(u"cdstmaker"_s);
    buildUi();
    connectEvents();
}

// C++ destroys the data set members right after this body, while the child widgets live on until
// the QWidget base destructor deletes them. The grids and the bound edits are therefore detached
// first, or they would hold pointers to data sets that are already gone.
TfrmInpMeitemJ::~TfrmInpMeitemJ()
{
    dgrdMeitem->setDataSet(nullptr);
    dgrdJaego->setDataSet(nullptr);
    dgrdMaker->setDataSet(nullptr);
    for (DBEdit *e : {edtMtname, edtMtsize, edtMtunit, edtMtbigo})
        e->setDataField(nullptr, QString());
    // Without a parent, no QObject parent can try to delete this data set, which is a member of
    // the window and not a heap object.
    cdstMeItem.setParent(nullptr);
}

void TfrmInpMeitemJ::buildUi()
{
    auto *top = new QHBoxLayout;
    bbtnAllOpen = makeNamed<QPushButton>(this, u"bbtnAllOpen"_s, u"전체자재 Open"_s);
    edtSearch = makeNamed<QLineEdit>(this, u"edtSearch"_s);
    edtSearch->setToolTip(u"자재명칭 일부를 입력후 [ENTER]"_s);
    bbtnEdit = makeNamed<QPushButton>(this, u"bbtnEdit"_s, u"수정모드"_s);
    top->addWidget(bbtnAllOpen);
    top->addWidget(makeNamed<QLabel>(this, u"lblSearch"_s, u"자재명칭"_s));
    top->addWidget(edtSearch, 1);
    top->addWidget(bbtnEdit);

    dgrdMeitem = makeNamed<DataGrid>(this, u"dgrdMeitem"_s);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString mask = u"###,###,###,##0"_s;
    QList<GridColumn> columns{GridColumn(u"stname"_s, u"자재명칭"_s, 180),
                              GridColumn(u"stsize"_s, u"규격"_s, 100),
                              GridColumn(u"stunit"_s, u"단위"_s, 45),
                              GridColumn(u"meicode"_s, u"구분"_s, 40)};
    // last() is the class column only as long as no price column has been appended, so this line
    // must stay before the loop. The class is not typed in the grid; a double click on it opens
    // pickClass.
    columns.last().readOnly = true;
    const QStringList prices{u"mesupr"_s, u"mepupr"_s, u"meupr1"_s, u"meupr2"_s,
                             u"meupr3"_s, u"meupr4"_s, u"meupr5"_s, u"meupr6"_s};
    // Field and caption are paired by position, so prices and gsUprNames must keep the same order
    // and at least eight entries. With k = 2, for example, the column shows meupr1 under the
    // caption gsUprNames[2].
    for (int k = 0; k < 8; ++k)
        columns.append(GridColumn(prices[k], m_ctx.signIn.gsUprNames[k], 75, right, mask));
    dgrdMeitem->setColumns(columns);

    bbtnExcel = makeNamed<QPushButton>(this, u"bbtnExcel"_s, u"엑셀저장"_s);
    bbtnClose = makeNamed<QPushButton>(this, u"bbtnClose"_s, u"작업종료"_s);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(bbtnExcel);
    bottom->addWidget(bbtnClose);

    stsbMeitemJ = makeNamed<StatusPanels>(this, u"stsbMeitemJ"_s);
    stsbMeitemJ->addPanel(200);
    stsbMeitemJ->addPanel(600);

    auto *middle = new QHBoxLayout;
    middle->addWidget(dgrdMeitem, 1);
    middle->addWidget(buildDetail());
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    layout->addWidget(stsbMeitemJ);
    installEnterAsTab(this);
}

// Builds the right side under one parent, so that enabling or disabling pnlDetail switches the
// stock, synonym and maker controls together. FormCreate turns it off and setEditMode turns it on.
QWidget *TfrmInpMeitemJ::buildDetail()
{
    pnlDetail = makeNamed<QWidget>(this, u"pnlDetail"_s);
    pnlDetail->setFixedWidth(380);

    auto *grpJaego = makeNamed<QGroupBox>(pnlDetail, u"grpJaego"_s, u"기초재고 / 적정재고"_s);
    edtScode = makeNamed<ButtonEdit>(grpJaego, u"edtScode"_s);
    edtSname = makeNamed<QLineEdit>(grpJaego, u"edtSname"_s);
    edtSname->setReadOnly(true);
    edtWcode = makeNamed<ButtonEdit>(grpJaego, u"edtWcode"_s);
    edtWname = makeNamed<QLineEdit>(grpJaego, u"edtWname"_s);
    edtWname->setReadOnly(true);
    btnJaegoAdd = makeNamed<QPushButton>(grpJaego, u"btnJaegoAdd"_s, u"추가"_s);
    dgrdJaego = makeNamed<DataGrid>(grpJaego, u"dgrdJaego"_s);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> stock{GridColumn(u"sname"_s, u"창고명"_s, 100),
                            GridColumn(u"wcode"_s, u"위치명"_s, 90),
                            GridColumn(u"jaego1"_s, u"기초재고"_s, 70, right, u"###,###,###"_s),
                            GridColumn(u"jaego2"_s, u"적정재고"_s, 70, right, u"###,###,###"_s)};
    // Only the two quantities can be typed. The warehouse and location names identify the row and
    // come from the query or from the boxes above the grid.
    stock[0].readOnly = stock[1].readOnly = true;
    dgrdJaego->setColumns(stock);
    // A row whose warehouse or location is gone still counts in stock: it is shown, marked.
    dgrdJaego->setRowColor([this](int row) {
        RowColor color;
        // The index is negative when the data set has no gone field, and the row then keeps its
        // default colour. The query in pDetailOpen gives "1" for a missing warehouse or location,
        // and btnJaegoAddClick writes "0" into a new row.
        const int f = cdsMJaego.fieldIndex(u"gone"_s);
        if (f >= 0 && cdsMJaego.textAt(row, f) == u"1"_s)
            color.background = QColor(255, 214, 214);
        return color;
    });
    auto *boxes = new QFormLayout;
    auto *warehouse = new QHBoxLayout;
    warehouse->addWidget(edtScode);
    warehouse->addWidget(edtSname, 1);
    auto *location = new QHBoxLayout;
    location->addWidget(edtWcode);
    location->addWidget(edtWname, 1);
    location->addWidget(btnJaegoAdd);
    boxes->addRow(u"창고"_s, warehouse);
    boxes->addRow(u"위치"_s, location);
    auto *jaegoLayout = new QVBoxLayout(grpJaego);
    jaegoLayout->addLayout(boxes);
    jaegoLayout->addWidget(dgrdJaego, 1);

    auto *grpSyname = makeNamed<QGroupBox>(pnlDetail, u"grpSyname"_s, u"동의어"_s);
    auto *synonyms = new QFormLayout(grpSyname);
    edtMtname = makeNamed<DBEdit>(grpSyname, u"edtMtname"_s);
    edtMtsize = makeNamed<DBEdit>(grpSyname, u"edtMtsize"_s);
    edtMtunit = makeNamed<DBEdit>(grpSyname, u"edtMtunit"_s);
    edtMtbigo = makeNamed<DBEdit>(grpSyname, u"edtMtbigo"_s);
    synonyms->addRow(u"동의어 명칭"_s, edtMtname);
    synonyms->addRow(u"동의어 규격"_s, edtMtsize);
    synonyms->addRow(u"동의어 단위"_s, edtMtunit);
    synonyms->addRow(u"동의어 비고"_s, edtMtbigo);
    synonyms->addRow(makeNamed<QLabel>(grpSyname, u"lblSyname"_s, u"동의어구분기호는 ; 입니다."_s));

    auto *grpMaker = makeNamed<QGroupBox>(pnlDetail, u"grpMaker"_s, u"메이커"_s);
    dgrdMaker = makeNamed<DataGrid>(grpMaker, u"dgrdMaker"_s);
    dgrdMaker->setColumns({GridColumn(u"mname"_s, u"메이커명"_s, 130),
                           GridColumn(u"mupr"_s, u"단가"_s, 90, right, u"###,###,###,###,###"_s),
                           GridColumn(u"tel"_s, u"전화번호"_s, 100)});
    auto *makerLayout = new QVBoxLayout(grpMaker);
    makerLayout->addWidget(dgrdMaker);

    auto *layout = new QVBoxLayout(pnlDetail);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grpJaego, 3);
    layout->addWidget(grpSyname);
    layout->addWidget(grpMaker, 2);
    return pnlDetail;
}

// Saving runs through these connections: a post or delete in any of the three data sets emits a
// signal, and applyOf sends the change to the server at once. The hooks at the end decide which
// rows may be added or removed.
void TfrmInpMeitemJ::connectEvents()
{
    connect(bbtnAllOpen, &QPushButton::clicked, this, &TfrmInpMeitemJ::bbtnAllOpenClick);
    // Up and Down move the list, Enter searches.
    attachSearchKeys(edtSearch, cdstMeItem, [this] { edtSearchEnter(); });
    connect(edtSearch, &QLineEdit::textEdited, this, &TfrmInpMeitemJ::edtSearchChange);
    connect(bbtnEdit, &QPushButton::clicked, this, &TfrmInpMeitemJ::bbtnEditClick);
    connect(bbtnExcel, &QPushButton::clicked, this, &TfrmInpMeitemJ::exportToExcel);
    connect(bbtnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    connect(btnJaegoAdd, &QPushButton::clicked, this, &TfrmInpMeitemJ::btnJaegoAddClick);
    connect(edtScode, &ButtonEdit::buttonClicked, this, &TfrmInpMeitemJ::edtScodeButtonClick);
    connect(edtWcode, &ButtonEdit::buttonClicked, this, &TfrmInpMeitemJ::edtWcodeButtonClick);
    connect(dgrdMeitem, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (dgrdMeitem->columns().value(index.column()).field == u"meicode"_s)
            pickClass();
    });
    connect(dgrdMeitem, &QAbstractItemView::pressed, this, [this] {
        if (m_editMode && cdstMeItem.isActive() && cdstMeItem.isEmpty())
            fMsgBox(
                u"취급자재가 존재하지 않습니다. \r\r취급자재추가 작업을 먼저 하신 후 작업을 하십시오. "_s,
                u"안내"_s, MB_OK);
    });
    // editingFinished comes with Enter or when the box loses focus. flush then posts an edit in
    // progress, and posts nothing when the data set is merely being browsed.
    for (DBEdit *e : {edtMtname, edtMtsize, edtMtunit, edtMtbigo})
        connect(e, &QLineEdit::editingFinished, this, [this] { flush(cdstMeItem); });

    // afterScroll covers moves between materials, afterOpen the row that is current right after
    // the list has been read again.
    connect(&cdstMeItem, &ClientDataSet::afterScroll, this, &TfrmInpMeitemJ::materialsScrolled);
    connect(&cdstMeItem, &ClientDataSet::afterOpen, this, &TfrmInpMeitemJ::materialsScrolled);
    for (ClientDataSet *ds : {&cdstMeItem, &cdsMJaego, &cdstmaker}) {
        connect(ds, &ClientDataSet::afterPost, this, [this, ds] { applyOf(*ds); });
        connect(ds, &ClientDataSet::afterDelete, this, [this, ds] { applyOf(*ds); });
    }
    // Materials are neither added nor deleted here; stock rows come only from "추가".
    cdstMeItem.beforeInsert = [](ClientDataSet &) { return false; };
    cdstMeItem.beforeDelete = [](ClientDataSet &) { return false; };
    // m_adding is true only around the append in btnJaegoAddClick, so an insert started from
    // anywhere else, such as the grid, is refused.
    cdsMJaego.beforeInsert = [this](ClientDataSet &) { return m_adding; };
    connect(&cdstmaker, &ClientDataSet::newRecord, this, [this] {
        // The maker's number is drawn by the server when the row is stored.
        cdstmaker.fieldByName(u"member_mid"_s).setValue(m_ctx.signIn.gsMemberId);
        cdstmaker.fieldByName(u"stitem_stcode"_s)
            .setValue(cdstMeItem.fieldByName(u"stitem_stcode"_s).asString());
        // Moves to column 0, the maker's name, of the current row. With no current index row() is
        // -1, and std::max turns that into row 0.
        dgrdMaker->setCurrentIndex(
            dgrdMaker->model()->index(std::max(dgrdMaker->currentIndex().row(), 0), 0));
    });
}

// Puts the window in its read-only starting state, loads all materials and then attaches the
// grids. A failed load is shown by openMaterials and does not make this method fail; it only
// leaves m_allLoaded false.
Result<void> TfrmInpMeitemJ::FormCreate()
{
    // A menu tag of 1 makes the window view only: the edit button stays off and bbtnEditClick
    // returns at once.
    m_viewOnly = m_host.menuTag(u"mitmUprJ"_s) == 1;
    m_editMode = m_allLoaded = false;
    bbtnEdit->setEnabled(!m_viewOnly);
    dgrdMeitem->setReadOnly(true);
    dgrdMeitem->setSelectionBehavior(QAbstractItemView::SelectRows);
    pnlDetail->setEnabled(false);
    setDefaultWarehouse();
    for (auto [edit, field] :
         {std::pair{edtMtname, u"mtname"_s}, std::pair{edtMtsize, u"mtsize"_s},
          std::pair{edtMtunit, u"mtunit"_s}, std::pair{edtMtbigo, u"mtbigo"_s}})
        edit->setDataField(&cdstMeItem, field);
    if (openMaterials(QString()))
        m_allLoaded = true;
    bbtnAllOpen->setEnabled(false);
    dgrdMeitem->setDataSet(&cdstMeItem);
    dgrdJaego->setDataSet(&cdsMJaego);
    dgrdMaker->setDataSet(&cdstmaker);
    return {};
}

void TfrmInpMeitemJ::setDefaultWarehouse()
{
    // A member with one warehouse always stocks it.
    if (m_ctx.signIn.giSiteCount == 1) {
        edtScode->setText(m_ctx.signIn.gsDefaultScode);
        edtSname->setText(m_ctx.signIn.gsDefaultSname);
    } else {
        // With any other number of warehouses the boxes are emptied, so btnJaegoAddClick refuses
        // to add a row until one is picked.
        edtScode->clear();
        edtSname->clear();
    }
}

void TfrmInpMeitemJ::bbtnEditClick()
{
    if (m_viewOnly || m_editMode)
        return;
    if (!pViwID(m_ctx, m_host, this))
        return;
    setEditMode();
}

// There is no way back to read only while the window is in use: only FormCreate resets m_editMode.
void TfrmInpMeitemJ::setEditMode()
{
    m_editMode = true;
    dgrdMeitem->setReadOnly(false);
    dgrdMeitem->setSelectionBehavior(QAbstractItemView::SelectItems);
    bbtnEdit->setEnabled(false);
    pnlDetail->setEnabled(true);
    // Down on the last maker row now appends a new one, and the newRecord handler in connectEvents
    // fills in its keys.
    dgrdMaker->setAppendOnArrowDown(true);
    pDetailOpen();
    if (cdstMeItem.isActive() && cdstMeItem.isEmpty())
        fMsgBox(
            u"취급자재가 존재하지 않습니다. \r\r취급자재관리에서 자재를 추가한 후 동의어/재고작업을 하십시오. "_s,
            u"안내"_s, MB_OK);
}

}   // namespace korvo
