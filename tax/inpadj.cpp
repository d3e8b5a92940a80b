// The payables and receivables window: widgets, wiring and opening.
#include "tax/inpadj.h"

#include "app/core/appcontext.h"
#include "app/core/slipkind.h"
#include "app/host/formhost.h"
#include "app/kit/listframe.h"
#include "platform/data/fieldlimit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/searchbox.h"
#include "tax/settle_data.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Builds the window in stages that must run in order. The constructor prepares the two data sets,
// takeHandOver receives the slip kind and then builds and connects the widgets, and FormCreate
// sets the editing rights and the month and loads the lists. The upper list shows cdsTotal and the
// lower one cdsAdjD, where each post or delete goes on to applyPending. A new invoice month
// reloads both lists through loadUpper, a new settlement month the lower one through loadLower.
constexpr char16_t kInpAdjSumFormat[] = u"###,###,###,###";

}   // namespace

TfrmInpAdj::TfrmInpAdj(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmInpAdj"_s, QString()), parent)
{
    adoptDataSets({{&cdsTotal, u"cdsTotal"_s}, {&cdsAdjD, u"cdsAdjD"_s}});
    // Cash and notes are whole won: an amount typed with a fraction is refused, not rounded.
    // A row takes no more digits than the month's sums and the balances show whole.
    FieldLimit wholeWon = FieldLimit::defaultAmount();
    wholeWon.wholeDigits = kListAmountDigits;
    wholeWon.scale = 0;
    wholeWon.exactScale = true;
    for (const QString &amount : {u"addhkumk"_s, u"addnkumk"_s})
        cdsAdjD.setFieldLimit(amount, wholeWon);
}

// The data sets are members and are destroyed before the QWidget base deletes its child grids, so
// the grids have to let go of them here.
TfrmInpAdj::~TfrmInpAdj()
{
    // A window refused before it was handed its kind has no grids.
    if (dgrdIn)
        dgrdIn->setDataSet(nullptr);
    if (DBGrid1)
        DBGrid1->setDataSet(nullptr);
}

void TfrmInpAdj::takeHandOver(const SlipKindChoice &choice)
{
    // The caption, the month labels and the column titles depend on the mode: built once, when
    // the kind arrives.
    KORVO_ASSERT(!m_handed, return );
    // FormCreate refuses to open the window while this is false.
    m_handed = true;
    // Must come before buildUi, which reads column titles, total captions and month labels from
    // m_mode.
    m_mode = settleMode(choice.kind);
    buildUi();
    // Comes last because it uses the grids, edits and buttons that buildUi creates.
    connectEvents();
}

void TfrmInpAdj::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    buildUpper(layout);
    buildLower(layout);
    auto *bottom = new QHBoxLayout;
    StatusBar1 = makeNamed<StatusPanels>(this, u"StatusBar1"_s);
    StatusBar1->addPanel(500);
    StatusBar1->setPanelText(0, u"  거래처, 은행, 지점은 [double click]으로 선택할 수 있습니다."_s);
    bbtnExit = makeNamed<QPushButton>(this, u"bbtnExit"_s, u"작업종료"_s);
    bottom->addWidget(StatusBar1, 1);
    bottom->addWidget(bbtnExit);
    layout->addLayout(bottom);
    // Needs lblYm and lblAdjYm, which the two builders above create.
    applyModeTexts();
    installEnterAsTab(this);
    resize(1010, 680);
}

