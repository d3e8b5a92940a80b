// The estimate and statement lists: widgets, loads and the drill-down.
#include "stock/viwslip.h"

#include "app/core/appcontext.h"
#include "app/core/slipkind.h"
#include "app/kit/periodpicker.h"
#include "app/kit/statusview.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/named.h"
#include "stock/viwslip_rules.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The two words computed from each document row.
void viwSlipCalcWords(ClientDataSet &ds)
{
    // Both words are derived from the row's raw mchk and basecode, so they follow the data and
    // need no columns in the SQL.
    ds.fieldByName(u"mchkdp"_s).setValue(viwSlipStateWord(ds.fieldByName(u"mchk"_s).asString()));
    ds.fieldByName(u"basecodedp"_s)
        .setValue(viwSlipRequestText(ds.fieldByName(u"basecode"_s).asString().trimmed()));
}

}   // namespace

// Only the data sets are set up here. The widgets wait for takeHandOver, so until then the caption
// is empty and the widget pointers are null.
TfrmViwSlip::TfrmViwSlip(AppContext &ctx, FormHost &host, QWidget *parent)
    : StatusPagesForm(ctx, host, FormSpec::mdi(u"frmViwSlip"_s, QString()), parent)
{
    adoptDataSets({{&cdstSlip, u"cdstSlip"_s},
                   {&cdstCustMast, u"cdstCustMast"_s},
                   {&cdstSlip1, u"cdstSlip1"_s},
                   {&cdstDetail, u"cdstDetail"_s}});
    // Both document lists show the same two computed columns, so they share one hook; the fields
    // must exist before buildUi makes grid columns that name them.
    for (ClientDataSet *ds : {&cdstSlip, &cdstSlip1}) {
        ds->addCalculatedField(u"mchkdp"_s);
        ds->addCalculatedField(u"basecodedp"_s);
        ds->onCalcFields = viwSlipCalcWords;
    }
}

void TfrmViwSlip::takeHandOver(const SlipKindChoice &choice)
{
    // The caption and the request column depend on the kind: built once, when it arrives.
    KORVO_ASSERT(!m_handed, return );
    // The flag lets the hand-over work once: a second one would insert the buttons and pages again
    // and double the connections. FormCreate also reads it to refuse an unbuilt window.
    m_handed = true;
    // Must come before buildUi, which reads the request caption from m_kind; each later query is
    // built from it too.
    m_kind = viwSlipKind(choice.kind);
    setWindowTitle(m_kind.caption);
    buildUi();
    connectEvents();
}

int TfrmViwSlip::slipKind() const
{
    return m_kind.kind;
}

void TfrmViwSlip::buildUi()
{
    btnDisplay = makeNamed<QPushButton>(this, u"btnDisplay"_s, u"상세보기"_s);
    topBar()->insertWidget(topBar()->count() - 1, btnDisplay);
    const GridColumn request(u"basecodedp"_s, m_kind.requestCaption, 110);
    const QList<GridColumn> tail{GridColumn(u"mchkdp"_s, u"전송"_s, 50), request};
    MasterPaneSpec customers;
    customers.masterColumns = {GridColumn(u"cname"_s, u"건설사(업체)"_s, 140),
                               GridColumn(u"mccode"_s, u"코드"_s, 40)};
    customers.nameField = u"cname"_s;
    customers.order = {{u"rb1"_s, u"현장순"_s, u"sname;mdate;mno"_s, {}},
                       {u"rb2"_s, u"일자순"_s, u"mdate;mno;sname"_s, {}}};
    customers.slipColumns =
        QList<GridColumn>{GridColumn(u"sname"_s, u"현장명"_s, 140), slipListDateColumn(),
                          GridColumn(u"mno"_s, u"번호"_s, 40)}
        + slipListAmountColumns() + tail;
    customers.sumSuffix = u"1"_s;
    buildPages(u"   거래처별   "_s,
               QList<GridColumn>{slipListDateColumn(), GridColumn(u"mno"_s, u"번호"_s, 40),
                                 GridColumn(u"cname"_s, u"건설사명(업체)"_s, 140),
                                 GridColumn(u"mccode"_s, u"코드"_s, 40),
                                 GridColumn(u"sname"_s, u"현장명"_s, 140)}
                   + slipListAmountColumns() + tail,
               cdstSlip, customers, cdstCustMast, cdstSlip1);
    // The buttons come in the sequence of customers.order, so rb1 is site order and rb2 date
    // order. loadCustomerSlips relies on this when it passes rb1's state to the SQL.
    rb1 = orderButtons()[0];
    rb2 = orderButtons()[1];

    plSub = new DetailPanel(this, cdstDetail, btnDisplay, StatusBar1);
    // The date page is the first one shown, so the header starts on its list; pageChange binds it
    // to the other list when the page changes.
    plSub->bindHeader(&cdstSlip);
    body()->addWidget(plSub, 1);
}

void TfrmViwSlip::connectEvents()
{
    connect(period(), &PeriodPicker::changed, this, &TfrmViwSlip::periodChange);
    connect(pc1, &QTabWidget::currentChanged, this, &TfrmViwSlip::pageChange);
    connect(&cdstCustMast, &ClientDataSet::afterScroll, this, &TfrmViwSlip::loadCustomerSlips);
    plSub->setLoader([this] { loadLines(); });
    // While the panel is open, a move in the active page's list shows that row's lines.
    onActiveListScroll([this] {
        // With the panel closed, scrolling through documents costs no query for lines.
        if (plSub->isOpen())
            loadLines();
    });
    onDocumentDoubleClick([this](ClientDataSet &list) { openSlip(list); });
}

