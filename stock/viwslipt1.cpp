// The purchase view by customer: requests for quotation, orders, receipts and purchase invoices.
#include "stock/viwslipt1.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/kit/statusview.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Documents whose warehouse row is missing stay listed, with an empty name (outer joins).
const QString kViwSlipT1Requests =
    u"select m.aedate mdate, m.aeno mno, m.aeccode mccode, m.aescode mscode, s.sname, m.basecode"
    " from assest m left join site s on m.aefmid = s.member_mid and m.aescode = s.scode"
    " where m.aefmid = :p_mid and m.aedate between :p_from and :p_to and m.aeccode = :p_ccode"
    " order by mdate, mno, s.sname"_s;

// Orders and receipts have the same columns under different prefixes, so one text serves both: %1
// is the table and %2 the prefix. With "ordmast" and "om", m.%2date becomes m.omdate and m.%2kumk
// becomes m.omkumk. Both arguments turn into SQL text and are not bound, so they have to be names
// fixed in the code, as loadLists passes them; the member, period and customer stay parameters.
QString viwSlipT1Documents(const QString &table, const QString &p)
{
    return u"select m.%2date mdate, m.%2no mno, m.%2ccode mccode, m.site_scode mscode,"
           " m.%2kumk mkumk, m.%2vat mvat, (select total from korvo_whole_won(m.%2kumk, m.%2vat))"
           " mtkumk, s.sname, m.basecode"
           " from %1 m left join site s on m.site_member_mid = s.member_mid"
           " and m.site_scode = s.scode where m.site_member_mid = :p_mid"
           " and m.%2date between :p_from and :p_to and m.%2ccode = :p_ccode"
           " order by mdate, mno, s.sname"_s.arg(table, p);
}

// Invoices at their whole-won figures (taxWonJoin), as the invoice list and its print show them.
QString viwSlipT1InvoicesSql()
{
    // The kind '0' keeps to purchase invoices. As in the sales view, the text of taxWonJoin must
    // bring the blanks that part it from its neighbours and the alias w that the select list uses.
    return u"select m.tmdate mdate, m.tmno mno, m.tmccode mccode, m.tmscode mscode,"
           " w.supply mkumk, w.tax mvat, w.total mtkumk, s.sname from taxmast m"_s
           + taxWonJoin(u"m"_s, u"w"_s)
           + u"left join site s on m.member_mid = s.member_mid and m.tmscode = s.scode"
             " where m.member_mid = :p_mid and m.tmdate between :p_from and :p_to"
             " and m.tmccode = :p_ccode and m.tmkind = '0' order by mdate, mno, s.sname"_s;
}

// A read-only box that shows a field of the list's current row as money.
class ViwSlipT1Money final : public QLineEdit
{
public:
    // Display goes one way: the link hands over the field's value, the callback formats it with
    // kListAmountFormat and sets the text. Nothing is written back to the data set, which is why
    // the box is read-only.
    ViwSlipT1Money(ClientDataSet &list, const QString &field, QWidget *parent)
        : QLineEdit(parent)
    {
        setReadOnly(true);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *link = new FieldLink(this, [this](const QString &value) {
            setText(formatNumber(value, QString::fromUtf16(kListAmountFormat)));
        });
        link->setDataField(&list, field);
    }
};

// The purchase-side customers: suppliers and customers of both kinds.
CustSlipView::Customers purchaseCustomers()
{
    // A null or blank kind is treated as '0' and therefore listed. Kind '2', which the sales view
    // lists, is left out here, and kind '1' appears here but not there.
    return {u"거래처명"_s,
            u"dstpFind4"_s,
            u"select * from customer where member_mid = :p_mid"
            " and coalesce(nullif(trim(cchk), ''), '0') in ('0', '1') order by cname"_s,
            {{u"사업자번호"_s, {u"cno"_s}},
             {u"담당자"_s, {u"cman"_s}},
             {u"휴대폰"_s, {u"csmshp"_s}},
             {u"전화번호"_s, {u"ddd_ddno"_s, u"ctel"_s}}}};
}

}   // namespace

TfrmViwSlipT1::TfrmViwSlipT1(AppContext &ctx, FormHost &host, QWidget *parent)
    : CustSlipView(ctx, host, FormSpec::mdi(u"frmViwSlipT1"_s, u"거래처별 매입현황"_s),
                   purchaseCustomers(), parent)
{
    // The data sets are named before buildUi binds grids, edits and footers to them.
    adoptDataSets({{&cdstSlip0, u"cdstSlip0"_s},
                   {&cdstSlip1, u"cdstSlip1"_s},
                   {&cdstSlip2, u"cdstSlip2"_s},
                   {&cdstSlip3, u"cdstSlip3"_s}});
    resize(1120, 680);
    buildUi();
}

// Maps a list number to its data set: 0 requests, 1 orders, 2 receipts, 3 invoices. A number
// outside the range goes to the nearest list, so -1 gives 0 and 7 gives 3. The arrays in buildUi
// and buildList follow the same order but do not clamp.
ClientDataSet &TfrmViwSlipT1::list(int n)
{
    ClientDataSet *lists[] = {&cdstSlip0, &cdstSlip1, &cdstSlip2, &cdstSlip3};
    return *lists[std::clamp(n, 0, 3)];
}