void TfrmInpAdj::buildUpper(QVBoxLayout *layout)
{
    auto *top = new QHBoxLayout;
    top->addWidget(makeNamed<QLabel>(this, u"lblQueryYm"_s, u"조회년월"_s));
    lblYm = makeNamed<QLabel>(this, u"lblYm"_s);
    top->addWidget(lblYm);
    // The ranges keep the year at four digits and the month between 1 and 12. The values
    // themselves are set in FormCreate.
    speYear = makeNamed<SpinEdit>(this, u"speYear"_s, 1900, 3000);
    speMonth = makeNamed<SpinEdit>(this, u"speMonth"_s, 1, 12);
    top->addWidget(speYear);
    top->addWidget(speMonth);
    top->addSpacing(20);
    top->addWidget(new QLabel(u"업체검색"_s, this));
    edtFind = makeNamed<QLineEdit>(this, u"edtFind"_s);
    top->addWidget(edtFind);
    top->addStretch(1);
    layout->addLayout(top);

    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const QString mask = QString::fromUtf16(kListAmountFormat);
    dgrdIn = makeNamed<DataGrid>(this, u"dgrdIn"_s);
    // The fields are the same in both modes and only the titles differ. The number in column3 or
    // column6 to column9 is the column's place counted from 1: jmkumk is third, mjikumk ninth.
    setupListGrid(dgrdIn,
                  {GridColumn(u"cname"_s, u"거래처명"_s, 130),
                   GridColumn(u"ccode"_s, u"코드"_s, 40),
                   GridColumn(u"jmkumk"_s, m_mode.column3, 100, right, mask),
                   GridColumn(u"dtkumk"_s, u"당월공급가"_s, 100, right, mask),
                   GridColumn(u"dtvat"_s, u"당월세액"_s, 90, right, mask),
                   GridColumn(u"dmkumk"_s, m_mode.column6, 100, right, mask),
                   GridColumn(u"nmkumk"_s, m_mode.column7, 100, right, mask),
                   GridColumn(u"nakumk"_s, m_mode.column8, 100, right, mask),
                   GridColumn(u"mjikumk"_s, m_mode.column9, 100, right, mask)},
                  &cdsTotal);
    layout->addWidget(dgrdIn, 1);
    // Each entry ends with the list field it belongs to, so a field renamed in the grid has to be
    // renamed here too.
    m_upperSums = new SumFooter(dgrdIn, cdsTotal,
                                {{u"edtJmkumk"_s, u"sjmkumk"_s, u"jmkumk"_s},
                                 {u"edtDtkumk"_s, u"sdtkumk"_s, u"dtkumk"_s},
                                 {u"edtDtvat"_s, u"sdtvat"_s, u"dtvat"_s},
                                 {u"edtDmkumk"_s, u"sdmkumk"_s, u"dmkumk"_s},
                                 {u"edtNmkumk"_s, u"snmkumk"_s, u"nmkumk"_s},
                                 {u"edtNakumk"_s, u"snakumk"_s, u"nakumk"_s},
                                 {u"edtMjikumk"_s, u"smjikumk"_s, u"mjikumk"_s}},
                                this, m_mode.upperTotals);
    // The totals use their own mask with twelve digit places, so a change to kListAmountFormat
    // does not reach them.
    m_upperSums->setFormat(QString::fromUtf16(kInpAdjSumFormat));
    layout->addWidget(m_upperSums);
}