Result<void> TfrmViwSlip::FormCreate()
{
    // Opened without the menu's kind: the window was never built.
    KORVO_ASSERT(m_handed, return DbError::client(u"화면을 열 전표 종류가 정해지지 않았습니다."_s));
    startPeriod();
    // Selecting page 0 when it is already current emits no currentChanged, so the first load is
    // called explicitly below.
    pc1->setCurrentIndex(0);
    loadDatePage();
    return {};
}

SqlValues TfrmViwSlip::periodValues() const
{
    return {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
            {u"p_from"_s, period()->from8()},
            {u"p_to"_s, period()->to8()}};
}

void TfrmViwSlip::periodChange()
{
    // While a date is only partly entered, the lists keep their last result.
    if (!period()->complete())
        return;
    loadPage();
}

void TfrmViwSlip::pageChange()
{
    // The order matters: the header is bound to the new page's list and that list is loaded before
    // the lines are read, since loadLines takes its key from the list's current row.
    plSub->bindHeader(&activeList());
    loadPage();
    if (plSub->isOpen())
        loadLines();
}

void TfrmViwSlip::loadPage()
{
    if (pc1->currentIndex() == 1)
        loadCustomerPage();
    else
        loadDatePage();
}

void TfrmViwSlip::loadDatePage()
{
    // The lines are closed only when loadList answers true; otherwise the documents stand as they
    // were and their open lines still belong to them.
    if (loadList(cdstSlip, u"dstpFind5"_s, viwSlipDateSql(m_kind), periodValues(),
                 Reload::WhenChanged))
        cdstDetail.close();
}

void TfrmViwSlip::loadCustomerPage()
{
    // Opening the list moves it, which loads the first customer's documents.
    loadList(cdstCustMast, u"dstpFind1"_s, viwSlipCustomerSql(m_kind), periodValues(),
             Reload::WhenChanged);
}

// Runs on each move in the customer list and fills the second page's documents for the customer
// now current.
void TfrmViwSlip::loadCustomerSlips()
{
    // The lines go first, as they belong to a document of the customer just left. Without a
    // customer the document list is closed too, so no earlier customer's slips remain on show.
    cdstDetail.close();
    if (!cdstCustMast.isActive() || cdstCustMast.isEmpty()) {
        cdstSlip1.close();
        return;
    }
    SqlValues values = periodValues();
    values.append({u"p_ccode"_s, cdstCustMast.fieldByName(u"mccode"_s).asString()});
    loadList(cdstSlip1, u"dstpFind2"_s, viwSlipCustomerSlipsSql(m_kind, rb1->isChecked()), values);
}

void TfrmViwSlip::loadLines()
{
    // The same code serves both pages, because both lists carry mdate and mno under the same
    // names. With no current document the lines are closed and the line status refreshed, instead
    // of reading a key from an empty list.
    ClientDataSet &list = activeList();
    if (!list.isActive() || list.isEmpty()) {
        cdstDetail.close();
        plSub->showLineStatus();
        return;
    }
    SqlValues values{{u"p_mid"_s, m_ctx.signIn.gsMemberId},
                     {u"p_date"_s, list.fieldByName(u"mdate"_s).asString()},
                     {u"p_no"_s, list.fieldByName(u"mno"_s).asString()}};
    // Kinds with a warehouse column need the warehouse as part of the key; the value is added only
    // then, so that the values fit the SQL built from the same m_kind.
    if (!m_kind.warehouse.isEmpty())
        values.append({u"p_scode"_s, list.fieldByName(u"site_scode"_s).asString()});
    loadList(cdstDetail, u"dstpFind4"_s, viwSlipLinesSql(m_kind), values);
}

void TfrmViwSlip::openSlip(ClientDataSet &list)
{
    auto text = [&list](const QString &field) { return list.fieldByName(field).asString(); };
    // On the customer page the documents all belong to the current row of the customer list, so
    // the name is taken from there; the date page has it in each row.
    const QString customerName =
        &list == &cdstSlip1 ? cdstCustMast.fieldByName(u"cname"_s).asString() : text(u"cname"_s);
    DrillDoc doc;
    doc.customer = text(u"mccode"_s);
    doc.date8 = text(u"mdate"_s).trimmed();
    doc.number = text(u"mno"_s).trimmed();
    doc.customerName = customerName;
    doc.site = text(u"mscode"_s);
    doc.siteName = text(u"sname"_s);
    // Kind 8, the estimate, leaves the warehouse of the drill-down document unset.
    if (m_kind.kind != 8)
        doc.warehouse = text(u"site_scode"_s);
    drillDown(drillTarget(m_kind.kind), doc);
}

QString TfrmViwSlip::exportName()
{
    // The customer page adds the customer's code to the name: code 0012 ends it with "거래처별-0012",
    // while the date page ends with "일자별".
    const QString tail = pc1->currentIndex() == 1
                             ? u"거래처별-"_s + cdstCustMast.fieldByName(u"mccode"_s).asString()
                             : u"일자별"_s;
    return viwSlipExportName(windowTitle(), period()->fromText(), period()->toText(), tail);
}

}   // namespace korvo
