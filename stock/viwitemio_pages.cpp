/*
 * Builds and runs three tabbed material grids for a derived window, two of them with a list at the
 * left that chooses a customer or a warehouse. buildPages must come first, since it creates the
 * widgets and connects the signals. From then on a tab change, a cursor move in the visible tab's
 * list or a call from the window leads to reload, which asks queryFor for the text and values and
 * loads the page's own data set. The two lists are opened on the first visit to their tab, and
 * dsrcSlipDataChange describes the current material in the status bar.
 */
#include "stock/viwitemio_pages.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The material rows keep the order they were read in while a name search moves them.
const QString kStockIoPagesOrder = u"stname;stsize;stunit;stcode"_s;

QLineEdit *stockIoPagesInfoBox(QWidget *parent, const QString &name)
{
    auto *box = makeNamed<QLineEdit>(parent, name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

}   // namespace

StockIoPages::StockIoPages(AppContext &ctx, FormHost &host, const FormSpec &shape, QWidget *parent)
    : ListForm(ctx, host, shape, parent)
{
    adoptDataSets({{&cdstSlip, u"cdstSlip"_s},
                   {&cdstSlip1, u"cdstSlip1"_s},
                   {&cdstSlip2, u"cdstSlip2"_s},
                   {&cdstCustMast, u"cdstCustMast"_s},
                   {&cdstSiteMast, u"cdstSiteMast"_s}});
    for (ClientDataSet *ds : {&cdstSlip, &cdstSlip1, &cdstSlip2, &cdstCustMast, &cdstSiteMast})
        ds->setReadOnly(true);
}

// Detaches before closing, because the data sets are members and are destroyed before the base
// class deletes the grids. The null check covers a window that never got as far as buildPages.
StockIoPages::~StockIoPages()
{
    for (DataGrid *g : {DBGrid1, DBAdvGrid1, DBAdvGrid3, dgrdKind, DBAdvGrid2})
        if (g)
            g->setDataSet(nullptr);
    for (ClientDataSet *ds : {&cdstSlip, &cdstSlip1, &cdstSlip2, &cdstCustMast, &cdstSiteMast})
        ds->close();
}

void StockIoPages::buildPages(const QList<GridColumn> &page0, const QList<GridColumn> &page1,
                              const QList<GridColumn> &page2)
{
    // The tabs are all added before any signal is connected: QTabWidget reports currentChanged
    // when its first tab goes in, and that would run pc1Change with the other pages not yet built.
    pc1 = makeNamed<QTabWidget>(this, u"pc1"_s);
    pc1->addTab(buildRowsPage(u"ts1"_s, DBGrid1, edtName1, u"edtName1"_s, cdstSlip, page0),
                u"   일자별   "_s);
    QWidget *ts2 = buildRowsPage(u"ts2"_s, DBAdvGrid1, edtName2, u"edtName2"_s, cdstSlip1, page1);
    // The cast holds because buildRowsPage gives every page a QHBoxLayout. Position 0 puts the
    // list to the left of the rows.
    static_cast<QHBoxLayout *>(ts2->layout())->insertWidget(0, buildCustomerList(ts2));
    pc1->addTab(ts2, u"   거래처별   "_s);
    QWidget *ts3 = buildRowsPage(u"ts3"_s, DBAdvGrid3, edtName3, u"edtName3"_s, cdstSlip2, page2);
    static_cast<QHBoxLayout *>(ts3->layout())->insertWidget(0, buildWarehouseList(ts3));
    pc1->addTab(ts3, u"   창고별   "_s);
    body()->addWidget(pc1, 1);

    // Rows of a hidden page may scroll as well, but the status bar describes the visible page
    // only.
    for (ClientDataSet *rows : {&cdstSlip, &cdstSlip1, &cdstSlip2})
        connect(rows, &ClientDataSet::afterScroll, this, [this, rows] {
            if (&rowsOf(pc1->currentIndex()) == rows)
                dsrcSlipDataChange();
        });
    connect(pc1, &QTabWidget::currentChanged, this, &StockIoPages::pc1Change);
    // A new current customer or warehouse reloads its page.
    connect(&cdstCustMast, &ClientDataSet::afterScroll, this, [this] {
        showCustomer();
        if (pc1->currentIndex() == 1)
            reload();
    });
    connect(&cdstSiteMast, &ClientDataSet::afterScroll, this, [this] {
        if (pc1->currentIndex() == 2)
            reload();
    });
}

// Makes one page and hands its grid and search box back through the two pointer references, which
// is how the members get their values. The page name also decides the grid's object name and the
// number passed to exportName: ts1 gives 0, ts2 gives 1 and anything else 2.
QWidget *StockIoPages::buildRowsPage(const QString &name, DataGrid *&grid, QLineEdit *&search,
                                     const QString &searchName, ClientDataSet &rows,
                                     const QList<GridColumn> &columns)
{
    auto *page = makeNamed<QWidget>(nullptr, name);
    auto *right = new QVBoxLayout;
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"명칭검색"_s, page));
    search = makeNamed<QLineEdit>(page, searchName);
    search->setFixedWidth(200);
    bar->addWidget(search);
    bar->addStretch(1);
    right->addLayout(bar);
    grid = makeNamed<DataGrid>(page, name == u"ts1"_s   ? u"DBGrid1"_s
                                     : name == u"ts2"_s ? u"DBAdvGrid1"_s
                                                        : u"DBAdvGrid3"_s);
    setupListGrid(grid, columns, &rows);
    right->addWidget(grid, 1);
    attachNearestSearch(search, rows, u"stname"_s);
    // stcode as the last key gives materials with equal name, size and unit a fixed order. Each
    // page's query has to return these four fields.
    rows.setIndexFieldNames(kStockIoPagesOrder);
    const int index = name == u"ts1"_s ? 0 : name == u"ts2"_s ? 1 : 2;
    attachExcelExport(grid, [this, index] { return exportName(index) + u".xls"_s; });
    auto *box = new QHBoxLayout(page);
    box->addLayout(right, 1);
    return page;
}

