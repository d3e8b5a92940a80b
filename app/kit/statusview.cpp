/*
 * Builds the widgets of a document status view and binds them to datasets the caller supplies.
 * makeStatusPages makes the date page itself and has makeMasterPane fill the second one;
 * buildPages then copies the resulting pointers into the form. The form keeps only pointers to the
 * two document lists, so they must stay alive while it uses them. buildPages has to run before
 * activeList or either of the handler methods, which rely on those pointers.
 */
#include "app/kit/statusview.h"

#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/named.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

GridColumn slipListDateColumn()
{
    GridColumn c(u"mdate"_s, u"일 자"_s, 80);
    c.dateMask = true;
    return c;
}

QList<GridColumn> slipListAmountColumns()
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const QString amount = QString::fromUtf16(kListAmountFormat);
    return {GridColumn(u"mkumk"_s, u"공급가액"_s, 100, right, amount),
            GridColumn(u"mvat"_s, u"세액"_s, 90, right, amount),
            GridColumn(u"mtkumk"_s, u"합계금액"_s, 100, right, amount)};
}

QList<SumColumn> slipListSums(const QString &suffix)
{
    // The suffix goes on the first name only: with "2" the first entry is edtSkumk2, while skumk
    // and mkumk stay the same. This keeps the object names of two footers in one view apart.
    return {{u"edtSkumk"_s + suffix, u"skumk"_s, u"mkumk"_s},
            {u"edtSvat"_s + suffix, u"svat"_s, u"mvat"_s},
            {u"edtStkumk"_s + suffix, u"stkumk"_s, u"mtkumk"_s}};
}

MasterPane makeMasterPane(QObject *owner, QWidget *parent, const MasterPaneSpec &shape,
                          ClientDataSet &masters, ClientDataSet &slips)
{
    MasterPane pane;
    pane.dgrdKind = makeNamed<DataGrid>(parent, u"dgrdKind"_s);
    setupListGrid(pane.dgrdKind, shape.masterColumns, &masters);
    pane.edtSearch = makeNamed<QLineEdit>(parent, u"edtSearch"_s);
    attachNearestSearch(pane.edtSearch, masters, shape.nameField);
    auto *left = new QVBoxLayout;
    left->addWidget(pane.edtSearch);
    left->addWidget(pane.dgrdKind, 1);
    left->addWidget(makeNamed<DataNavigator>(parent, u"dnavMaster"_s, masters));

    auto *right = new QVBoxLayout;
    // Without order buttons the whole row is left out, the list stays empty and sort stays null,
    // so users of the pane must allow for both.
    if (!shape.order.isEmpty()) {
        for (const OrderButton &b : shape.order)
            pane.order << makeNamed<QRadioButton>(parent, b.name, b.caption);
        // An index outside the list falls back to the first button: with three buttons, a checked
        // value of 5 turns on button 0. first() needs the list to be non-empty, which the
        // condition above ensures.
        pane.order.value(shape.checked, pane.order.first())->setChecked(true);
        // The buttons sort the rows read; the next read keeps the chosen order.
        pane.sort = new SortChoice(owner);
        pane.sort->addList(slips);
        auto *row = new QHBoxLayout;
        for (int i = 0; i < shape.order.size(); ++i) {
            pane.sort->add(pane.order[i], shape.order[i].indexFields, shape.order[i].orderBy);
            row->addWidget(pane.order[i]);
        }
        row->addStretch();
        right->addLayout(row);
    }
    pane.dgrdSlip1 = makeNamed<DataGrid>(parent, u"dgrdSlip1"_s);
    setupListGrid(pane.dgrdSlip1, shape.slipColumns, &slips);
    right->addWidget(pane.dgrdSlip1, 1);
    right->addWidget(new SumFooter(pane.dgrdSlip1, slips, slipListSums(shape.sumSuffix), parent));

    // The layout is returned without being installed on a widget. The caller has to do that, as
    // makeStatusPages does with setLayout.
    pane.layout = new QHBoxLayout;
    pane.layout->addLayout(left, 1);
    pane.layout->addLayout(right, 3);
    return pane;
}

