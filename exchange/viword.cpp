// The order-request inboxes: widgets, wiring and the factories that keep the two apart.
#include "exchange/viword.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kViwOrdAmount = u"###,###,###,###"_s;
constexpr auto kViwOrdRight = Qt::AlignRight | Qt::AlignVCenter;

// The line columns of both tabs; "금액" shows each amount as the prints show it, its whole-won
// share of the document (odwon).
QList<GridColumn> viwOrdLineColumns()
{
    // dseq is not read from the server: the OrderInbox constructor adds it to both line data sets.
    // The other names must be fields of cdstOrdDetail as well as cdstDetail, since both grids use
    // this one list.
    return {GridColumn(u"dseq"_s, u"순서"_s, 35, kViwOrdRight),
            GridColumn(u"stname"_s, u"품    명"_s, 160),
            GridColumn(u"stsize"_s, u"규    격"_s, 100),
            GridColumn(u"stunit"_s, u"단위"_s, 40),
            quantityColumn(u"odqty"_s, u"수량"_s, 70),
            GridColumn(u"odupr"_s, u"단가"_s, 80, kViwOrdRight, kViwOrdAmount),
            GridColumn(u"odwon"_s, u"금액"_s, 90, kViwOrdRight, kViwOrdAmount),
            GridColumn(u"odremark"_s, u"비고"_s, 120),
            GridColumn(u"odbrand"_s, u"메이커"_s, 80)};
}

QLabel *viwOrdPhotoBox(QWidget *parent, const QString &name)
{
    auto *box = makeNamed<QLabel>(parent, name);
    box->setToolTip(u"사진을 더블클릭하면 크게보실 수 있습니다."_s);
    box->setFrameShape(QFrame::Box);
    box->setAlignment(Qt::AlignCenter);
    box->setMinimumSize(200, 150);
    // The picture is stretched to the size of the label, so its proportions are not kept here. The
    // double-click the tooltip speaks of arrives through OrderInbox::eventFilter.
    box->setScaledContents(true);
    return box;
}

// The left list of TfrmViwOrd2: its search box under "명칭검색" and its grid.
QWidget *viwOrdLeftList(QWidget *parent, QLineEdit *&edit, DataGrid *&grid, const QString &editName,
                        const QString &gridName)
{
    // The caller's edit and grid pointers are set through the references, and the returned box
    // goes into the caller's layout. The grid gets no data set here. In TfrmViwOrd1 this function
    // is not called, so Edit1, Edit2, DBGrid4 and DBGrid5 stay null there.
    auto *box = new QWidget(parent);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(u"명칭검색"_s, box));
    edit = makeNamed<QLineEdit>(box, editName);
    v->addWidget(edit);
    grid = makeNamed<DataGrid>(box, gridName);
    v->addWidget(grid, 1);
    box->setFixedWidth(190);
    return box;
}

}   // namespace

// byCompany picks the form name and the caption. The factories at the end look for the other inbox
// by these same form names, so a name changed here must be changed there too. m_byCompany has to
// be set before the body runs, because buildUi and connectEvents branch on it.
OrderInbox::OrderInbox(AppContext &ctx, FormHost &host, bool byCompany, QWidget *parent)
    : WindowForm(ctx, host,
                 FormSpec::mdi(byCompany ? u"frmViwOrd2"_s : u"frmViwOrd1"_s,
                               byCompany ? u"발주요청조회(거래처별)"_s : u"발주요청조회"_s),
                 parent)
    , m_byCompany(byCompany)
{
    adoptDataSets({{&cdstOrdMast, u"cdstOrdMast"_s},
                   {&cdstOrdDetail, u"cdstOrdDetail"_s},
                   {&cdstMast, u"cdstMast"_s},
                   {&cdstDetail, u"cdstDetail"_s},
                   {&cdstSupSee, u"cdstSupSee"_s},
                   {&cdstOrdMastList, u"cdstOrdMastList"_s},
                   {&cdstCustMast, u"cdstCustMast"_s}});
    // The number shown is the position of the record in its data set, not a stored line number.
    for (ClientDataSet *lines : {&cdstOrdDetail, &cdstDetail}) {
        lines->addCalculatedField(u"dseq"_s, FieldType::Integer);
        lines->onCalcFields = [](ClientDataSet &ds) {
            ds.fieldByName(u"dseq"_s).setValue(ds.recNo());
        };
    }
    // The widgets must exist before they are connected. The order also keeps signals sent while
    // building from starting a load: adding the first tab, for example, already makes QTabWidget
    // emit currentChanged.
    buildUi();
    connectEvents();
}

