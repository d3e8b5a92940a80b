// The purchase view by period and warehouse: orders, receipts or return-out slips.
#include "stock/viwslip1.h"

#include "app/core/commproc.h"
#include "app/core/appcontext.h"
#include "app/core/slipkind.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/named.h"
#include "stock/viwslip_columns.h"
#include "stock/viwslip_rules.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

// The kind is chosen inside this window, so everything is built at once. Of the five data sets,
// cdsSql backs no grid; it serves the site name lookup in openSlip.
TfrmViwSlip1::TfrmViwSlip1(AppContext &ctx, FormHost &host, QWidget *parent)
    : StatusPagesForm(ctx, host, FormSpec::mdi(u"frmViwSlip1"_s, u"기간/창고별 매입현황"_s), parent)
{
    adoptDataSets({{&cdstSiteMast, u"cdstSiteMast"_s},
                   {&cdstSlip, u"cdstSlip"_s},
                   {&cdstSlip1, u"cdstSlip1"_s},
                   {&cdstDetail, u"cdstDetail"_s},
                   {&cdsSql, u"cdsSql"_s}});
    buildUi();
    connectEvents();
}

int TfrmViwSlip1::slipKind() const
{
    // Orders (11) are the fallback when neither of the other two buttons is checked, so rbtn11
    // need not be read.
    return rbtn13->isChecked() ? 13 : rbtn14->isChecked() ? 14 : 11;
}

const SlipKind &TfrmViwSlip1::kind() const
{
    // The qualifier is needed because the member slipKind() hides the free function of that name.
    // The result is dereferenced unchecked, so the codes 11, 13 and 14 must all be known to that
    // lookup.
    return *korvo::slipKind(slipKind());
}

void TfrmViwSlip1::buildUi()
{
    auto *kinds = makeNamed<QGroupBox>(this, u"rgKind"_s, u"구  분"_s);
    auto *kindRow = new QHBoxLayout(kinds);
    rbtn11 = makeNamed<QRadioButton>(kinds, u"rbtn11"_s, u"발주서"_s);
    rbtn13 = makeNamed<QRadioButton>(kinds, u"rbtn13"_s, u"입고"_s);
    rbtn14 = makeNamed<QRadioButton>(kinds, u"rbtn14"_s, u"반품출고"_s);
    // Set before connectEvents and listened to by clicked, so this choice starts no load;
    // FormCreate does the first one.
    rbtn11->setChecked(true);
    for (QRadioButton *b : {rbtn11, rbtn13, rbtn14})
        kindRow->addWidget(b);
    btnDisplay = makeNamed<QPushButton>(this, u"btnDisplay"_s, u"상세보기"_s);
    topBar()->insertWidget(1, kinds);
    topBar()->insertWidget(topBar()->count() - 1, btnDisplay);

    // The warehouses, and a warehouse's documents in three orders.
    MasterPaneSpec warehouses = warehouseSlipPane();
    warehouses.sumSuffix = u"1"_s;
    buildPages(u"   창고별   "_s,
               QList<GridColumn>{slipListDateColumn(), GridColumn(u"mno"_s, u"번호"_s, 40),
                                 GridColumn(u"sname"_s, u"창고명"_s, 120),
                                 GridColumn(u"cname"_s, u"거래처명"_s, 140),
                                 GridColumn(u"mccode"_s, u"코드"_s, 40)}
                   + slipListAmountColumns(),
               cdstSlip, warehouses, cdstSiteMast, cdstSlip1);
    // The pane's sort choices do not come in the order of the button names: its first button is
    // rb3, followed by rb1 and rb2.
    rb3 = orderButtons()[0];
    rb1 = orderButtons()[1];
    rb2 = orderButtons()[2];

    DetailPanelSetup panel;
    panel.headerBoxes = false;
    panel.brand = false;
    panel.remarkCaption = u"비  고"_s;
    plSub = new DetailPanel(this, cdstDetail, btnDisplay, StatusBar1, panel);
    body()->addWidget(plSub, 1);
}

void TfrmViwSlip1::connectEvents()
{
    connect(period(), &PeriodPicker::changed, this, &TfrmViwSlip1::load);
    for (QRadioButton *b : {rbtn11, rbtn13, rbtn14})
        connect(b, &QRadioButton::clicked, this, &TfrmViwSlip1::load);
    plSub->setLoader([this] { loadLines(); });
    onActiveListScroll([this] {
        // A closed panel asks for no lines while the user scrolls.
        if (plSub->isOpen())
            loadLines();
    });
    onDocumentDoubleClick([this](ClientDataSet &list) { openSlip(list); });
}