void TfrmInpAdj::buildLower(QVBoxLayout *layout)
{
    auto *bar = new QHBoxLayout;
    lblAdjYm = makeNamed<QLabel>(this, u"lblAdjYm"_s);
    bar->addWidget(lblAdjYm);
    speAdjYear = makeNamed<SpinEdit>(this, u"speAdjYear"_s, 1900, 3000);
    speAdjMonth = makeNamed<SpinEdit>(this, u"speAdjMonth"_s, 1, 12);
    bar->addWidget(speAdjYear);
    bar->addWidget(speAdjMonth);
    auto *sort = makeNamed<QGroupBox>(this, u"rgSort"_s);
    auto *sortRow = new QHBoxLayout(sort);
    sortRow->setContentsMargins(4, 0, 4, 0);
    // Both buttons have the group box as parent, which makes them exclude each other. That is why
    // connectEvents can watch rbtnName alone and still notice a change in either direction.
    rbtnDay = makeNamed<QRadioButton>(sort, u"rbtnDay"_s, u"결제일자순"_s);
    rbtnName = makeNamed<QRadioButton>(sort, u"rbtnName"_s, u"업체명칭순"_s);
    // Day order is the starting state, and the hidden edtSearch below has to agree with it.
    rbtnDay->setChecked(true);
    sortRow->addWidget(rbtnDay);
    sortRow->addWidget(rbtnName);
    bar->addSpacing(20);
    bar->addWidget(sort);
    edtSearch = makeNamed<QLineEdit>(this, u"edtSearch"_s);
    edtSearch->setPlaceholderText(u"검  색"_s);
    edtSearch->setVisible(false);
    bar->addWidget(edtSearch);
    bar->addStretch(1);
    layout->addLayout(bar);

    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const QString mask = QString::fromUtf16(kListAmountFormat);
    GridColumn name(u"cname"_s, u"거래처명"_s, 130);
    // The name is not typed: it follows from the customer code in cdsAdjDFieldChanged or comes
    // from the customer picker.
    name.readOnly = true;
    GridColumn edate(u"addedate"_s, u"교환일자"_s, 80);
    edate.dateMask = true;
    GridColumn pdate(u"addpdate"_s, u"폐기일자"_s, 80);
    pdate.dateMask = true;
    DBGrid1 = makeNamed<DataGrid>(this, u"DBGrid1"_s);
    DBGrid1->setColumns({GridColumn(u"addday"_s, u"일자"_s, 35), name,
                         GridColumn(u"adjmast_admccode"_s, u"코드"_s, 40),
                         GridColumn(u"addinym"_s, m_mode.inymHeader, 60),
                         GridColumn(u"addhkumk"_s, u"현 금"_s, 100, right, mask),
                         GridColumn(u"addnkumk"_s, u"어 음"_s, 100, right, mask),
                         GridColumn(u"addno"_s, u"어음번호"_s, 100), edate,
                         GridColumn(u"addbcode"_s, u"은행"_s, 35), pdate,
                         GridColumn(u"addchk"_s, u"완료"_s, 35),
                         GridColumn(u"addremark"_s, u"비고"_s, 160)});
    DBGrid1->setDataSet(&cdsAdjD);
    // Lets eventFilter see the Insert key before the grid does.
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);
    m_lowerSums = new SumFooter(DBGrid1, cdsAdjD,
                                {{u"edtHkumk"_s, u"shkumk"_s, u"addhkumk"_s},
                                 {u"edtNkumk"_s, u"snkumk"_s, u"addnkumk"_s}},
                                this, m_mode.lowerTotals);
    m_lowerSums->setMarkUnsaved(true);
    layout->addWidget(m_lowerSums);
    // A row the server has not stored (its save was cut off from the server) shows so.
    DBGrid1->setRowColor([this](int row) {
        // Grid rows count from 0 and records from 1, so row 0 is record 1. The row being typed
        // stays uncoloured, since it has not been sent to the server yet.
        const bool typing =
            cdsAdjD.state() != ClientDataSet::State::Browse && cdsAdjD.recNo() == row + 1;
        if (typing || cdsAdjD.updateStatusAt(row) == ClientDataSet::UpdateStatus::Unmodified)
            return RowColor{};
        return RowColor{QColor(255, 228, 228), QColor(Qt::red)};
    });
}

void TfrmInpAdj::applyModeTexts()
{
    setWindowTitle(m_mode.caption);
    lblYm->setText(m_mode.upperMonth);
    lblAdjYm->setText(m_mode.settleMonth);
}

void TfrmInpAdj::connectEvents()
{
    attachNearestSearch(edtFind, cdsTotal, u"cname"_s);
    // textEdited fires for typing but not for setText. The search is limited to name order because
    // findNearest gets a value and no field, so it relies on the index that sortChanged sets.
    connect(edtSearch, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (cdsAdjD.isActive() && !text.isEmpty() && rbtnName->isChecked())
            cdsAdjD.findNearest({text});
    });
    attachSearchKeys(edtSearch, cdsAdjD);
    connect(rbtnName, &QRadioButton::toggled, this, &TfrmInpAdj::sortChanged);
    connect(&cdsAdjD, &ClientDataSet::newRecord, this, &TfrmInpAdj::cdsAdjDNewRecord);
    connect(&cdsAdjD, &ClientDataSet::fieldChanged, this, &TfrmInpAdj::cdsAdjDFieldChanged);
    // The result is dropped here because applyPending reports its own failures; loadLower and
    // closeEvent are the callers that act on it.
    connect(&cdsAdjD, &ClientDataSet::afterPost, this, [this] { applyPending(); });
    connect(&cdsAdjD, &ClientDataSet::afterDelete, this, [this] { applyPending(); });
    // These hooks answer a bool, unlike the signals above: false stops the post or the delete.
    cdsAdjD.beforePost = [this](ClientDataSet &ds) { return cdsAdjDBeforePost(ds); };
    cdsAdjD.beforeDelete = [this](ClientDataSet &ds) { return cdsAdjDBeforeDelete(ds); };
    // Restricts only the addday column: a stored row keeps its day, while a new one may still
    // change it.
    DBGrid1->setEditGuard(
        [this](int row, const QString &field) { return gridEditGuard(row, field); });
    // Every column is passed on; pickForColumn itself ignores those without a picker and does
    // nothing in a view-only window.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (const GridColumn *c = DBGrid1->gridModel()->columnAt(index.column()))
            pickForColumn(c->field);
    });
    // The name is put together inside the function, from the caption and the month boxes as they
    // stand when it is called.
    attachExcelExport(dgrdIn, [this] {
        return upperExportName(windowTitle(), speYear->value(), speMonth->value()) + u".xls"_s;
    });
    attachExcelExport(DBGrid1, [this] {
        return lowerExportName(windowTitle(), speAdjYear->value(), speAdjMonth->value())
               + u".xls"_s;
    });
    connect(bbtnExit, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
}