// The data sets are members and are destroyed before the QWidget base deletes its child grids.
// Detaching them first keeps a grid from holding a pointer to a data set that is gone. The null
// check is needed for DBGrid4 and DBGrid5, which exist only in the inbox by company.
OrderInbox::~OrderInbox()
{
    for (DataGrid *grid : {DBGrid1, dgrdExcute, DBAdvGrid1, DBGrid2, DBGrid3, DBGrid4, DBGrid5}) {
        if (grid)
            grid->setDataSet(nullptr);
    }
}

void OrderInbox::buildUi()
{
    resize(1000, 640);
    auto *root = new QVBoxLayout(this);
    PgOrd = makeNamed<QTabWidget>(this, u"PgOrd"_s);
    // The order of the two tabs matters twice. connectEvents takes index 0 for the unconfirmed and
    // 1 for the confirmed tab, and buildConfirmedTab sets the row colours of dgrdExcute, which
    // buildUnconfirmedTab creates.
    PgOrd->addTab(buildUnconfirmedTab(), u"   발주요청미확인  "_s);
    PgOrd->addTab(buildConfirmedTab(), u"   발주요청확인   "_s);
    root->addWidget(PgOrd, 1);

    // The panel sits in the layout from the start but hidden, so it takes no room until it is
    // shown.
    buildPrintPanel();
    root->addWidget(PrintOpt);

    auto *bottom = new QHBoxLayout;
    lblText = makeNamed<QLabel>(
        this, u"lblText"_s,
        u"※ 발주요청확인은 미확인에서 확인 처리된 내용을 기록하여 보여주는 화면입니다.        "
        "같은 날짜/번호로 보여지는 경우 마우스 오른쪽 클릭하여 내용을 정리하여 주세요."_s);
    lblText->setWordWrap(true);
    lblText->hide();
    bottom->addWidget(lblText, 1);
    AdvGlowButton1 = makeNamed<QPushButton>(this, u"AdvGlowButton1"_s, u"새로고침"_s);
    bbtnSupGo = makeNamed<QPushButton>(this, u"bbtnSupGo"_s, u"거래명세서 작성"_s);
    bbtnPrint = makeNamed<QPushButton>(this, u"bbtnPrint"_s, u"발주내역 출력"_s);
    bbtnExit = makeNamed<QPushButton>(this, u"bbtnExit"_s, u"작업종료"_s);
    for (QPushButton *b : {AdvGlowButton1, bbtnSupGo, bbtnPrint, bbtnExit})
        bottom->addWidget(b);
    root->addLayout(bottom);
    StatusBar1 = makeNamed<StatusPanels>(this, u"StatusBar1"_s);
    StatusBar1->addPanel(300);
    root->addWidget(StatusBar1);
}