void TfrmViwSlipT1::buildUi()
{
    QVBoxLayout *left = customerColumn();
    auto *lists = new QGridLayout;
    const char16_t *titles[] = {u"견적의뢰서", u"발주서", u"입고", u"세금계산서"};
    // Places the four lists two by two: n / 2 is the row and n % 2 the column, so list 2 goes to
    // row 1, column 0.
    for (int n = 0; n < 4; ++n)
        lists->addWidget(buildList(n, QString::fromUtf16(titles[n])), n / 2, n % 2);
    auto *row = new QHBoxLayout;
    row->addLayout(left, 1);
    row->addLayout(lists, 3);
    body()->addLayout(row, 1);
}

// One list: its grid of dates and numbers and the "전표정보" box of the current row.
QWidget *TfrmViwSlipT1::buildList(int n, const QString &title)
{
    const QString k = QString::number(n);
    ClientDataSet &ds = list(n);
    auto *box = makeNamed<QGroupBox>(this, u"gbList"_s + k, title);
    auto *grid = makeNamed<DataGrid>(box, u"DBAdvGrid"_s + k);
    // Stores the new grid in the public member of its number; n has to be 0 to 3 here, since the
    // array is indexed directly.
    DataGrid **slots[] = {&DBAdvGrid0, &DBAdvGrid1, &DBAdvGrid2, &DBAdvGrid3};
    *slots[n] = grid;
    setupListGrid(grid, {slipListDateColumn(), GridColumn(u"mno"_s, u"번호"_s, 40)}, &ds);
    // The list number is captured by value, because the handler runs after buildList has returned.
    onRowDoubleClick(grid, ds, [this, n] { openSlip(n); });

    auto *slip = makeNamed<QGroupBox>(box, u"gbSlip"_s + k, u"전표정보"_s);
    auto *f = new QGridLayout(slip);
    // r is the next free row of the box and moves on as parts are added. An order fills row 0 with
    // the warehouse, rows 1 to 3 with the amounts and row 4 with the total; an invoice has no
    // warehouse, so its amounts start at row 0 and its total is in row 3.
    int r = 0;
    // Invoices are shown without a warehouse; the other three queries join the site row that names
    // it.
    if (n != 3) {
        auto *sname = makeNamed<DBEdit>(slip, u"dedtSname"_s + k);
        sname->setReadOnly(true);
        sname->setDataField(&ds, u"sname"_s);
        f->addWidget(new QLabel(u"창 고"_s, slip), r, 0);
        f->addWidget(sname, r++, 1);
    }
    // The requests query selects no amounts, so money boxes or a total for list 0 would have no
    // field to read.
    if (n != 0) {
        const std::pair<const char16_t *, const char16_t *> money[] = {{u"mkumk", u"공급가액"},
                                                                       {u"mvat", u"세액"},
                                                                       {u"mtkumk", u"합계금액"}};
        for (const auto &[field, caption] : money) {
            auto *edit = new ViwSlipT1Money(ds, QString::fromUtf16(field), slip);
            // The object name joins field and list number, for example dedtmkumk1 for the supply
            // amount of the orders, which keeps the names distinct over the lists.
            edit->setObjectName(u"dedt"_s + QString::fromUtf16(field) + k);
            f->addWidget(new QLabel(QString::fromUtf16(caption), slip), r, 0);
            f->addWidget(edit, r++, 1);
        }
        // The footer gets no grid, as the lists here show just date and number; it sums mtkumk
        // over the data set and spans both columns of the box.
        f->addWidget(new SumFooter(nullptr, ds, {{u"edtStkumk"_s + k, u"stkumk"_s, u"mtkumk"_s}},
                                   slip, u"총금액"_s),
                     r++, 0, 1, 2);
    }
    auto *layout = new QHBoxLayout(box);
    layout->addWidget(grid, 1);
    layout->addWidget(slip, 1);
    return box;
}

// The four queries take the same parameters: p_mid, p_from, p_to and p_ccode. This view has no
// sort choice, so the rows keep the order by date, number and warehouse name that the queries give
// them.
void TfrmViwSlipT1::loadLists(const SqlValues &values)
{
    loadList(cdstSlip0, u"dstpFind4"_s, kViwSlipT1Requests, values);
    loadList(cdstSlip1, u"dstpFind1"_s, viwSlipT1Documents(u"ordmast"_s, u"om"_s), values);
    loadList(cdstSlip2, u"dstpFind2"_s, viwSlipT1Documents(u"warmast"_s, u"wm"_s), values);
    loadList(cdstSlip3, u"dstpFind3"_s, viwSlipT1InvoicesSql(), values);
}

// Fills the document from the current row of list n. The window numbers are 7 for requests, 11 for
// orders, 13 for receipts and 25 for invoices.
void TfrmViwSlipT1::openSlip(int n)
{
    ClientDataSet &ds = list(n);
    auto text = [&ds](const QString &field) { return ds.fieldByName(field).asString(); };
    DrillDoc doc;
    doc.date8 = text(u"mdate"_s).trimmed();
    doc.number = text(u"mno"_s).trimmed();
    // An invoice is opened by date and number alone, so it leaves before the warehouse fields are
    // filled.
    if (n == 3) {
        drillDown(drillTarget(25), doc);
        return;
    }
    // In the other three lists mscode is the code of the warehouse, and sname its name or empty
    // when the row is missing.
    doc.warehouse = text(u"mscode"_s);
    doc.warehouseName = text(u"sname"_s);
    // A request is handed over without its customer, although the row has the code.
    if (n != 0)
        doc.customer = text(u"mccode"_s);
    drillDown(drillTarget(n == 0 ? 7 : n == 1 ? 11 : 13), doc);
}

}   // namespace korvo
