// The statements by customer and site: four chained lists.
#include "stock/viwslipsup.h"

#include "app/core/appcontext.h"
#include "app/kit/periodpicker.h"
#include "app/kit/statusview.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/named.h"
#include "stock/viwslip_columns.h"
#include "stock/viwslip_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Customers with at least one statement in the period, each listed once however many statements
// they have.
const QString kViwSlipSupCustomers =
    u"select c.cname, m.smccode mccode, c.cman from supmast m, customer c"
    " where m.site_member_mid = :p_mid and m.smdate between :p_from and :p_to"
    " and m.site_member_mid = c.member_mid and m.smccode = c.ccode"
    " group by c.cname, m.smccode, c.cman order by c.cname, mccode"_s;

// The sites of a customer's statements; the statements whose site has no row form one entry
// (nosite '1').
const QString kViwSlipSupSites =
    u"select s.sname, s.scode, case when s.scode is null then '1' else '0' end nosite"
    " from supmast m left join site s on m.smmid = s.member_mid and m.smscode = s.scode"
    " where m.site_member_mid = :p_mid and m.smdate between :p_from and :p_to"
    " and m.smccode = :p_ccode group by s.sname, s.scode order by s.sname"_s;

// :p_nosite picks the site test. With '1' only statements whose outer join found no site remain,
// and :p_scode is ignored; with '0' the site code must equal :p_scode. An equality test alone
// could not find the first group, because a comparison with null is never true. The aliases mdate,
// mno and mccode are those that slipRowDoc() reads.
const QString kViwSlipSupSlips =
    u"select m.smdate mdate, m.smno mno, m.smkumk mkumk, m.smvat mvat,"
    " (select total from korvo_whole_won(m.smkumk, m.smvat)) mtkumk, s.sname,"
    " m.smccode mccode, m.smscode mscode, m.site_scode, m.basecode, m.smman a1, m.smplace a2,"
    " std.stdename a3, sts.stsename a4, m.smrefer1 a5"
    " from supmast m left join stdelicon std on m.stdelicon_stdecode = std.stdecode"
    " left join stsetcon sts on m.stsetcon_stsecode = sts.stsecode"
    " left join site s on m.smmid = s.member_mid and m.smscode = s.scode"
    " where m.site_member_mid = :p_mid and m.smdate between :p_from and :p_to"
    " and m.smccode = :p_ccode"
    " and case when :p_nosite = '1' then s.scode is null else s.scode = :p_scode end"
    " order by s.sname, mdate, mno"_s;

}   // namespace

TfrmViwSlipSup::TfrmViwSlipSup(AppContext &ctx, FormHost &host, QWidget *parent)
    : ListForm(ctx, host, FormSpec::mdi(u"frmViwSlipSup"_s, u"거래명세서 현장별 조회"_s), parent)
{
    adoptDataSets({{&cdstCustMast, u"cdstCustMast"_s},
                   {&cdstScodeMast, u"cdstScodeMast"_s},
                   {&cdstSlip, u"cdstSlip"_s},
                   {&cdstDetail, u"cdstDetail"_s}});
    buildUi();
    connectEvents();
}