QWidget *OrderInbox::buildUnconfirmedTab()
{
    // The page has no parent yet; addTab in buildUi takes it over.
    auto *page = new QWidget;
    auto *h = new QHBoxLayout(page);
    if (m_byCompany)
        h->addWidget(viwOrdLeftList(page, Edit1, DBGrid4, u"Edit1"_s, u"DBGrid4"_s));
    auto *v = new QVBoxLayout;
    auto *sorts = new QHBoxLayout;
    // Radio buttons exclude each other within one parent widget. This pair hangs on its own page,
    // so its choice is independent of rbSort3 and rbSort4 on the other tab.
    rbSort1 = makeNamed<QRadioButton>(page, u"rbSort1"_s, u"발주일자 순"_s);
    rbSort2 = makeNamed<QRadioButton>(page, u"rbSort2"_s, u"거래처/현장순"_s);
    rbSort1->setChecked(true);
    sorts->addWidget(rbSort1);
    sorts->addWidget(rbSort2);
    sorts->addStretch();
    v->addLayout(sorts);

    auto *split = new QSplitter(Qt::Vertical, page);
    DBGrid1 = makeNamed<DataGrid>(split, u"DBGrid1"_s);
    QList<GridColumn> heads;
    // In the inbox by company the list at the left already names the orderer, so the column would
    // repeat one name in every row.
    if (!m_byCompany)
        heads << GridColumn(u"ename"_s, u"발주요청업체"_s, 150);
    heads << GridColumn(u"sname"_s, u"현   장"_s, 140)
          << GridColumn(u"site_scode"_s, u"현장코드"_s, 70)
          << GridColumn(u"suname"_s, u"공  종"_s, 100) << GridColumn(u"omdate"_s, u"발주일자"_s, 80)
          << GridColumn(u"omno"_s, u"발주번호"_s, 60)
          << GridColumn(u"stdename"_s, u"인도조건"_s, 90)
          << GridColumn(u"stsename"_s, u"결제조건"_s, 90)
          << GridColumn(u"omrefer"_s, m_byCompany ? u"재발송"_s : u"재전송"_s, 60);
    // Marks omdate as the date column, counted from the end because the start varies. With ename
    // there are 9 columns and 9 - 5 = 4, without it 8 and 8 - 5 = 3; both are omdate. A column
    // added after omdate changes the 5.
    heads[heads.size() - 5].dateMask = true;
    setupListGrid(DBGrid1, heads, &cdstOrdMast);
    auto *lower = new QWidget(split);
    auto *lh = new QHBoxLayout(lower);
    lh->setContentsMargins(0, 0, 0, 0);
    dgrdExcute = makeNamed<DataGrid>(lower, u"dgrdExcute"_s);
    setupListGrid(dgrdExcute, viwOrdLineColumns(), &cdstOrdDetail);
    lh->addWidget(dgrdExcute, 1);
    auto *side = new QVBoxLayout;
    dmemRefer = makeNamed<QPlainTextEdit>(lower, u"dmemRefer"_s);
    dmemRefer->setReadOnly(true);
    dmemRefer->setMaximumWidth(220);
    imgphoto = viwOrdPhotoBox(lower, u"imgphoto"_s);
    side->addWidget(dmemRefer);
    side->addWidget(imgphoto);
    lh->addLayout(side);
    v->addWidget(split, 1);
    h->addLayout(v, 1);

    // With ActionsContextMenu, Qt builds the grid's right-click menu from the actions added to it,
    // so no menu object is needed.
    pmnConfirm = makeNamed<QAction>(DBGrid1, u"pmnConfirm"_s, u"확인처리"_s);
    DBGrid1->addAction(pmnConfirm);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    return page;
}

