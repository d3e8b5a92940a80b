#pragma once

#include "app/kit/listframe.h"
#include "platform/data/clientdataset.h"
#include "stock/viwitemio_sql.h"

class QLabel;
class QLineEdit;
class QTabWidget;

namespace korvo {

struct GridColumn;

// The machinery of the stock movement views by material: three pages (all warehouses, one
// customer, one warehouse), each a read-only grid of materials with a name-search box; the
// customer list with its details panel and the warehouse list, each with a nearest search,
// opened when their page is first shown; the status bar over the current material; the
// spreadsheet export of a page's grid. A window on it supplies the query, the columns and the
// export name of each page, and calls reload() when its own choices change.
class StockIoPages : public ListForm
{
    Q_OBJECT
public:
    StockIoPages(AppContext &ctx, FormHost &host, const FormSpec &shape, QWidget *parent);
    ~StockIoPages() override;

    // Loads the current page when its query changed (text or values); nothing when the
    // window's guard refuses (queryFor answers an empty text).
    void reload();
    // The status bar of the current page's row set.
    void dsrcSlipDataChange();
    void pc1Change(int page);
    // The export file's name (without folder and ".xls") of a page.
    virtual QString exportName(int page) = 0;

    QTabWidget *pc1 = nullptr;
    DataGrid *DBGrid1 = nullptr, *DBAdvGrid1 = nullptr, *DBAdvGrid3 = nullptr;
    DataGrid *dgrdKind = nullptr, *DBAdvGrid2 = nullptr;
    QLineEdit *edtName1 = nullptr, *edtName2 = nullptr, *edtName3 = nullptr;
    QLineEdit *edtSearch = nullptr, *edtSearch1 = nullptr;
    QLineEdit *edtCno = nullptr, *edtTel = nullptr, *edtCman = nullptr, *edtFax = nullptr;
    ClientDataSet cdstSlip, cdstSlip1, cdstSlip2, cdstCustMast, cdstSiteMast;

protected:
    // Builds the pages (call from the window's constructor, after its own top controls).
    void buildPages(const QList<GridColumn> &page0, const QList<GridColumn> &page1,
                    const QList<GridColumn> &page2);
    // The current page's query; an empty text loads nothing and keeps the rows shown.
    virtual StockQuery queryFor(int page) = 0;
    // Shows page 0 and loads it (the end of FormCreate).
    void showFirstPage();

    QString customerCode();
    QString warehouseCode();
    ClientDataSet &rowsOf(int page);
    DataGrid *gridOf(int page) const;

private:
    QWidget *buildRowsPage(const QString &name, DataGrid *&grid, QLineEdit *&search,
                           const QString &searchName, ClientDataSet &rows,
                           const QList<GridColumn> &columns);
    QWidget *buildCustomerList(QWidget *page);
    QWidget *buildWarehouseList(QWidget *page);
    void showCustomer();
    bool openMasterList(ClientDataSet &list, const QString &sql);
};

}   // namespace korvo