void TfrmViwSlipSup::buildUi()
{
    btnDisplay = makeNamed<QPushButton>(this, u"btnDisplay"_s, u"상세보기"_s);
    // Inserting at count() - 1 puts the button before the bar's last item instead of behind it.
    topBar()->insertWidget(topBar()->count() - 1, btnDisplay);
    auto *pages = makeNamed<QTabWidget>(this, u"pc1"_s);
    auto *ts1 = makeNamed<QWidget>(pages, u"ts1"_s);
    pages->addTab(ts1, u"거래처/현장별"_s);

    DBAdvGrid2 = makeNamed<DataGrid>(ts1, u"DBAdvGrid2"_s);
    setupListGrid(DBAdvGrid2,
                  {GridColumn(u"cname"_s, u"건설사(업체)"_s, 140),
                   GridColumn(u"mccode"_s, u"코드"_s, 40)},
                  &cdstCustMast);
    AdvEdit2 = makeNamed<QLineEdit>(ts1, u"AdvEdit2"_s);
    attachNearestSearch(AdvEdit2, cdstCustMast, u"cname"_s);
    DBAdvGrid1 = makeNamed<DataGrid>(ts1, u"DBAdvGrid1"_s);
    setupListGrid(DBAdvGrid1, {GridColumn(u"sname"_s, u"현장명"_s, 160)}, &cdstScodeMast);
    AdvEdit1 = makeNamed<QLineEdit>(ts1, u"AdvEdit1"_s);
    attachNearestSearch(AdvEdit1, cdstScodeMast, u"sname"_s);

    dgrdSlip = makeNamed<DataGrid>(ts1, u"dgrdSlip"_s);
    setupListGrid(dgrdSlip,
                  QList<GridColumn>{slipListDateColumn(), GridColumn(u"mno"_s, u"번호"_s, 40)}
                      + slipListAmountColumns(),
                  &cdstSlip);
    attachExcelExport(dgrdSlip, [this] { return exportName(); });

    auto *row = new QHBoxLayout(ts1);
    auto *customers = new QVBoxLayout;
    customers->addWidget(AdvEdit2);
    customers->addWidget(DBAdvGrid2, 1);
    auto *sites = new QVBoxLayout;
    sites->addWidget(AdvEdit1);
    sites->addWidget(DBAdvGrid1, 1);
    auto *slips = new QVBoxLayout;
    slips->addWidget(dgrdSlip, 1);
    // The footer works on the list's mkumk, mvat and mtkumk, so these aliases must stay in the
    // slip query.
    slips->addWidget(new SumFooter(dgrdSlip, cdstSlip,
                                   {{u"edtSkumk"_s, u"skumk"_s, u"mkumk"_s},
                                    {u"edtSvat"_s, u"svat"_s, u"mvat"_s},
                                    {u"edtStkumk"_s, u"stkumk"_s, u"mtkumk"_s}},
                                   ts1));
    row->addLayout(customers, 2);
    row->addLayout(sites, 2);
    row->addLayout(slips, 4);

    plSub = new DetailPanel(this, cdstDetail, btnDisplay, StatusBar1);
    plSub->bindHeader(&cdstSlip);
    body()->addWidget(pages, 2);
    body()->addWidget(plSub, 1);
}

// The constructor makes these connections before FormCreate() loads anything. This order matters,
// because FormCreate() only loads the customers and leaves the sites and slips to the chain of
// scroll events.
void TfrmViwSlipSup::connectEvents()
{
    connect(period(), &PeriodPicker::changed, this, &TfrmViwSlipSup::loadCustomers);
    // Each list's moves load the next list.
    connect(&cdstCustMast, &ClientDataSet::afterScroll, this, &TfrmViwSlipSup::loadSites);
    connect(&cdstScodeMast, &ClientDataSet::afterScroll, this, &TfrmViwSlipSup::loadSlips);
    connect(&cdstSlip, &ClientDataSet::afterScroll, this, [this] {
        // Lines are read only while the panel is open, which saves a query for each slip passed
        // over when it is closed. The loader set below gives the panel the same loading step.
        if (plSub->isOpen())
            loadLines();
    });
    plSub->setLoader([this] { loadLines(); });
    onRowDoubleClick(dgrdSlip, cdstSlip, [this] { openSlip(); });
}

Result<void> TfrmViwSlipSup::FormCreate()
{
    startPeriod();
    loadCustomers();
    return {};
}

// The site and slip queries share these values, so both use the same member, period and customer.
// The customer code is a null string until there is a current customer row.
SqlValues TfrmViwSlipSup::customerValues()
{
    return {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
            {u"p_from"_s, period()->from8()},
            {u"p_to"_s, period()->to8()},
            {u"p_ccode"_s, cdstCustMast.isActive() && !cdstCustMast.isEmpty()
                               ? cdstCustMast.fieldByName(u"mccode"_s).asString()
                               : QString()}};
}

