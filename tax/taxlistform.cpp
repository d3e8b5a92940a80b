// The tax-invoice lists' frame: pages, grids, sums, loads and the drill-down.
#include "tax/taxlistform.h"

#include "app/core/appcontext.h"
#include "app/kit/periodpicker.h"
#include "app/kit/statusview.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/named.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Book, volume and serial number of the paper invoice; discarded copies add the day of the
// discard and their sequence (two copies of one invoice are told apart by them).
QList<GridColumn> taxListTailColumns(TaxListSource source)
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> columns{GridColumn(u"mkun"_s, u"권"_s, 40, right),
                              GridColumn(u"mho"_s, u"호"_s, 40, right),
                              GridColumn(u"mino"_s, u"번호"_s, 40, right)};
    if (source == TaxListSource::Discarded) {
        GridColumn day(u"tmdatej"_s, u"폐기일자"_s, 80);
        day.dateMask = true;
        columns << day << GridColumn(u"tmno1"_s, u"폐기순번"_s, 60, right);
    }
    return columns;
}

}   // namespace

// The base is initialised before m_def, so def.formName and def.caption are read while def still
// holds them; the move empties it only afterwards. m_def is const, so what the window is stays
// fixed for its lifetime.
TaxListForm::TaxListForm(AppContext &ctx, FormHost &host, TaxListDef def, QWidget *parent)
    : StatusPagesForm(ctx, host, FormSpec::mdi(def.formName, def.caption), parent)
    , m_def(std::move(def))
{
    adoptDataSets({{&cdstSlip, u"cdstSlip"_s},
                   {&cdstCustMast, u"cdstCustMast"_s},
                   {&cdstSlip1, u"cdstSlip1"_s}});
    buildUi();
    connectEvents();
}

void TaxListForm::buildUi()
{
    const GridColumn site(u"sname"_s, u"현장명"_s, 140);
    // One tail serves both grids: the amounts, then book, volume and serial number, and for
    // discarded copies also the discard day and sequence. A column added here appears on both
    // pages.
    const QList<GridColumn> tail = slipListAmountColumns() + taxListTailColumns(m_def.source);
    QList<GridColumn> dateColumns{slipListDateColumn(), GridColumn(u"mno"_s, u"번호"_s, 40),
                                  GridColumn(u"cname"_s, m_def.customerCaption, 140),
                                  GridColumn(u"mccode"_s, u"코드"_s, 40)};
    if (m_def.siteColumn)
        dateColumns << site;
    MasterPaneSpec customers;
    customers.masterColumns = {GridColumn(u"cname"_s, m_def.masterCaption, 140),
                               GridColumn(u"mccode"_s, u"코드"_s, 40)};
    customers.nameField = u"cname"_s;
    // Each entry pairs a button with its sort fields: rb1 sorts by site, then date and number, rb2
    // by date and number, then site. Without orderButtons the order stays empty.
    if (m_def.orderButtons)
        customers.order = {{u"rb1"_s, u"현장순"_s, u"sname;mdate;mno"_s, {}},
                           {u"rb2"_s, u"일자순"_s, u"mdate;mno;sname"_s, {}}};
    if (m_def.siteColumn)
        customers.slipColumns << site;
    customers.slipColumns << slipListDateColumn() << GridColumn(u"mno"_s, u"번호"_s, 40);
    customers.slipColumns += tail;
    customers.sumSuffix = u"1"_s;
    buildPages(u"   거래처별   "_s, dateColumns + tail, cdstSlip, customers, cdstCustMast,
               cdstSlip1);
    // value() answers a null pointer for an index the list does not have, so in a window without
    // order buttons rb1 and rb2 are null; check them before use.
    rb1 = orderButtons().value(0);
    rb2 = orderButtons().value(1);
}

void TaxListForm::connectEvents()
{
    connect(period(), &PeriodPicker::changed, this, &TaxListForm::periodChange);
    connect(pc1, &QTabWidget::currentChanged, this, &TaxListForm::pageChange);
    connect(&cdstCustMast, &ClientDataSet::afterScroll, this, &TaxListForm::loadCustomerInvoices);
    // Both lists report their moves, opens and closes here, but only the active one reaches
    // invoiceMoved(). A subclass therefore never reacts to the list of the hidden page.
    for (ClientDataSet *list : {&cdstSlip, &cdstSlip1}) {
        auto moved = [this, list] {
            if (list == &activeList())
                invoiceMoved();
        };
        connect(list, &ClientDataSet::afterScroll, this, moved);
        connect(list, &ClientDataSet::afterOpen, this, moved);
        connect(list, &ClientDataSet::afterClose, this, moved);
    }
    if (m_def.source == TaxListSource::Invoices)
        onDocumentDoubleClick([this](ClientDataSet &list) { openInvoice(list); });
}

