// The estimate and statement lists: widgets, loads and the drill-down.
#include "stock/viwslip.h"

#include "app/core/appcontext.h"
#include "app/kit/periodpicker.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/named.h"
#include "stock/viwslip_columns.h"
#include "stock/viwslip_rules.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The two words computed from each document row.
void viwSlipCalcWords(ClientDataSet &ds)
{
    ds.fieldByName(u"mchkdp"_s).setValue(viwSlipStateWord(ds.fieldByName(u"mchk"_s).asString()));
    ds.fieldByName(u"basecodedp"_s)
        .setValue(viwSlipRequestText(ds.fieldByName(u"basecode"_s).asString().trimmed()));
}

} // namespace

TfrmViwSlip::TfrmViwSlip(AppContext &ctx, FormHost &host, QWidget *parent)
    : ListForm(ctx, host,
               FormSpec::mdi(u"frmViwSlip"_s, viwSlipKind(ctx.handOver.giSlipKind).caption),
               parent)
    , m_kind(viwSlipKind(ctx.handOver.giSlipKind))
{
    adoptDataSets({{&cdstSlip, u"cdstSlip"_s}, {&cdstCustMast, u"cdstCustMast"_s},
                   {&cdstSlip1, u"cdstSlip1"_s}, {&cdstDetail, u"cdstDetail"_s}});
    for (ClientDataSet *ds : {&cdstSlip, &cdstSlip1}) {
        ds->addCalculatedField(u"mchkdp"_s);
        ds->addCalculatedField(u"basecodedp"_s);
        ds->onCalcFields = viwSlipCalcWords;
    }
    buildUi();
    connectEvents();
}

int TfrmViwSlip::slipKind() const
{
    return m_kind.kind;
}

void TfrmViwSlip::buildUi()
{
    btnDisplay = makeNamed<QPushButton>(this, u"btnDisplay"_s, u"상세보기"_s);
    topBar()->insertWidget(topBar()->count() - 1, btnDisplay);
    pc1 = makeNamed<QTabWidget>(this, u"pc1"_s);
    auto *ts1 = makeNamed<QWidget>(pc1, u"ts1"_s);
    auto *ts2 = makeNamed<QWidget>(pc1, u"ts2"_s);
    pc1->addTab(ts1, u"   일자별   "_s);
    pc1->addTab(ts2, u"   거래처별   "_s);

    const GridColumn request(u"basecodedp"_s, m_kind.requestCaption, 110);
    DBGrid1 = makeNamed<DataGrid>(ts1, u"DBGrid1"_s);
    setupListGrid(DBGrid1,
                  QList<GridColumn>{viwSlipDateColumn(), GridColumn(u"mno"_s, u"번호"_s, 40),
                                    GridColumn(u"cname"_s, u"건설사명(업체)"_s, 140),
                                    GridColumn(u"mccode"_s, u"코드"_s, 40),
                                    GridColumn(u"sname"_s, u"현장명"_s, 140)}
                      + viwSlipAmountColumns()
                      + QList<GridColumn>{GridColumn(u"mchkdp"_s, u"전송"_s, 50), request},
                  &cdstSlip);
    auto *page1 = new QVBoxLayout(ts1);
    page1->addWidget(DBGrid1, 1);
    page1->addWidget(new SumFooter(DBGrid1, cdstSlip, viwSlipSums(QString()), ts1));

    dgrdKind = makeNamed<DataGrid>(ts2, u"dgrdKind"_s);
    setupListGrid(dgrdKind, {GridColumn(u"cname"_s, u"건설사(업체)"_s, 140),
                             GridColumn(u"mccode"_s, u"코드"_s, 40)},
                  &cdstCustMast);
    edtSearch = makeNamed<QLineEdit>(ts2, u"edtSearch"_s);
    attachNearestSearch(edtSearch, cdstCustMast, u"cname"_s);
    auto *left = new QVBoxLayout;
    left->addWidget(edtSearch);
    left->addWidget(dgrdKind, 1);
    left->addWidget(makeNamed<DataNavigator>(ts2, u"dnavMaster"_s, cdstCustMast));
    rb1 = makeNamed<QRadioButton>(ts2, u"rb1"_s, u"현장순"_s);
    rb2 = makeNamed<QRadioButton>(ts2, u"rb2"_s, u"일자순"_s);
    rb1->setChecked(true);
    m_sort = new SortChoice(this);
    m_sort->addList(cdstSlip1);
    m_sort->add(rb1, u"sname;mdate;mno"_s);
    m_sort->add(rb2, u"mdate;mno;sname"_s);
    dgrdSlip1 = makeNamed<DataGrid>(ts2, u"dgrdSlip1"_s);
    setupListGrid(dgrdSlip1,
                  QList<GridColumn>{GridColumn(u"sname"_s, u"현장명"_s, 140), viwSlipDateColumn(),
                                    GridColumn(u"mno"_s, u"번호"_s, 40)}
                      + viwSlipAmountColumns()
                      + QList<GridColumn>{GridColumn(u"mchkdp"_s, u"전송"_s, 50), request},
                  &cdstSlip1);
    auto *order = new QHBoxLayout;
    order->addWidget(rb1);
    order->addWidget(rb2);
    order->addStretch();
    auto *right = new QVBoxLayout;
    right->addLayout(order);
    right->addWidget(dgrdSlip1, 1);
    right->addWidget(new SumFooter(dgrdSlip1, cdstSlip1, viwSlipSums(u"1"_s), ts2));
    auto *page2 = new QHBoxLayout(ts2);
    page2->addLayout(left, 1);
    page2->addLayout(right, 3);

    plSub = new DetailPanel(this, cdstDetail, btnDisplay, StatusBar1);
    plSub->bindHeader(&cdstSlip);
    body()->addWidget(pc1, 2);
    body()->addWidget(plSub, 1);
    for (DataGrid *grid : {DBGrid1, dgrdSlip1})
        attachExcelExport(grid, [this] { return exportName(); });
}

