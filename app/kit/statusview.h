#pragma once

#include "app/kit/listframe.h"
#include "platform/ui/gridcolumn.h"

#include <QList>
#include <QString>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

namespace korvo {

// The status views of documents (estimates, statements, receipts, tax invoices...): the columns
// their lists share and the panes they are made of.

// "일 자" (mdate), shown as a date.
GridColumn slipListDateColumn();
// "공급가액" (mkumk), "세액" (mvat), "합계금액" (mtkumk), right-aligned amounts.
QList<GridColumn> slipListAmountColumns();
// The sums under those three columns: edtSkumk, edtSvat, edtStkumk with `suffix` appended.
QList<SumColumn> slipListSums(const QString &suffix = {});

// One order button over a master's documents: the button's object name and caption, the
// in-memory order it sets and, optional, the ORDER BY of the next read (SortChoice).
struct OrderButton
{
    QString name;
    QString caption;
    QString indexFields;
    QString orderBy;
};

// The master side of a status view: on the left the search box "edtSearch" (nearest name on
// `nameField`), the masters "dgrdKind" and the navigator "dnavMaster"; on the right the order
// buttons (the `checked` one on), the current master's documents "dgrdSlip1" and their sums.
struct MasterPaneSpec
{
    QList<GridColumn> masterColumns;
    QString nameField;
    QList<OrderButton> order;
    int checked = 0;
    QList<GridColumn> slipColumns;
    QString sumSuffix;
};

struct MasterPane
{
    QHBoxLayout *layout = nullptr;   // left and right, 1 : 3
    QLineEdit *edtSearch = nullptr;
    DataGrid *dgrdKind = nullptr;
    DataGrid *dgrdSlip1 = nullptr;
    QList<QRadioButton *> order;   // in the given order
    SortChoice *sort = nullptr;    // null without order buttons
};

// Makes the pane's widgets under `parent`; the sort choice belongs to `owner`.
MasterPane makeMasterPane(QObject *owner, QWidget *parent, const MasterPaneSpec &shape,
                          ClientDataSet &masters, ClientDataSet &slips);

// The two pages of a status view, "pc1": "일자별" ("ts1": every document of the period in
// "DBGrid1" with its sums) and the master page ("ts2", captioned `masterTab`: the master pane).
struct StatusPages
{
    QTabWidget *pc1 = nullptr;
    DataGrid *DBGrid1 = nullptr;
    MasterPane master;
};

StatusPages makeStatusPages(QWidget *owner, const QString &masterTab,
                            const QList<GridColumn> &dateColumns, ClientDataSet &slips,
                            const MasterPaneSpec &masterSpec, ClientDataSet &masters,
                            ClientDataSet &masterSlips);

// A status view of the two pages on the list frame: it holds the pages' widgets under their
// usual names (pc1, DBGrid1, dgrdKind, edtSearch, dgrdSlip1), the order buttons and their sort
// choice, puts the pages into the body, exports either list under exportName() and knows the
// list of the page shown. A view builds its pages with buildPages and names its order buttons.
class StatusPagesForm : public ListForm
{
    Q_OBJECT
public:
    using ListForm::ListForm;

    // The name the export of the active page's list gets.
    virtual QString exportName() = 0;

    QTabWidget *pc1 = nullptr;
    DataGrid *DBGrid1 = nullptr;
    DataGrid *dgrdKind = nullptr;
    DataGrid *dgrdSlip1 = nullptr;
    QLineEdit *edtSearch = nullptr;

protected:
    // Makes the pages (makeStatusPages): `slips` on "일자별", the masters and `masterSlips` on
    // the master page; puts them into the body with stretch 2 and attaches the export to both
    // lists.
    void buildPages(const QString &masterTab, const QList<GridColumn> &dateColumns,
                    ClientDataSet &slips, const MasterPaneSpec &masterSpec, ClientDataSet &masters,
                    ClientDataSet &masterSlips);
    // The documents of the page shown.
    ClientDataSet &activeList();
    // `moved` runs when the current row of the page shown moves.
    void onActiveListScroll(const std::function<void()> &moved);
    // A double click on a document of either list runs `open` with that list.
    void onDocumentDoubleClick(const std::function<void(ClientDataSet &)> &open);
    // The order buttons over the master's documents, in the given order (none without).
    const QList<QRadioButton *> &orderButtons() const { return m_order; }
    // Their sort choice; null without order buttons.
    SortChoice *sortChoice() const { return m_sort; }

private:
    ClientDataSet *m_slips = nullptr;
    ClientDataSet *m_masterSlips = nullptr;
    QList<QRadioButton *> m_order;
    SortChoice *m_sort = nullptr;
};

}   // namespace korvo
