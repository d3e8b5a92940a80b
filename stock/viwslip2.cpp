// The sales view by warehouse: statements or return-in slips of one warehouse.
#include "stock/viwslip2.h"

#include "app/core/commproc.h"
#include "app/core/appcontext.h"
#include "app/kit/periodpicker.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/named.h"
#include "stock/viwslip_columns.h"
#include "stock/viwslip_rules.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmViwSlip2::TfrmViwSlip2(AppContext &ctx, FormHost &host, QWidget *parent)
    : ListForm(ctx, host, FormSpec::mdi(u"frmViwSlip2"_s, u"창고별 매출현황"_s), parent)
{
    adoptDataSets(
        {{&cdstSiteMast, u"cdstSiteMast"_s}, {&cdstSlip1, u"cdstSlip1"_s}, {&cdsSql, u"cdsSql"_s}});
    buildUi();
    connectEvents();
}

// The buttons are read afresh at each call, so the query, the opened window and the export name
// all follow the same choice; when rbtn15 is not checked the answer is 12.
int TfrmViwSlip2::slipKind() const
{
    return rbtn15->isChecked() ? 15 : 12;
}

void TfrmViwSlip2::buildUi()
{
    auto *kinds = makeNamed<QGroupBox>(this, u"rgKind"_s, u"구  분"_s);
    auto *kindRow = new QHBoxLayout(kinds);
    rbtn12 = makeNamed<QRadioButton>(kinds, u"rbtn12"_s, u"거래명세(납품)"_s);
    rbtn15 = makeNamed<QRadioButton>(kinds, u"rbtn15"_s, u"반품입고"_s);
    rbtn12->setChecked(true);
    kindRow->addWidget(rbtn12);
    kindRow->addWidget(rbtn15);
    topBar()->insertWidget(1, kinds);

    const MasterPane pane =
        makeMasterPane(this, this, warehouseSlipPane(), cdstSiteMast, cdstSlip1);
    dgrdKind = pane.dgrdKind;
    edtSearch = pane.edtSearch;
    dgrdSlip1 = pane.dgrdSlip1;
    // The indexes follow the order of the entries in warehouseSlipPane(), which lists rb3 first,
    // then rb1 and rb2. Reordering that list without changing these lines would bind the members
    // to the wrong buttons.
    rb3 = pane.order[0];
    rb1 = pane.order[1];
    rb2 = pane.order[2];
    m_sort = pane.sort;
    attachExcelExport(dgrdSlip1, [this] { return exportName(); });
    body()->addLayout(pane.layout, 1);
}

void TfrmViwSlip2::connectEvents()
{
    connect(period(), &PeriodPicker::changed, this, &TfrmViwSlip2::load);
    // A switch of kind toggles two buttons but clicks only one, so `clicked` calls load() once
    // where `toggled` would call it twice. It also stays silent for the setChecked() in buildUi().
    for (QRadioButton *b : {rbtn12, rbtn15})
        connect(b, &QRadioButton::clicked, this, &TfrmViwSlip2::load);
    onRowDoubleClick(dgrdSlip1, cdstSlip1, [this] { openSlip(); });
}

Result<void> TfrmViwSlip2::FormCreate()
{
    // The period has to be set before load(), which returns without a query while the period is
    // incomplete.
    startPeriod();
    loadList(cdstSiteMast, u"dstpFind1"_s,
             u"select sname, scode from site where member_mid = :p_mid order by sname"_s,
             {{u"p_mid"_s, m_ctx.signIn.gsMemberId}});
    // The moves of the warehouse list load from now on; the first load runs once.
    connect(&cdstSiteMast, &ClientDataSet::afterScroll, this, &TfrmViwSlip2::load);
    load();
    return {};
}

QString TfrmViwSlip2::listSql() const
{
    // Both kinds deliver the same aliases, so the grid and slipRowDoc() need no case of their own.
    // Kind 15 reads m.hmdate as mdate from hinmast, kind 12 reads m.smdate from supmast. The inner
    // join drops documents whose customer has no row. The sort text goes in after arg(), directly
    // behind "order by".
    const QString p = slipKind() == 15 ? u"hm"_s : u"sm"_s;
    const QString table = slipKind() == 15 ? u"hinmast"_s : u"supmast"_s;
    return u"select m.%1date mdate, m.%1no mno, m.%1kumk mkumk, m.%1vat mvat, %3 mtkumk,"
           " c.cname, m.%1ccode mccode, m.site_scode mscode, m.site_scode msite_scode,"
           " m.%1scode msccode from %2 m, customer c where m.site_member_mid = :p_mid"
           " and m.site_scode = :p_scode and m.%1date between :p_from and :p_to"
           " and m.site_member_mid = c.member_mid and m.%1ccode = c.ccode order by "_s.arg(
               p, table, wholeWonTotalSql(u"m.%1kumk"_s.arg(p), u"m.%1vat"_s.arg(p)))
           + m_sort->orderBy();
}

void TfrmViwSlip2::load()
{
    if (!cdstSiteMast.isActive() || !period()->complete())
        return;
    // An empty warehouse list still runs the query, with a null code; returning here would leave
    // the slips loaded before on display.
    const QString scode =
        cdstSiteMast.isEmpty() ? QString() : cdstSiteMast.fieldByName(u"scode"_s).asString();
    loadList(cdstSlip1, u"dstpFind2"_s, listSql(),
             {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
              {u"p_scode"_s, scode},
              {u"p_from"_s, period()->from8()},
              {u"p_to"_s, period()->to8()}},
             Reload::WhenChanged);
}

void TfrmViwSlip2::openSlip()
{
    DrillDoc doc = slipRowDoc(cdstSlip1, u"msite_scode"_s, true);
    // A statement needs nothing beyond its row. A return-in also takes the warehouse's name and
    // the site's name, which the slip query does not select.
    if (slipKind() == 12) {
        drillDown(drillTarget(12), doc);
        return;
    }
    doc.warehouseName = cdstSiteMast.fieldByName(u"sname"_s).asString();
    // The return-in window shows the name of the builder's site beside its code.
    doc.siteName =
        loadText(cdsSql, u"dstpFind3"_s, viwSlipPartnerSiteSql(),
                 viwSlipPartnerSiteValues(m_ctx.signIn.gsMemberId, doc.customer, doc.site),
                 u"sname"_s);
    drillDown(drillTarget(15), doc);
}

QString TfrmViwSlip2::exportName()
{
    // For statements of warehouse 01 in March 2011 this gives
    // "창고별매출현황(2011.03.01-2011.03.31)거래명세-01".
    return viwSlipExportName(u"창고별매출현황"_s, period()->fromText(), period()->toText(),
                             (slipKind() == 15 ? u"반품입고-"_s : u"거래명세-"_s)
                                 + cdstSiteMast.fieldByName(u"scode"_s).asString());
}

}   // namespace korvo