QWidget *OrderInbox::buildConfirmedTab()
{
    auto *page = new QWidget;
    auto *h = new QHBoxLayout(page);
    if (m_byCompany)
        h->addWidget(viwOrdLeftList(page, Edit2, DBGrid5, u"Edit2"_s, u"DBGrid5"_s));
    auto *v = new QVBoxLayout;
    auto *top = new QHBoxLayout;
    rbSort3 = makeNamed<QRadioButton>(page, u"rbSort3"_s, u"발주일자 순"_s);
    rbSort4 = makeNamed<QRadioButton>(page, u"rbSort4"_s, u"거래처/현장순"_s);
    rbSort3->setChecked(true);
    top->addWidget(rbSort3);
    top->addWidget(rbSort4);
    auto *range = makeNamed<QGroupBox>(page, u"pnlDate"_s, u"검색기간"_s);
    auto *rh = new QHBoxLayout(range);
    meditHdate = makeNamed<DatePicker>(range, u"meditHdate"_s);
    meditHdate2 = makeNamed<DatePicker>(range, u"meditHdate2"_s);
    rh->addWidget(meditHdate);
    rh->addWidget(new QLabel(u"부터"_s, range));
    rh->addWidget(meditHdate2);
    rh->addWidget(new QLabel(u"까지"_s, range));
    top->addWidget(range);
    top->addStretch();
    v->addLayout(top);

    auto *split = new QSplitter(Qt::Vertical, page);
    auto *upper = new QWidget(split);
    auto *uh = new QHBoxLayout(upper);
    uh->setContentsMargins(0, 0, 0, 0);
    DBAdvGrid1 = makeNamed<DataGrid>(upper, u"DBAdvGrid1"_s);
    DBAdvGrid1->setToolTip(u"마우스 오른쪽 클릭으로 삭제가능"_s);
    // By company, cname is kept in the list but shrunk to a width of 1, since the customer is
    // chosen at the left. smno below has that width in both inboxes; DBGrid2 shows the number at a
    // readable width.
    QList<GridColumn> heads{GridColumn(u"cname"_s, u"발주요청업체"_s, m_byCompany ? 1 : 150),
                            GridColumn(u"sname"_s, u"현    장"_s, 140),
                            GridColumn(u"omscode"_s, u"현장코드"_s, 70)};
    const QList<GridColumn> dateNo{GridColumn(u"basedate"_s, u"발주일자"_s, 80),
                                   GridColumn(u"baseno"_s, u"발주No"_s, 50)};
    const QList<GridColumn> stmt{GridColumn(u"smdate"_s, u"거래명세서"_s, 70),
                                 GridColumn(u"smno"_s, u"납품No"_s, 1)};
    // By company the statement columns come before the order date and number; otherwise they come
    // after them. The columns around these four keep their places.
    heads << (m_byCompany ? stmt + dateNo : dateNo + stmt);
    heads << GridColumn(u"stdname"_s, u"인도조건"_s, 90)
          << GridColumn(u"stsname"_s, u"결제조건"_s, 90)
          << GridColumn(u"omrefer"_s, m_byCompany ? u"재발송"_s : u"재전송"_s, 60);
    setupListGrid(DBAdvGrid1, heads, &cdstMast);
    uh->addWidget(DBAdvGrid1, 1);
    DBGrid2 = makeNamed<DataGrid>(upper, u"DBGrid2"_s);
    GridColumn smdate(u"smdate"_s, u"납품일자"_s, 80);
    smdate.dateMask = true;
    setupListGrid(DBGrid2, {smdate, GridColumn(u"smno"_s, u"납품No"_s, 50)}, &cdstSupSee);
    DBGrid2->setMaximumWidth(170);
    uh->addWidget(DBGrid2);

    auto *lower = new QWidget(split);
    auto *lh = new QHBoxLayout(lower);
    lh->setContentsMargins(0, 0, 0, 0);
    DBGrid3 = makeNamed<DataGrid>(lower, u"DBGrid3"_s);
    setupListGrid(DBGrid3, viwOrdLineColumns(), &cdstDetail);
    // Lines carried into a statement: yellow.
    DBGrid3->setRowColor([this](int row) {
        // The field is looked up by name at each call, and a negative index means the data set has
        // no such field, in which case the row keeps its normal colours.
        const int col = cdstDetail.fieldIndex(u"tchk"_s);
        if (col >= 0 && cdstDetail.textAt(row, col) == u"1"_s)
            return RowColor{QColor(Qt::yellow), QColor(Qt::black)};
        return RowColor{};
    });
    // Lines whose material the orderer's rows do not name: marked.
    dgrdExcute->setRowColor([this](int row) {
        // This grid belongs to the unconfirmed tab. Only the text "0" marks a line; an empty or
        // other value leaves it plain.
        const int col = cdstOrdDetail.fieldIndex(u"known"_s);
        if (col >= 0 && cdstOrdDetail.textAt(row, col) == u"0"_s)
            return RowColor{QColor(255, 200, 200), QColor(Qt::darkRed)};
        return RowColor{};
    });
    lh->addWidget(DBGrid3, 1);
    auto *side = new QVBoxLayout;
    dmemRefer1 = makeNamed<QPlainTextEdit>(lower, u"dmemRefer1"_s);
    dmemRefer1->setReadOnly(true);
    dmemRefer1->setMaximumWidth(220);
    Image1 = viwOrdPhotoBox(lower, u"Image1"_s);
    side->addWidget(dmemRefer1);
    side->addWidget(Image1);
    lh->addLayout(side);
    v->addWidget(split, 1);
    h->addLayout(v, 1);

    pmnDelete = makeNamed<QAction>(DBAdvGrid1, u"pmnDelete"_s, u"1줄 삭제"_s);
    DBAdvGrid1->addAction(pmnDelete);
    DBAdvGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    return page;
}