StatusPages makeStatusPages(QWidget *owner, const QString &masterTab,
                            const QList<GridColumn> &dateColumns, ClientDataSet &slips,
                            const MasterPaneSpec &masterSpec, ClientDataSet &masters,
                            ClientDataSet &masterSlips)
{
    StatusPages pages;
    pages.pc1 = makeNamed<QTabWidget>(owner, u"pc1"_s);
    auto *ts1 = makeNamed<QWidget>(pages.pc1, u"ts1"_s);
    auto *ts2 = makeNamed<QWidget>(pages.pc1, u"ts2"_s);
    // The order of the two addTab calls matters, because activeList() takes index 1 to be the
    // master page.
    pages.pc1->addTab(ts1, u"   일자별   "_s);
    pages.pc1->addTab(ts2, masterTab);

    pages.DBGrid1 = makeNamed<DataGrid>(ts1, u"DBGrid1"_s);
    setupListGrid(pages.DBGrid1, dateColumns, &slips);
    auto *page1 = new QVBoxLayout(ts1);
    page1->addWidget(pages.DBGrid1, 1);
    page1->addWidget(new SumFooter(pages.DBGrid1, slips, slipListSums(), ts1));

    pages.master = makeMasterPane(owner, ts2, masterSpec, masters, masterSlips);
    ts2->setLayout(pages.master.layout);
    return pages;
}

void StatusPagesForm::buildPages(const QString &masterTab, const QList<GridColumn> &dateColumns,
                                 ClientDataSet &slips, const MasterPaneSpec &masterSpec,
                                 ClientDataSet &masters, ClientDataSet &masterSlips)
{
    const StatusPages pages =
        makeStatusPages(this, masterTab, dateColumns, slips, masterSpec, masters, masterSlips);
    pc1 = pages.pc1;
    DBGrid1 = pages.DBGrid1;
    dgrdKind = pages.master.dgrdKind;
    edtSearch = pages.master.edtSearch;
    dgrdSlip1 = pages.master.dgrdSlip1;
    m_order = pages.master.order;
    m_sort = pages.master.sort;
    m_slips = &slips;
    m_masterSlips = &masterSlips;
    body()->addWidget(pc1, 2);
    // The name is passed as a callable and not as a finished string, so it can follow the page
    // shown when an export is made.
    for (DataGrid *grid : {DBGrid1, dgrdSlip1})
        attachExcelExport(grid, [this] { return exportName(); });
}

ClientDataSet &StatusPagesForm::activeList()
{
    // Any index other than 1 gives the date list, including the -1 of a tab widget without a
    // current page.
    return pc1->currentIndex() == 1 ? *m_masterSlips : *m_slips;
}

void StatusPagesForm::onActiveListScroll(const std::function<void()> &moved)
{
    // Both lists are connected once and the page is tested when the signal arrives, so changing
    // pages needs no reconnecting and a scroll in the hidden list is ignored. Changing the page
    // does not itself run `moved` from here. A second call adds a further handler and does not
    // replace the first.
    for (ClientDataSet *list : {m_slips, m_masterSlips}) {
        connect(list, &ClientDataSet::afterScroll, this, [this, list, moved] {
            if (list == &activeList())
                moved();
        });
    }
}

void StatusPagesForm::onDocumentDoubleClick(const std::function<void(ClientDataSet &)> &open)
{
    // Each grid hands over its own list, so the page shown need not be looked up. The lambdas hold
    // copies of `open`, since the caller's function may be gone by the time of the click.
    onRowDoubleClick(DBGrid1, *m_slips, [this, open] { open(*m_slips); });
    onRowDoubleClick(dgrdSlip1, *m_masterSlips, [this, open] { open(*m_masterSlips); });
}

}   // namespace korvo