Result<void> TfrmViwSlip1::FormCreate()
{
    // The period must be set before load() reads it. Both page signals are connected last, so
    // choosing page 0 and filling the warehouse list here do not trigger a query for warehouse
    // documents; these are first loaded when their page is opened or the warehouse changes.
    startPeriod();
    pc1->setCurrentIndex(0);
    load();
    loadList(cdstSiteMast, u"dstpFind1"_s,
             u"select sname, scode from site where member_mid = :p_mid order by sname"_s,
             {{u"p_mid"_s, m_ctx.signIn.gsMemberId}});
    connect(&cdstSiteMast, &ClientDataSet::afterScroll, this, &TfrmViwSlip1::loadWarehouseSlips);
    connect(pc1, &QTabWidget::currentChanged, this, [this] {
        // load() comes first, so that loadLines takes its key from the refreshed list.
        load();
        // The lines follow the newly active page's current row at once.
        if (plSub->isOpen())
            loadLines();
    });
    return {};
}

// The select list shared by both document queries. The kind's letter builds the column prefix and
// the aliases hide it: a letter "x" would read m.xmdate as mdate, so grids, lines and drill-down
// use the same names for all three kinds. Here mscode is the warehouse code (site_scode), unlike
// in the estimate and statement lists, where it fills the document's site.
QString TfrmViwSlip1::columns(bool withWarehouseName) const
{
    const SlipKind &k = kind();
    const QString p = k.letter + u"m"_s;
    QString sql =
        u"m.%1date mdate, m.%1no mno, m.%1ccode mccode, m.%1kumk mkumk, m.%1vat mvat,"
        " %2 mtkumk, c.cname, m.site_scode mscode"_s.arg(p, wholeWonTotalSql(u"m.%1kumk"_s.arg(p),
                                                                             u"m.%1vat"_s.arg(p)));
    // s.sname needs the join to site under the alias s, which only the query in load() has.
    if (withWarehouseName)
        sql += u", m.%1chk mchk, s.sname"_s.arg(p);
    // Receipts are read without msccode; orders and return-outs carry their own scode under that
    // alias.
    if (k.code != 13)
        sql += u", m.%1scode msccode"_s.arg(p);
    return sql;
}

void TfrmViwSlip1::load()
{
    // An incomplete period stops the load only once both lists are open; before that the load goes
    // on.
    if (cdstSlip.isActive() && cdstSlip1.isActive() && !period()->complete())
        return;
    // Kept before the page is chosen, because loadWarehouseSlips queries with this remembered
    // period. A move to another warehouse while a date is half typed thus still uses the last
    // period loaded.
    m_loaded.remember(*period());
    if (pc1->currentIndex() == 1) {
        loadWarehouseSlips();
        return;
    }
    // In the statement below, arg(p) applies only to the literal it follows. The select list and
    // the table name are joined on outside it, so their text is not searched for place markers.
    const SlipKind &k = kind();
    const QString p = k.letter + u"m"_s;
    // Documents whose customer or warehouse row is missing stay listed (outer joins).
    const QString sql =
        u"select "_s + columns(true) + u" from "_s + k.headerTable
        + u" m left join customer c on m.site_member_mid = c.member_mid and m.%1ccode = c.ccode"
          " left join site s on m.site_member_mid = s.member_mid and m.site_scode = s.scode"
          " where m.site_member_mid = :p_mid and m.%1date between :p_from and :p_to"
          " order by mdate, s.sname, mno"_s.arg(p);
    // The lines are dropped only when loadList answers true; a list left as it was keeps them.
    if (loadList(cdstSlip, u"dstpFind1"_s, sql,
                 {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
                  {u"p_from"_s, m_loaded.from8},
                  {u"p_to"_s, m_loaded.to8}},
                 Reload::WhenChanged))
        cdstDetail.close();
}