void TfrmViwSlipSup::loadCustomers()
{
    // While the period is being edited and is incomplete, a list already shown stays as it is. The
    // very first load is not held back by this test.
    if (cdstCustMast.isActive() && !period()->complete())
        return;
    const bool opened = loadList(cdstCustMast, u"dstpFind1"_s, kViwSlipSupCustomers,
                                 customerValues(), Reload::WhenChanged);
    // A false result alone does not clear the lower lists: if the customer list is still active,
    // they still belong to its current row.
    if (!opened && !cdstCustMast.isActive()) {
        // The list could not be read: nothing below it stands.
        cdstScodeMast.close();
        cdstSlip.close();
        cdstDetail.close();
    }
}

void TfrmViwSlipSup::loadSites()
{
    // The lines go first because loading the sites can run on through loadSlips() to loadLines();
    // closing them afterwards would discard lines just read. If the sites cannot be read, the
    // slips are closed too, so that those of the previous customer do not remain.
    cdstDetail.close();
    if (!loadList(cdstScodeMast, u"dstpFind2"_s, kViwSlipSupSites, customerValues()))
        cdstSlip.close();
}

void TfrmViwSlipSup::loadSlips()
{
    // Without a site row the query still runs, with nosite "0" and a null code. Passing "1"
    // instead would select the customer's statements that have no site.
    const bool site = cdstScodeMast.isActive() && !cdstScodeMast.isEmpty();
    SqlValues values = customerValues();
    values << SqlValue{u"p_nosite"_s,
                       site ? cdstScodeMast.fieldByName(u"nosite"_s).asString() : u"0"_s}
           << SqlValue{u"p_scode"_s,
                       site ? cdstScodeMast.fieldByName(u"scode"_s).asString() : QString()};
    if (!loadList(cdstSlip, u"dstpFind3"_s, kViwSlipSupSlips, values))
        cdstDetail.close();
}

void TfrmViwSlipSup::loadLines()
{
    // With no current slip there is no key to query by, so the old lines are closed and the
    // panel's status is refreshed.
    if (!cdstSlip.isActive() || cdstSlip.isEmpty()) {
        cdstDetail.close();
        plSub->showLineStatus();
        return;
    }
    // The lines query comes from the shared rules for kind 12. Its :p_scode is the warehouse in
    // site_scode, part of the statement's key, and not the customer's site in mscode.
    loadList(cdstDetail, u"dstpFind4"_s, viwSlipLinesSql(viwSlipKind(12)),
             {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
              {u"p_scode"_s, cdstSlip.fieldByName(u"site_scode"_s).asString()},
              {u"p_date"_s, cdstSlip.fieldByName(u"mdate"_s).asString()},
              {u"p_no"_s, cdstSlip.fieldByName(u"mno"_s).asString()}});
}

void TfrmViwSlipSup::openSlip()
{
    auto text = [this](const QString &field) { return cdstSlip.fieldByName(field).asString(); };
    // customerSite stays off because this list has neither cname nor msccode. The customer's name
    // comes from the current customer row instead, and the site's code and name from mscode and
    // sname of the slip.
    DrillDoc doc = slipRowDoc(cdstSlip, u"site_scode"_s);
    doc.customerName = cdstCustMast.fieldByName(u"cname"_s).asString();
    doc.site = text(u"mscode"_s);
    doc.siteName = text(u"sname"_s);
    drillDown(drillTarget(12), doc);
}

QString TfrmViwSlipSup::exportName()
{
    // The tail is the customer code and site code: customer 0012 and site 03 in March 2011 give
    // "거래명세서현장별조회(2011.03.01-2011.03.31)0012-03".
    return viwSlipExportName(u"거래명세서현장별조회"_s, period()->fromText(), period()->toText(),
                             cdstCustMast.fieldByName(u"mccode"_s).asString() + u"-"_s
                                 + cdstScodeMast.fieldByName(u"scode"_s).asString());
}

}   // namespace korvo
