/*
 * Shows stock movements by material on three grids and keeps their columns, query and export name
 * in step with the tab. The page number runs through all of it: 0 covers all warehouses, 1 one
 * customer, 2 one warehouse, and the column set, the code handed to the query and the file name
 * branch on it. A changed period goes to reload() in the base class, which calls back into
 * queryFor; the SQL itself comes from stockIoQuery.
 */
#include "stock/viwitemio.h"

#include "app/core/appcontext.h"
#include "app/kit/periodpicker.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/enterastab.h"

#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

GridColumn viwItemIOQty(const QString &field, const QString &caption)
{
    return quantityColumn(field, caption, 70);
}

QList<GridColumn> viwItemIOColumns(int page)
{
    QList<GridColumn> c{GridColumn(u"stname"_s, u"명칭"_s, 180),
                        GridColumn(u"stsize"_s, u"규격"_s, 110),
                        GridColumn(u"stunit"_s, u"단위"_s, 45)};
    // The customer query returns no stock figures, only movements and q1113, the ordered quantity
    // less the received one, so this page has its own column set.
    if (page == 1)
        return c << viwItemIOQty(u"q11"_s, u"발주"_s) << viwItemIOQty(u"q13"_s, u"입고"_s)
                 << viwItemIOQty(u"q1113"_s, u"미입고"_s) << viwItemIOQty(u"q15"_s, u"반입"_s)
                 << viwItemIOQty(u"q12"_s, u"납품"_s) << viwItemIOQty(u"q14"_s, u"반출"_s);
    const bool all = page == 0;
    return c << viwItemIOQty(u"q0"_s, all ? u"전일재고"_s : u"전재고"_s)
             << viwItemIOQty(u"q11"_s, u"발주"_s) << viwItemIOQty(u"q13"_s, u"입고"_s)
             << viwItemIOQty(u"q15"_s, u"반입"_s) << viwItemIOQty(u"q12"_s, u"납품"_s)
             << viwItemIOQty(u"q14"_s, u"반출"_s)
             << viwItemIOQty(u"q17"_s, all ? u"폐기파손"_s : u"폐/파"_s)
             << viwItemIOQty(u"q20"_s, u"현재고"_s)
             << viwItemIOQty(u"q1"_s, all ? u"적정재고"_s : u"적정"_s);
}

}   // namespace

TfrmViwItemIO::TfrmViwItemIO(AppContext &ctx, FormHost &host, QWidget *parent)
    : StockIoPages(ctx, host, FormSpec::mdi(u"frmViwItemIO"_s, u"자재수불현황"_s), parent)
{
    // The grid pointers are null until buildPages has run, so the colouring loop has to follow it.
    buildPages(viwItemIOColumns(0), viwItemIOColumns(1), viwItemIOColumns(2));
    // Rows whose current stock is below a target stock are drawn red (warehouse pages).
    for (DataGrid *grid : {DBGrid1, DBAdvGrid3})
        grid->setRowColor([grid](int row) {
            ClientDataSet *rows = grid->dataSet();
            const int q20 = rows->fieldIndex(u"q20"_s), q1 = rows->fieldIndex(u"q1"_s);
            RowColor color;
            if (q20 >= 0 && q1 >= 0
                && stockBelowTarget(Decimal::fromText(rows->textAt(row, q20)),
                                    Decimal::fromText(rows->textAt(row, q1))))
                color.foreground = Qt::red;
            return color;
        });
    connect(period(), &PeriodPicker::changed, this, &TfrmViwItemIO::dtpkFdateChange);
    resize(1100, 680);
    installEnterAsTab(this);
}

Result<void> TfrmViwItemIO::FormCreate()
{
    // The period has to be filled in first: queryFor answers an empty query while it is
    // incomplete, and the first page would stay blank.
    startPeriod();
    showFirstPage();
    return {};
}

void TfrmViwItemIO::dtpkFdateChange()
{
    reload();
}

StockQuery TfrmViwItemIO::queryFor(int page)
{
    if (!period()->complete())
        return {};
    return stockIoQuery(page, m_ctx.signIn.gsMemberId, period()->from8(), period()->to8(),
                        page == 1   ? customerCode()
                        : page == 2 ? warehouseCode()
                                    : QString());
}

QString TfrmViwItemIO::exportName(int page)
{
    const QString base =
        u"자재수불현황("_s + period()->fromText() + u"-"_s + period()->toText() + u")"_s;
    if (page == 1)
        return base + u"거래처별-"_s + customerCode();
    if (page == 2)
        return base + u"창고별-"_s + warehouseCode();
    return base + u"일자별"_s;
}

}   // namespace korvo