// Reached from load() on the warehouse page and from each move in the warehouse list. The
// warehouse name is not selected, since it is the same for all rows and stands in the warehouse
// list.
void TfrmViwSlip1::loadWarehouseSlips()
{
    // A scroll can arrive before there is anything to query with: the warehouses must be open and
    // load() must have remembered a period.
    if (!cdstSiteMast.isActive() || m_loaded.from8.isEmpty())
        return;
    const SlipKind &k = kind();
    const QString p = k.letter + u"m"_s;
    const QString sql =
        u"select "_s + columns(false) + u" from "_s + k.headerTable
        + u" m left join customer c on m.site_member_mid = c.member_mid and m.%1ccode = c.ccode"
          " where m.site_member_mid = :p_mid and m.site_scode = :p_scode"
          " and m.%1date between :p_from and :p_to order by "_s.arg(p)
        + sortChoice()->orderBy();
    // With no warehouses the code stays empty and the query still runs, instead of reading a field
    // from an empty list.
    const QString scode =
        cdstSiteMast.isEmpty() ? QString() : cdstSiteMast.fieldByName(u"scode"_s).asString();
    if (loadList(cdstSlip1, u"dstpFind2"_s, sql,
                 {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
                  {u"p_scode"_s, scode},
                  {u"p_from"_s, m_loaded.from8},
                  {u"p_to"_s, m_loaded.to8}},
                 Reload::WhenChanged))
        cdstDetail.close();
}

void TfrmViwSlip1::loadLines()
{
    ClientDataSet &list = activeList();
    if (!list.isActive() || list.isEmpty()) {
        cdstDetail.close();
        plSub->showLineStatus();
        return;
    }
    // lineKey must hold its column names in the order member, warehouse, date, number, because
    // they are matched by position with the four values below. The inner join to meitem leaves out
    // a line whose material has no row there.
    const SlipKind &k = kind();
    const QString d = k.letter + u"d"_s;
    const QString sql =
        u"select s.stname, s.stsize, s.stunit, d.%1qty qty, d.%1upr upr, d.%1kumk kumk,"
        " d.%1icode icode, d.%1remark remark, d.%1sno sno, d.stitem_stcode from %2 d, meitem s"
        " where d.%3 = :p_mid and d.%4 = :p_scode and d.%5 = :p_date and d.%6 = :p_no"
        " and d.%3 = s.member_mid and d.stitem_stcode = s.stitem_stcode order by sno"_s.arg(
            d, k.lineTable, k.lineKey.at(0), k.lineKey.at(1), k.lineKey.at(2), k.lineKey.at(3));
    // The warehouse is part of the key, so date and number alone do not pick the document.
    loadList(cdstDetail, u"dstpFind4"_s, sql,
             {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
              {u"p_scode"_s, list.fieldByName(u"mscode"_s).asString()},
              {u"p_date"_s, list.fieldByName(u"mdate"_s).asString()},
              {u"p_no"_s, list.fieldByName(u"mno"_s).asString()}});
}

void TfrmViwSlip1::openSlip(ClientDataSet &list)
{
    auto text = [&list](const QString &field) { return list.fieldByName(field).asString(); };
    // The warehouse page's rows have no sname, as columns(false) leaves it out, so the name comes
    // from the current warehouse.
    const QString warehouseName =
        &list == &cdstSlip1 ? cdstSiteMast.fieldByName(u"sname"_s).asString() : text(u"sname"_s);
    DrillDoc doc = slipRowDoc(list, u"mscode"_s, slipKind() == 14);
    doc.warehouseName = warehouseName;
    // Runs after slipRowDoc, because the lookup needs the customer and site already in doc. Only
    // return-outs pay for this extra query.
    if (slipKind() == 14) {
        // The return-out window shows the name of the supplier's site beside its code.
        doc.siteName =
            loadText(cdsSql, u"dstpFind3"_s, viwSlipPartnerSiteSql(),
                     viwSlipPartnerSiteValues(m_ctx.signIn.gsMemberId, doc.customer, doc.site),
                     u"sname"_s);
    }
    drillDown(drillTarget(slipKind()), doc);
}

QString TfrmViwSlip1::exportName()
{
    // The window title is the same for all three kinds, so the export title is chosen by kind:
    // receipts of warehouse 01 give the title "입고현황" and the ending "창고별-01".
    const int k = slipKind();
    const QString title = k == 13 ? u"입고현황"_s : k == 14 ? u"반품출고현황"_s : u"발주현황"_s;
    const QString tail = pc1->currentIndex() == 1
                             ? u"창고별-"_s + cdstSiteMast.fieldByName(u"scode"_s).asString()
                             : u"일자별"_s;
    return viwSlipExportName(title, period()->fromText(), period()->toText(), tail);
}

}   // namespace korvo