Result<void> TfrmInpAdj::FormCreate()
{
    // Opened without the menu's kind: the window was never built.
    KORVO_ASSERT(m_handed, return DbError::client(u"화면을 열 전표 종류가 정해지지 않았습니다."_s));
    // Tag 1 on the mode's menu entry means view only; any other value allows editing.
    m_viewOnly = m_host.menuTag(m_mode.menuEntry) == 1;
    // View only: a whole-row list that cannot be edited.
    DBGrid1->setReadOnly(m_viewOnly);
    // Stops the down arrow from starting a row in a view-only window. The Insert key is a separate
    // way in and is checked in eventFilter.
    DBGrid1->setAppendOnArrowDown(!m_viewOnly);
    DBGrid1->setSelectionBehavior(m_viewOnly ? QAbstractItemView::SelectRows
                                             : QAbstractItemView::SelectItems);
    const QString date = m_ctx.signIn.gsServerDate;
    for (SpinEdit *spin : {speYear, speMonth, speAdjYear, speAdjMonth})
        spin->blockSignals(true);
    // The server date is read as year, month, day without separators: "20241215" gives 2024 here
    // and 12 below. The settlement boxes are left to loadUpper, which sets them to the following
    // month, here January 2025.
    speYear->setValue(date.left(4).toInt());
    speMonth->setValue(date.mid(4, 2).toInt());
    // Rows carry the codes "##########" whether the member's settings row exists or not.
    loadUpper();
    // The blockers inside loadUpper restore the state they found, so the settlement boxes are
    // still blocked when it returns and have to be released here.
    for (SpinEdit *spin : {speYear, speMonth, speAdjYear, speAdjMonth})
        spin->blockSignals(false);
    // Connected only after the first load, so opening the window does not query once per box.
    // Later, loadUpper moves the settlement boxes with their signals blocked and calls loadLower
    // itself, so the lower list is read once.
    for (SpinEdit *spin : {speYear, speMonth})
        connect(spin, &QSpinBox::valueChanged, this, &TfrmInpAdj::loadUpper);
    // Reloads the lower list alone. loadLower may set these boxes back to the month shown when its
    // unsaved rows cannot be stored.
    for (SpinEdit *spin : {speAdjYear, speAdjMonth})
        connect(spin, &QSpinBox::valueChanged, this, &TfrmInpAdj::loadLower);
    return {};
}

QString TfrmInpAdj::upperMonth() const
{
    // Has the form "yyyymm", such as "202403". The fixed width matters: applyPending compares
    // months as text, where "202412" comes before "202501".
    return yearMonth(speYear->value(), speMonth->value());
}

QString TfrmInpAdj::settleMonth() const
{
    // loadLower and cdsAdjDNewRecord cut this into year and month by position, so the month needs
    // its leading zero.
    return yearMonth(speAdjYear->value(), speAdjMonth->value());
}

void TfrmInpAdj::sortChanged()
{
    const bool byName = rbtnName->isChecked();
    // Reorders the rows already loaded without asking the server. loadLower sets the same index
    // after each read, so the chosen order survives a change of month.
    cdsAdjD.setIndexFieldNames(settleRowsIndex(byName));
    edtSearch->setVisible(byName);
}

bool TfrmInpAdj::eventFilter(QObject *watched, QEvent *event)
{
    // Insert in the settlement grid starts a new row.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert) {
        // While a new row is still being typed, another Insert adds no second one.
        if (!m_viewOnly && cdsAdjD.isActive() && cdsAdjD.state() != ClientDataSet::State::Insert) {
            // A row being edited is posted first, which runs the checks of cdsAdjDBeforePost. If
            // it is refused, no row is added and the edit stays open.
            if (cdsAdjD.state() == ClientDataSet::State::Edit && !cdsAdjD.post().ok())
                return true;
            // The new row gets its key fields and defaults in cdsAdjDNewRecord, through the
            // newRecord signal.
            cdsAdjD.append();
        }
        // The key is used up even when no row was started, so the grid never handles Insert
        // itself.
        return true;
    }
    return WindowForm::eventFilter(watched, event);
}

}   // namespace korvo