void TfrmViwSlip::connectEvents()
{
    connect(period(), &PeriodPicker::changed, this, &TfrmViwSlip::periodChange);
    connect(pc1, &QTabWidget::currentChanged, this, &TfrmViwSlip::pageChange);
    connect(&cdstCustMast, &ClientDataSet::afterScroll, this, &TfrmViwSlip::loadCustomerSlips);
    plSub->setLoader([this] { loadLines(); });
    // While the panel is open, a move in the active page's list shows that row's lines.
    for (ClientDataSet *list : {&cdstSlip, &cdstSlip1}) {
        connect(list, &ClientDataSet::afterScroll, this, [this, list] {
            if (plSub->isOpen() && list == &activeList())
                loadLines();
        });
    }
    onRowDoubleClick(DBGrid1, cdstSlip, [this] { openSlip(cdstSlip); });
    onRowDoubleClick(dgrdSlip1, cdstSlip1, [this] { openSlip(cdstSlip1); });
}

Result<void> TfrmViwSlip::FormCreate()
{
    startPeriod();
    pc1->setCurrentIndex(0);
    loadDatePage();
    return {};
}

SqlValues TfrmViwSlip::periodValues() const
{
    return {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
            {u"p_from"_s, period()->from8()},
            {u"p_to"_s, period()->to8()}};
}

ClientDataSet &TfrmViwSlip::activeList()
{
    return pc1->currentIndex() == 1 ? cdstSlip1 : cdstSlip;
}

void TfrmViwSlip::periodChange()
{
    if (!period()->complete())
        return;
    loadPage();
}

void TfrmViwSlip::pageChange()
{
    plSub->bindHeader(&activeList());
    loadPage();
    if (plSub->isOpen())
        loadLines();
}

void TfrmViwSlip::loadPage()
{
    if (pc1->currentIndex() == 1)
        loadCustomerPage();
    else
        loadDatePage();
}

void TfrmViwSlip::loadDatePage()
{
    if (loadList(cdstSlip, u"dstpFind5"_s, viwSlipDateSql(m_kind), periodValues(),
                 Reload::WhenChanged))
        cdstDetail.close();
}

void TfrmViwSlip::loadCustomerPage()
{
    // Opening the list moves it, which loads the first customer's documents.
    loadList(cdstCustMast, u"dstpFind1"_s, viwSlipCustomerSql(m_kind), periodValues(),
             Reload::WhenChanged);
}

void TfrmViwSlip::loadCustomerSlips()
{
    cdstDetail.close();
    if (!cdstCustMast.isActive() || cdstCustMast.isEmpty()) {
        cdstSlip1.close();
        return;
    }
    SqlValues values = periodValues();
    values.append({u"p_ccode"_s, cdstCustMast.fieldByName(u"mccode"_s).asString()});
    loadList(cdstSlip1, u"dstpFind2"_s, viwSlipCustomerSlipsSql(m_kind, rb1->isChecked()),
             values);
}

void TfrmViwSlip::loadLines()
{
    ClientDataSet &list = activeList();
    if (!list.isActive() || list.isEmpty()) {
        cdstDetail.close();
        plSub->showLineStatus();
        return;
    }
    SqlValues values{{u"p_mid"_s, m_ctx.signIn.gsMemberId},
                     {u"p_date"_s, list.fieldByName(u"mdate"_s).asString()},
                     {u"p_no"_s, list.fieldByName(u"mno"_s).asString()}};
    if (!m_kind.warehouse.isEmpty())
        values.append({u"p_scode"_s, list.fieldByName(u"site_scode"_s).asString()});
    loadList(cdstDetail, u"dstpFind4"_s, viwSlipLinesSql(m_kind), values);
}

void TfrmViwSlip::openSlip(ClientDataSet &list)
{
    auto text = [&list](const QString &field) { return list.fieldByName(field).asString(); };
    const QString customerName = &list == &cdstSlip1
        ? cdstCustMast.fieldByName(u"cname"_s).asString()
        : text(u"cname"_s);
    DrillDoc doc;
    doc.customer = text(u"mccode"_s);
    doc.date8 = text(u"mdate"_s).trimmed();
    doc.number = text(u"mno"_s).trimmed();
    if (m_kind.kind == 8) {
        doc.boxes = {{u"edtCustName"_s, customerName},
                     {u"edtSiteCode"_s, text(u"mscode"_s)},
                     {u"edtSiteName"_s, text(u"sname"_s)}};
    } else {
        doc.warehouse = text(u"site_scode"_s);
        doc.boxes = {{u"edtCustName"_s, customerName},
                     {u"edtCCode"_s, text(u"mscode"_s)},
                     {u"edtCName"_s, text(u"sname"_s)}};
    }
    drillDown(drillTarget(m_kind.kind), doc);
}

QString TfrmViwSlip::exportName()
{
    const QString tail = pc1->currentIndex() == 1
        ? u"거래처별-"_s + cdstCustMast.fieldByName(u"mccode"_s).asString()
        : u"일자별"_s;
    return viwSlipExportName(windowTitle(), period()->fromText(), period()->toText(), tail);
}

} // namespace korvo
