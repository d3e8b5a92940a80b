// The sales view by customer: estimates, statements and sales tax invoices of one customer.
#include "stock/viwslipt.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/kit/statusview.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/named.h"
#include "stock/viwslip_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The three queries of this view give their columns the same aliases, because the grids, the sort
// keys, the footers, the "send" calculation and openSlip read the fields by these names. Renaming
// an alias in one query breaks that list alone. An estimate whose site has no row stays listed
// with a null sname through the outer join.
const QString kViwSlipTEstimates =
    u"select m.emdate mdate, m.emno mno, m.emccode mccode, m.emfscode mscode, m.emkumk mkumk,"
    " m.emvat mvat, (select total from korvo_whole_won(m.emkumk, m.emvat)) mtkumk, s.sname,"
    " m.basecode, m.emchk mchk"
    " from estmast m left join site s on m.emfmid = s.member_mid and m.emfscode = s.scode"
    " where m.member_mid = :p_mid and m.emdate between :p_from and :p_to and m.emccode = :p_ccode"
    " order by mdate, mno, s.sname"_s;

// "발행" by an exists test, so a statement is listed and summed once whatever links it has; an
// invoice number that is no number counts as not issued.
const QString kViwSlipTStatements =
    u"select m.smdate mdate, m.smno mno, m.smccode mccode, m.smscode mscode,"
    " m.site_scode msite_scode, m.smkumk mkumk, m.smvat mvat,"
    " (select total from korvo_whole_won(m.smkumk, m.smvat)) mtkumk, s.sname,"
    " m.basecode, m.smchk mchk,"
    " case when exists (select 1 from taxrslip t where t.trmid = m.site_member_mid"
    " and t.trslcode = '12' and t.trscode = m.site_scode and t.trdate = m.smdate"
    " and t.trno = m.smno and case when trim(t.trtno) ~ '^[0-9]+$'"
    " then trim(t.trtno)::numeric <> 0 else false end) then '발행' else '' end gubn"
    " from supmast m left join site s on m.smmid = s.member_mid and m.smscode = s.scode"
    " where m.site_member_mid = :p_mid and m.smdate between :p_from and :p_to"
    " and m.smccode = :p_ccode order by mdate, mno, s.sname"_s;

// Invoices at their whole-won figures (taxWonJoin), as printed and sent.
QString viwSlipTInvoicesSql()
{
    // The text of taxWonJoin is put straight between "taxmast m" and "left join", so it has to
    // bring its own blanks at both ends and define the alias w with supply, tax and total. The
    // kind '1' selects the sales invoices; the purchase view reads the same table with '0'.
    return u"select m.tmdate mdate, m.tmno mno, m.tmccode mccode, m.tmcscode mscode, w.supply mkumk,"
           " w.tax mvat, w.total mtkumk, s.sname, m.tmcchk mchk from taxmast m"_s
           + taxWonJoin(u"m"_s, u"w"_s)
           + u"left join site s on m.tmcmid = s.member_mid and m.tmcscode = s.scode"
             " where m.member_mid = :p_mid and m.tmdate between :p_from and :p_to"
             " and m.tmccode = :p_ccode and m.tmkind = '1' order by mdate, mno, s.sname"_s;
}

QList<GridColumn> viwSlipTColumns(bool statements)
{
    // No query selects "send": it is the calculated field that the constructor adds to each of the
    // three data sets.
    QList<GridColumn> columns{slipListDateColumn(), GridColumn(u"mno"_s, u"번호"_s, 40),
                              GridColumn(u"sname"_s, u"현장"_s, 140),
                              GridColumn(u"send"_s, u"전송여부"_s, 70)};
    // gubn and msite_scode are selected by the statements query alone, so the other two lists must
    // not get these columns.
    if (statements)
        columns << GridColumn(u"gubn"_s, u"세금계산서"_s, 70)
                << GridColumn(u"msite_scode"_s, u"창고"_s, 50);
    return columns + slipListAmountColumns();
}

// The sales-side customers: buyers and customers of both kinds.
CustSlipView::Customers salesCustomers()
{
    // A customer kind that is null or blank counts as '0'. For example ' ' is trimmed to '',
    // nullif makes it null and coalesce makes it '0', so that customer is listed here and in the
    // purchase view as well.
    return {u"건설사(업체)"_s,
            u"dstpFind5"_s,
            u"select * from customer where member_mid = :p_mid"
            " and coalesce(nullif(trim(cchk), ''), '0') in ('0', '2') order by cname"_s,
            {{u"사업자번호"_s, {u"cno"_s}},
             {u"담당자/HP"_s, {u"cman"_s, u"csmshp"_s}},
             {u"전화번호"_s, {u"ddd_ddno"_s, u"ctel"_s}},
             {u"팩스번호"_s, {u"ddd_ddno_cfax"_s, u"cfax"_s}}}};
}

}   // namespace

// The data sets get their names and the calculated field before buildUi ties them to grids and
// footers, and the events come last because connectEvents uses the grid pointers that buildUi
// fills.
TfrmViwSlipT::TfrmViwSlipT(AppContext &ctx, FormHost &host, QWidget *parent)
    : CustSlipView(ctx, host, FormSpec::mdi(u"frmViwSlipT"_s, u"거래처별 매출현황"_s),
                   salesCustomers(), parent)
{
    adoptDataSets(
        {{&cdstSlip1, u"cdstSlip1"_s}, {&cdstSlip2, u"cdstSlip2"_s}, {&cdstSlip3, u"cdstSlip3"_s}});
    // The numbers 8, 12 and 24 tell viwSlipSendWord how to read mchk. They are the same numbers
    // openSlip gives to drillTarget, so the two places have to stay in step.
    const std::pair<ClientDataSet *, int> kinds[] = {{&cdstSlip1, 8},
                                                     {&cdstSlip2, 12},
                                                     {&cdstSlip3, 24}};
    for (const auto &[ds, kind] : kinds) {
        ds->addCalculatedField(u"send"_s);
        // The handler runs long after this loop has ended, so it keeps its own copy of the number;
        // a reference to the loop's binding would dangle.
        ds->onCalcFields = [kind = kind](ClientDataSet &row) {
            row.fieldByName(u"send"_s).setValue(
                viwSlipSendWord(kind, row.fieldByName(u"mchk"_s).asString()));
        };
    }
    resize(1120, 680);
    buildUi();
    connectEvents();
}