QWidget *StockIoPages::buildCustomerList(QWidget *page)
{
    auto *pane = new QWidget(page);
    pane->setFixedWidth(250);
    auto *box = new QVBoxLayout(pane);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new QLabel(u"찾아보기"_s, pane));
    edtSearch = makeNamed<QLineEdit>(pane, u"edtSearch"_s);
    box->addWidget(edtSearch);
    dgrdKind = makeNamed<DataGrid>(pane, u"dgrdKind"_s);
    setupListGrid(dgrdKind,
                  {GridColumn(u"cname"_s, u"업체명"_s, 160), GridColumn(u"ccode"_s, u"코드"_s, 50)},
                  &cdstCustMast);
    box->addWidget(dgrdKind, 1);
    attachNearestSearch(edtSearch, cdstCustMast, u"cname"_s);
    auto *info = makeNamed<QGroupBox>(pane, u"grpCust"_s, u"거래처정보"_s);
    auto *form = new QFormLayout(info);
    edtCno = stockIoPagesInfoBox(info, u"edtCno"_s);
    edtTel = stockIoPagesInfoBox(info, u"edtTel"_s);
    edtCman = stockIoPagesInfoBox(info, u"edtCman"_s);
    edtFax = stockIoPagesInfoBox(info, u"edtFax"_s);
    form->addRow(u"사업자번호"_s, edtCno);
    form->addRow(u"전화번호"_s, edtTel);
    form->addRow(u"담당자/HP"_s, edtCman);
    form->addRow(u"팩스번호"_s, edtFax);
    box->addWidget(info);
    return pane;
}

QWidget *StockIoPages::buildWarehouseList(QWidget *page)
{
    auto *pane = new QWidget(page);
    pane->setFixedWidth(200);
    auto *box = new QVBoxLayout(pane);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new QLabel(u"찾아보기"_s, pane));
    edtSearch1 = makeNamed<QLineEdit>(pane, u"edtSearch1"_s);
    box->addWidget(edtSearch1);
    DBAdvGrid2 = makeNamed<DataGrid>(pane, u"DBAdvGrid2"_s);
    setupListGrid(DBAdvGrid2, {GridColumn(u"sname"_s, u"창고명"_s, 170)}, &cdstSiteMast);
    box->addWidget(DBAdvGrid2, 1);
    attachNearestSearch(edtSearch1, cdstSiteMast, u"sname"_s);
    return pane;
}

// When the tab is already at 0, setCurrentIndex reports no change, so the load has to be started
// here.
void StockIoPages::showFirstPage()
{
    pc1->setCurrentIndex(0);
    reload();
}

ClientDataSet &StockIoPages::rowsOf(int page)
{
    return page == 1 ? cdstSlip1 : page == 2 ? cdstSlip2 : cdstSlip;
}

DataGrid *StockIoPages::gridOf(int page) const
{
    return page == 1 ? DBAdvGrid1 : page == 2 ? DBAdvGrid3 : DBGrid1;
}

// Empty both before the list is open and when it has no rows; reload takes either as a reason to
// clear the customer page.
QString StockIoPages::customerCode()
{
    return cdstCustMast.isActive() && !cdstCustMast.isEmpty()
               ? cdstCustMast.fieldByName(u"ccode"_s).asString()
               : QString();
}