// The period is set first because loadPage() does nothing while it is incomplete. The explicit
// load is needed because setCurrentIndex(0) emits no currentChanged when page 0 is already
// current.
Result<void> TaxListForm::FormCreate()
{
    startPeriod();
    pc1->setCurrentIndex(0);
    loadPage();
    return {};
}

// kind() is virtual and asked anew on each call, so a window that switches sides gets other values
// here and with them a fresh read.
SqlValues TaxListForm::listValues() const
{
    return {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
            {u"p_kind"_s, kind()},
            {u"p_from"_s, period()->from8()},
            {u"p_to"_s, period()->to8()}};
}

void TaxListForm::periodChange()
{
    loadPage();
}

void TaxListForm::pageChange()
{
    loadPage();
    pageShown();
}

// Only the page shown is read. After a change of the period the other page still holds its old
// rows until pageChange() comes through here. An incomplete period leaves the lists as they are.
void TaxListForm::loadPage()
{
    if (!period()->complete())
        return;
    if (pc1->currentIndex() == 1)
        loadCustomerPage();
    else
        loadDatePage();
}

// beforeInvoicesLoad() runs on each call, also when loadList() finds nothing changed and keeps the
// rows, so an override must not count on a new read following it.
void TaxListForm::loadDatePage()
{
    beforeInvoicesLoad();
    loadList(cdstSlip, u"dstpFind3"_s, taxListDateSql(m_def.source), listValues(),
             Reload::WhenChanged);
}

void TaxListForm::loadCustomerPage()
{
    // Opening the customer list moves it, which reads the first customer's invoices.
    loadList(cdstCustMast, u"dstpFind1"_s, taxListCustomerSql(m_def.source), listValues(),
             Reload::WhenChanged);
    // Without customers no move reads invoices: the last customer's must not stay.
    if (!cdstCustMast.isActive() || cdstCustMast.isEmpty())
        cdstSlip1.close();
}

// Runs at each scroll of the customer list. No Reload::WhenChanged is passed here, unlike in the
// two page loads. An empty or closed customer list has no mccode to ask for, so the invoices are
// closed instead.
void TaxListForm::loadCustomerInvoices()
{
    if (!cdstCustMast.isActive() || cdstCustMast.isEmpty()) {
        cdstSlip1.close();
        return;
    }
    beforeInvoicesLoad();
    SqlValues values = listValues();
    values.append({u"p_ccode"_s, cdstCustMast.fieldByName(u"mccode"_s).asString()});
    loadList(cdstSlip1, u"dstpFind2"_s, taxListCustomerInvoicesSql(m_def.source, m_def.order),
             values);
    // The rows come back in the order of the statement (m_def.order), so the chosen sort is
    // applied again after the read; otherwise the list and the checked button could disagree.
    if (SortChoice *sort = sortChoice())
        sort->apply();
}

// Takes the list as an argument because either page can be double-clicked. Warehouse, date and
// number are trimmed for the entry window's key, while the customer code is passed as it is
// stored.
void TaxListForm::openInvoice(ClientDataSet &list)
{
    auto text = [&list](const QString &field) { return list.fieldByName(field).asString(); };
    DrillDoc doc;
    doc.warehouse = text(u"scode"_s).trimmed();
    doc.customer = text(u"mccode"_s);
    doc.date8 = text(u"mdate"_s).trimmed();
    doc.number = text(u"mno"_s).trimmed();
    drillDown(invoiceTarget(), doc);
}

// Only "1" leads to target 24; "0", and any other side, leads to 25. It asks kind(), not
// m_def.kind, so it follows a window whose side can change.
DrillTarget TaxListForm::invoiceTarget() const
{
    return drillTarget(kind() == u"1"_s ? 24 : 25);
}

// The tail tells the pages' exports apart: the date page ends in "일자별", the customer page with
// current customer 1001 in "거래처별-1001", each followed by ".xls".
QString TaxListForm::exportName()
{
    const QString tail = pc1->currentIndex() == 1
                             ? u"거래처별-"_s + cdstCustMast.fieldByName(u"mccode"_s).asString()
                             : u"일자별"_s;
    return taxListExportName(m_def.exportPrefix, period()->fromText(), period()->toText(), tail)
           + u".xls"_s;
}

}   // namespace korvo