void OrderInbox::buildPrintPanel()
{
    PrintOpt = makeNamed<QFrame>(this, u"PrintOpt"_s);
    PrintOpt->setFrameShape(QFrame::StyledPanel);
    auto *h = new QHBoxLayout(PrintOpt);
    auto *dates = makeNamed<QGroupBox>(PrintOpt, u"rgDate"_s, u"날짜출력기준"_s);
    // The two date choices have the group box as their parent, which makes them exclusive between
    // themselves. The current date is the default.
    auto *dh = new QHBoxLayout(dates);
    rbNow = makeNamed<QRadioButton>(dates, u"rbNow"_s, u"현재날짜"_s);
    rbOrd = makeNamed<QRadioButton>(dates, u"rbOrd"_s, u"발주서날짜"_s);
    rbNow->setChecked(true);
    dh->addWidget(rbNow);
    dh->addWidget(rbOrd);
    h->addWidget(dates);
    bt1 = makeNamed<QPushButton>(PrintOpt, u"bt1"_s, u"발주내역을 출력합니다."_s);
    bt2 = makeNamed<QPushButton>(PrintOpt, u"bt2"_s, u"발주내역 출력 후 발주요청 확인처리"_s);
    bt2->setToolTip(u"발주업체로 확인처리합니다."_s);
    bt3 = makeNamed<QPushButton>(PrintOpt, u"bt3"_s, u"출력을 취소합니다."_s);
    for (QPushButton *b : {bt1, bt2, bt3})
        h->addWidget(b);
    PrintOpt->hide();
}

void OrderInbox::connectEvents()
{
    // Changing the tab, the refresh button and the sort buttons all end in PgOrdChange, so there
    // is one way to reload the current tab.
    connect(PgOrd, &QTabWidget::currentChanged, this, [this] { PgOrdChange(); });
    connect(AdvGlowButton1, &QPushButton::clicked, this, &OrderInbox::PgOrdChange);
    connect(bbtnSupGo, &QPushButton::clicked, this, &OrderInbox::bbtnSupGoClick);
    connect(bbtnPrint, &QPushButton::clicked, this, &OrderInbox::bbtnPrintClick);
    connect(bbtnExit, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    connect(bt1, &QPushButton::clicked, this, &OrderInbox::bt1Click);
    connect(bt2, &QPushButton::clicked, this, &OrderInbox::bt2Click);
    connect(bt3, &QPushButton::clicked, this, &OrderInbox::bt3Click);
    connect(pmnConfirm, &QAction::triggered, this, &OrderInbox::pmnConfirmClick);
    connect(pmnDelete, &QAction::triggered, this, &OrderInbox::pmnDeleteClick);
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, &OrderInbox::DBGrid2DblClick);
    // A click reloads the list in that order, also on the order already chosen.
    for (QRadioButton *rb : {rbSort1, rbSort2, rbSort3, rbSort4})
        connect(rb, &QRadioButton::clicked, this, &OrderInbox::PgOrdChange);
    connect(meditHdate, &QDateEdit::dateChanged, this, &OrderInbox::dateRangeChanged);
    connect(meditHdate2, &QDateEdit::dateChanged, this, &OrderInbox::dateRangeChanged);
    // The lists form a chain: a move in the requests loads the lines, and a move in the lines
    // shows the photo. The confirmed tab has the same chain with cdstMast and cdstDetail. While
    // m_loading is set, these handlers do nothing, so code that sets it must bring the dependent
    // lists up to date itself.
    connect(&cdstOrdMast, &ClientDataSet::afterScroll, this, [this] {
        if (!m_loading)
            loadRequestLines();
    });
    connect(&cdstOrdDetail, &ClientDataSet::afterScroll, this, [this] {
        if (!m_loading)
            showLinePhoto(false);
    });
    connect(&cdstMast, &ClientDataSet::afterScroll, this, [this] {
        if (!m_loading)
            loadCopyLines();
    });
    connect(&cdstDetail, &ClientDataSet::afterScroll, this, [this] {
        if (!m_loading)
            showLinePhoto(true);
    });
    // QLabel has no double-click signal, so the form watches the events of both photo boxes
    // itself.
    for (QLabel *box : {imgphoto, Image1})
        box->installEventFilter(this);
    // Edit1 and Edit2 exist only in this case. A cursor move in a left list reloads its tab only
    // while that tab is in front; the other tab is loaded through PgOrdChange when the user
    // switches to it.
    if (m_byCompany) {
        connect(&cdstOrdMastList, &ClientDataSet::afterScroll, this, [this] {
            if (!m_loading && PgOrd->currentIndex() == 0)
                loadUnconfirmed();
        });
        connect(&cdstCustMast, &ClientDataSet::afterScroll, this, [this] {
            if (!m_loading && PgOrd->currentIndex() == 1)
                loadConfirmed();
        });
        // textEdited reports typing but not text set by code, so filling the box from the program
        // starts no search. If the search moves the cursor, the afterScroll handler above reloads
        // the tab for the company found.
        connect(Edit1, &QLineEdit::textEdited, this,
                [this](const QString &text) { cdstOrdMastList.findNearest({text}); });
        connect(Edit2, &QLineEdit::textEdited, this,
                [this](const QString &text) { cdstCustMast.findNearest({text}); });
    }
}