QString StockIoPages::warehouseCode()
{
    return cdstSiteMast.isActive() && !cdstSiteMast.isEmpty()
               ? cdstSiteMast.fieldByName(u"scode"_s).asString()
               : QString();
}

void StockIoPages::reload()
{
    if (!pc1)
        return;
    const int page = pc1->currentIndex();
    const StockQuery q = queryFor(page);
    // Tested before the missing-entry case, so a refused query keeps the rows shown even when no
    // customer or warehouse is current.
    if (q.sql.isEmpty())
        return;
    // A customer or warehouse page without a current entry shows nothing.
    if ((page == 1 && customerCode().isEmpty()) || (page == 2 && warehouseCode().isEmpty())) {
        rowsOf(page).close();
        // Otherwise returning to the same entry would look like an unchanged query, and the closed
        // rows would not be loaded again.
        forgetListLoad(rowsOf(page));
        dsrcSlipDataChange();
        return;
    }
    if (loadList(rowsOf(page), u"dstpVIFind2"_s, q.sql, q.values, Reload::WhenChanged))
        dsrcSlipDataChange();
}

void StockIoPages::dsrcSlipDataChange()
{
    ClientDataSet &rows = rowsOf(pc1->currentIndex());
    if (!rows.isActive() || rows.isEmpty()) {
        StatusBar1->setPanelText(0, u"※자재갯수 : 0 / 0"_s);
        StatusBar1->setPanelText(1, QString());
        return;
    }
    StatusBar1->setPanelText(0, u"※자재갯수 : "_s + QString::number(rows.recNo()) + u" / "_s
                                    + QString::number(rows.recordCount()));
    StatusBar1->setPanelText(1, u" [ "_s + rows.fieldByName(u"stcode"_s).asString() + u" ] [ "_s
                                    + rows.fieldByName(u"stname"_s).asString() + u" ] [ "_s
                                    + rows.fieldByName(u"stsize"_s).asString() + u" ] [ "_s
                                    + rows.fieldByName(u"stunit"_s).asString() + u" ]"_s);
}

// pc1Change calls this only while the list is closed, so a list that has opened is not read again
// on later visits to its tab.
bool StockIoPages::openMasterList(ClientDataSet &list, const QString &sql)
{
    return loadList(list, u"dstpVIFind1"_s, sql, {{u"p_mid"_s, m_ctx.signIn.gsMemberId}});
}

void StockIoPages::pc1Change(int page)
{
    // Opening a list moves its cursor, which reloads the page once it is open.
    if (page == 1 && !cdstCustMast.isActive()) {
        if (!openMasterList(
                cdstCustMast,
                u"select ccode, cname, cno, ddd_ddno, ctel, cman, csmshp, ddd_ddno_cfax,"
                " cfax from customer where member_mid = :p_mid order by cname"_s))
            return;
        cdstCustMast.first();
        showCustomer();
    } else if (page == 2 && !cdstSiteMast.isActive()) {
        if (!openMasterList(cdstSiteMast, u"select sname, scode from site"
                                          " where member_mid = :p_mid order by sname"_s))
            return;
        cdstSiteMast.first();
    }
    // If the cursor move above has already loaded the page, the query is the same here and no
    // second load happens. On later visits this call picks up a period changed while another tab
    // was showing.
    reload();
    // Needed even when nothing was loaded, because the status bar still describes the page just
    // left.
    dsrcSlipDataChange();
}

void StockIoPages::showCustomer()
{
    const bool any = cdstCustMast.isActive() && !cdstCustMast.isEmpty();
    const auto text = [&](const QString &field) {
        return any ? cdstCustMast.fieldByName(field).asString() : QString();
    };
    // "031" and "555-0100" give "031-555-0100"; with either part empty the other stands alone,
    // without a dash.
    const auto joined = [](const QString &a, const QString &b) {
        return a.isEmpty() ? b : b.isEmpty() ? a : a + u"-"_s + b;
    };
    edtCno->setText(text(u"cno"_s));
    edtTel->setText(joined(text(u"ddd_ddno"_s), text(u"ctel"_s)));
    // With one of the two missing, plain joining yields the other without the slash; with both
    // missing it yields an empty text.
    edtCman->setText(text(u"cman"_s).isEmpty() || text(u"csmshp"_s).isEmpty()
                         ? text(u"cman"_s) + text(u"csmshp"_s)
                         : text(u"cman"_s) + u" / "_s + text(u"csmshp"_s));
    edtFax->setText(joined(text(u"ddd_ddno_cfax"_s), text(u"cfax"_s)));
}

}   // namespace korvo