void TfrmViwSlipT::buildUi()
{
    rb2 = makeNamed<QRadioButton>(this, u"rb2"_s, u"일자순"_s);
    rb1 = makeNamed<QRadioButton>(this, u"rb1"_s, u"현장순"_s);
    // The date order is checked at the start and agrees with the "order by" of the queries, so the
    // first load looks the same before and after the sort is applied.
    rb2->setChecked(true);
    topBar()->insertWidget(1, rb2);
    topBar()->insertWidget(2, rb1);
    m_sort = new SortChoice(this);
    // One sort choice drives the three lists together, which works because each of them has mdate,
    // mno and sname.
    for (ClientDataSet *ds : {&cdstSlip1, &cdstSlip2, &cdstSlip3})
        m_sort->addList(*ds);
    m_sort->add(rb2, u"mdate;mno;sname"_s);
    m_sort->add(rb1, u"sname;mdate;mno"_s);

    QVBoxLayout *left = customerColumn();
    auto *lists = new QVBoxLayout;
    // The first entry is the address of the member pointer, so the loop can store the new grid in
    // DBAdvGrid1 to DBAdvGrid3 itself.
    const std::tuple<DataGrid **, ClientDataSet *, const char16_t *, const char16_t *> grids[] = {
        {&DBAdvGrid1, &cdstSlip1, u"DBAdvGrid1", u"견적서"},
        {&DBAdvGrid2, &cdstSlip2, u"DBAdvGrid2", u"거래명세서"},
        {&DBAdvGrid3, &cdstSlip3, u"DBAdvGrid3", u"세금계산서"}};
    // Numbers the footer boxes in the order of the table above: edtStkumk1 for estimates,
    // edtStkumk2 for statements, edtStkumk3 for invoices.
    int n = 1;
    for (const auto &[grid, ds, name, title] : grids) {
        *grid = makeNamed<DataGrid>(this, QString::fromUtf16(name));
        setupListGrid(*grid, viwSlipTColumns(ds == &cdstSlip2), ds);
        lists->addWidget(new QLabel(QString::fromUtf16(title), this));
        lists->addWidget(*grid, 1);
        lists->addWidget(
            new SumFooter(*grid, *ds,
                          {{u"edtStkumk"_s + QString::number(n++), u"stkumk"_s, u"mtkumk"_s}}, this,
                          u"총금액"_s));
    }
    auto *row = new QHBoxLayout;
    row->addLayout(left, 1);
    row->addLayout(lists, 3);
    body()->addLayout(row, 1);
}

// The handlers pass the list number that openSlip expects: 1 estimates, 2 statements, 3 invoices.
void TfrmViwSlipT::connectEvents()
{
    onRowDoubleClick(DBAdvGrid1, cdstSlip1, [this] { openSlip(1); });
    onRowDoubleClick(DBAdvGrid2, cdstSlip2, [this] { openSlip(2); });
    onRowDoubleClick(DBAdvGrid3, cdstSlip3, [this] { openSlip(3); });
}

// The values have to supply p_mid, p_from, p_to and p_ccode, which the three queries share.
void TfrmViwSlipT::loadLists(const SqlValues &values)
{
    loadList(cdstSlip1, u"dstpFind1"_s, kViwSlipTEstimates, values);
    loadList(cdstSlip2, u"dstpFind9"_s, kViwSlipTStatements, values);
    loadList(cdstSlip3, u"dstpFind8"_s, viwSlipTInvoicesSql(), values);
    // Sorting comes after the last load: the queries return their rows by date, so without this
    // step a reload would drop the order by site while rb1 is still checked.
    m_sort->apply();
}

// Reads the current row of the chosen list into a DrillDoc. A number other than 1 or 2 is taken as
// the invoice list.
void TfrmViwSlipT::openSlip(int list)
{
    ClientDataSet &ds = list == 1 ? cdstSlip1 : list == 2 ? cdstSlip2 : cdstSlip3;
    auto text = [&ds](const QString &field) { return ds.fieldByName(field).asString(); };
    DrillDoc doc;
    doc.date8 = text(u"mdate"_s).trimmed();
    doc.number = text(u"mno"_s).trimmed();
    // The lists carry the customer's code but not the name, so the name comes from the current
    // customer row.
    const QString customerName = cdstCustMast.fieldByName(u"cname"_s).asString();
    if (list == 1) {
        doc.customer = text(u"mccode"_s);
        doc.customerName = customerName;
        doc.site = text(u"mscode"_s);
        doc.siteName = text(u"sname"_s);
        drillDown(drillTarget(8), doc);
    } else if (list == 2) {
        // Only statements carry a warehouse of their own (msite_scode), apart from the customer's
        // site in mscode.
        doc.warehouse = text(u"msite_scode"_s);
        doc.customer = text(u"mccode"_s);
        doc.customerName = customerName;
        doc.site = text(u"mscode"_s);
        doc.siteName = text(u"sname"_s);
        drillDown(drillTarget(12), doc);
    } else {
        // An invoice is handed over by date and number alone, without customer or site.
        drillDown(drillTarget(24), doc);
    }
}

}   // namespace korvo