bool OrderInbox::eventFilter(QObject *watched, QEvent *event)
{
    // The comparison with the two boxes comes first, which is what makes the cast to QLabel valid.
    // Returning true ends the handling of the double-click; every other event goes on to
    // WindowForm.
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == imgphoto || watched == Image1)) {
        photoDblClick(static_cast<QLabel *>(watched));
        return true;
    }
    return WindowForm::eventFilter(watched, event);
}

// The two final classes differ only in the flag they pass on. The behaviour of both lives in
// OrderInbox, whose constructor is protected, so an inbox is created through one of them.
TfrmViwOrd1::TfrmViwOrd1(AppContext &ctx, FormHost &host, QWidget *parent)
    : OrderInbox(ctx, host, false, parent)
{ }

TfrmViwOrd2::TfrmViwOrd2(AppContext &ctx, FormHost &host, QWidget *parent)
    : OrderInbox(ctx, host, true, parent)
{ }

namespace {

// Refuses an inbox while the other one is open, or without access to the inboxes.
bool viwOrdMayOpen(FormHost &host, const QString &other, const QString &otherOpen)
{
    // The open window is tested before the access right, so when both tests would refuse, the user
    // sees the message about the other inbox. One message is shown for each refusal.
    if (host.findForm(other)) {
        showMessage(otherOpen);
        return false;
    }
    if (host.menuTag(u"mitmViwOrd"_s) == 2) {
        showMessage(u"'발주요청조회' 화면을 사용할 권한이 없습니다."_s);
        return false;
    }
    return true;
}

}   // namespace

// A null result means refused, and the user has already been told why, so the caller has to accept
// null and needs no message of its own. For example, while frmViwOrd2 is open this returns null
// and asks the user to close it first.
QWidget *createViwOrd1(AppContext &ctx, FormHost &host, QWidget *parent)
{
    if (!viwOrdMayOpen(host, u"frmViwOrd2"_s, u"발주요청조회(거래처별)를 종료한후 사용하세요"_s))
        return nullptr;
    return new TfrmViwOrd1(ctx, host, parent);
}

// The mirror case: it looks for frmViwOrd1. Both factories must keep their check, since each one
// sees only the other's window.
QWidget *createViwOrd2(AppContext &ctx, FormHost &host, QWidget *parent)
{
    if (!viwOrdMayOpen(host, u"frmViwOrd1"_s, u"발주요청조회를 종료한후 사용하세요"_s))
        return nullptr;
    return new TfrmViwOrd2(ctx, host, parent);
}

}   // namespace korvo
