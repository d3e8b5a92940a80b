// The settlement status window: a date page and a customer page over the settlement rows.
#include "tax/viwadj.h"

#include "app/core/appcontext.h"
#include "app/core/slipkind.h"
#include "app/kit/periodpicker.h"
#include "platform/data/values.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/edits.h"
#include "platform/ui/named.h"
#include "platform/ui/searchbox.h"
#include "tax/settle_data.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The columns of a settlement-row grid; `withDate`: the date page's leading date, name, code.
QList<GridColumn> viwAdjRowColumns(const SettleViewMode &mode, bool withDate)
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const QString mask = QString::fromUtf16(kListAmountFormat);
    // dateMask is set on the finished column, so the lambda returns a ready column that can sit
    // inside the << chains below.
    auto dated = [](const QString &field, const QString &caption, int width) {
        GridColumn c(field, caption, width);
        c.dateMask = true;
        return c;
    };
    QList<GridColumn> columns;
    // The date page mixes customers and months, so its rows carry the full date, the name and the
    // code. The detail grid is already narrowed to one customer, year and month, and the day alone
    // is enough there.
    if (withDate)
        columns << dated(u"addymd"_s, u"일자"_s, 80) << GridColumn(u"cname"_s, u"거래처명"_s, 130)
                << GridColumn(u"adjmast_admccode"_s, u"코드"_s, 40);
    else
        columns << GridColumn(u"addday"_s, u"일자"_s, 35);
    columns << GridColumn(u"addinym"_s, mode.inymHeader, 60)
            << GridColumn(u"addhkumk"_s, u"현 금"_s, 100, right, mask)
            << GridColumn(u"addnkumk"_s, u"어 음"_s, 100, right, mask)
            << GridColumn(u"addno"_s, u"어음번호"_s, 100) << dated(u"addedate"_s, u"교환일자"_s, 80)
            << GridColumn(u"addbcode"_s, u"은행"_s, 35) << GridColumn(u"addbrcode"_s, u"지점"_s, 35)
            << dated(u"addpdate"_s, u"폐기일자"_s, 80) << GridColumn(u"addchk"_s, u"완료"_s, 35)
            << GridColumn(u"addremark"_s, u"비고"_s, 160);
    return columns;
}

// These boxes only display the current customer; showCustomer writes their text.
QLineEdit *viwAdjDetailBox(QWidget *parent, const QString &name)
{
    auto *box = makeNamed<QLineEdit>(parent, name);
    box->setReadOnly(true);
    return box;
}

}   // namespace

// The title is left empty because the mode is not known yet; takeHandOver sets it together with
// the widgets.
TfrmViwAdj::TfrmViwAdj(AppContext &ctx, FormHost &host, QWidget *parent)
    : ListForm(ctx, host, FormSpec::mdi(u"frmViwAdj"_s, QString()), parent)
{
    adoptDataSets({{&cdsDate, u"cdsDate"_s},
                   {&cdsCust, u"cdsCust"_s},
                   {&cdsMonth, u"cdsMonth"_s},
                   {&cdsDetail, u"cdsDetail"_s}});
}

// The datasets are members and die as soon as this body ends, while the grids are child widgets
// that the QWidget base deletes later. Detaching them first keeps a grid from holding a pointer to
// a destroyed dataset.
TfrmViwAdj::~TfrmViwAdj()
{
    // A window refused before it was handed its kind has no grids.
    for (DataGrid *grid : {dgrdDate, dgrdCust, dgrdMonth, dgrdDetail})
        if (grid)
            grid->setDataSet(nullptr);
}

void TfrmViwAdj::takeHandOver(const SlipKindChoice &choice)
{
    // The caption and the column titles depend on the mode: built once, when the kind arrives.
    KORVO_ASSERT(!m_handed, return );
    // Set before the build, so a second hand-over stops at the assertion instead of adding a
    // second set of widgets and connections.
    m_handed = true;
    // The mode has to be in place before buildUi, whose grids take their column titles from it.
    // connectEvents comes last because it dereferences the widgets buildUi creates.
    m_mode = settleViewMode(choice.kind);
    setWindowTitle(m_mode.caption);
    buildUi();
    connectEvents();
}

void TfrmViwAdj::buildUi()
{
    // The tab order matters: connectEvents treats index 1 as the customer page. The tabs are added
    // before currentChanged is connected, so adding them loads nothing.
    pgcMain = makeNamed<QTabWidget>(this, u"pgcMain"_s);
    pgcMain->addTab(buildDatePage(), u"   일자별   "_s);
    pgcMain->addTab(buildCustomerPage(), u"   거래처별   "_s);
    body()->addWidget(pgcMain, 1);
}

QWidget *TfrmViwAdj::buildDatePage()
{
    auto *page = makeNamed<QWidget>(this, u"tsDate"_s);
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    rbtnDate = makeNamed<QRadioButton>(page, u"rbtnDate"_s, u"일자순"_s);
    rbtnNo = makeNamed<QRadioButton>(page, u"rbtnNo"_s, u"어음번호순"_s);
    // Date order is the starting state, which matches the hidden number search box; connectEvents
    // shows that box only while rbtnNo is checked.
    rbtnDate->setChecked(true);
    edtNoSearch = makeNamed<QLineEdit>(page, u"edtNoSearch"_s);
    edtNoSearch->setVisible(false);
    bar->addWidget(rbtnDate);
    bar->addWidget(rbtnNo);
    bar->addWidget(edtNoSearch);
    bar->addStretch(1);
    layout->addLayout(bar);
    dgrdDate = makeNamed<DataGrid>(page, u"dgrdDate"_s);
    setupListGrid(dgrdDate, viwAdjRowColumns(m_mode, true), &cdsDate);
    layout->addWidget(dgrdDate, 1);
    auto *sums = new QHBoxLayout;
    // updateTotal reads the aggregates shkumk and snkumk from cdsDate by these same names, so a
    // rename here must be made there too.
    sums->addWidget(new SumFooter(dgrdDate, cdsDate,
                                  {{u"edtHkumk"_s, u"shkumk"_s, u"addhkumk"_s},
                                   {u"edtNkumk"_s, u"snkumk"_s, u"addnkumk"_s}},
                                  page),
                    1);
    sums->addWidget(new QLabel(u"합 계"_s, page));
    edtTotal = makeNamed<FigureBox>(page, u"edtTotal"_s);
    edtTotal->setEnabled(false);
    edtTotal->setFixedWidth(120);
    sums->addWidget(edtTotal);
    layout->addLayout(sums);
    // Each radio button is paired with its sort fields, and the customer code orders rows of the
    // same date. loadDates applies the choice again after loading.
    m_sort = new SortChoice(this);
    m_sort->addList(cdsDate);
    m_sort->add(rbtnDate, u"addymd;adjmast_admccode"_s);
    m_sort->add(rbtnNo, u"addno"_s);
    return page;
}

QWidget *TfrmViwAdj::buildCustomerPage()
{
    auto *page = makeNamed<QWidget>(this, u"tsCust"_s);
    auto *row = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    edtFind = makeNamed<QLineEdit>(page, u"edtFind"_s);
    dgrdCust = makeNamed<DataGrid>(page, u"dgrdCust"_s);
    setupListGrid(dgrdCust,
                  {GridColumn(u"cname"_s, u"업체명"_s, 130), GridColumn(u"ccode"_s, u"코드"_s, 40)},
                  &cdsCust);
    left->addWidget(edtFind);
    left->addWidget(dgrdCust, 1);
    auto *details = new QFormLayout;
    edtCno = viwAdjDetailBox(page, u"edtCno"_s);
    edtTel = viwAdjDetailBox(page, u"edtTel"_s);
    edtMan = viwAdjDetailBox(page, u"edtMan"_s);
    edtFax = viwAdjDetailBox(page, u"edtFax"_s);
    details->addRow(u"사업자번호"_s, edtCno);
    details->addRow(u"전화번호"_s, edtTel);
    details->addRow(u"담당자/HP"_s, edtMan);
    details->addRow(u"팩스번호"_s, edtFax);
    left->addLayout(details);
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(u"조회년도"_s, page));
    // The range keeps the year at four digits, the form in which it is passed to the queries and
    // put in the export names.
    speYear = makeNamed<SpinEdit>(page, u"speYear"_s, 1900, 3000);
    yearRow->addWidget(speYear);
    yearRow->addStretch(1);
    right->addLayout(yearRow);
    const auto alignRight = Qt::AlignRight | Qt::AlignVCenter;
    const QString mask = u"###,###,###,###"_s;
    dgrdMonth = makeNamed<DataGrid>(page, u"dgrdMonth"_s);
    // The grid shows mm1 as the month, but loadMonthRows decides by the field mm of the same row.
    // Five of the titles come from the mode.
    setupListGrid(dgrdMonth,
                  {GridColumn(u"mm1"_s, u"월"_s, 40),
                   GridColumn(u"mkumk"_s, u"공급가액"_s, 95, alignRight, mask),
                   GridColumn(u"mvat"_s, u"부가세액"_s, 85, alignRight, mask),
                   GridColumn(u"mtkumk"_s, m_mode.column4, 95, alignRight, mask),
                   GridColumn(u"mhkumk"_s, m_mode.column5, 95, alignRight, mask),
                   GridColumn(u"mnkumk"_s, m_mode.column6, 95, alignRight, mask),
                   GridColumn(u"mhnkumk"_s, m_mode.column7, 95, alignRight, mask),
                   GridColumn(u"mjikumk"_s, m_mode.column8, 95, alignRight, mask)},
                  &cdsMonth);
    // Room for the fifteen rows without a scroll bar.
    dgrdMonth->setMinimumHeight(dgrdMonth->verticalHeader()->defaultSectionSize() * 15
                                + dgrdMonth->horizontalHeader()->sizeHint().height() + 6);
    right->addWidget(dgrdMonth, 3);
    // Stays empty until loadMonthRows finds a real month to list, then names the month shown in
    // the grid below.
    lblMonth = makeNamed<QLabel>(page, u"lblMonth"_s);
    right->addWidget(lblMonth);
    dgrdDetail = makeNamed<DataGrid>(page, u"dgrdDetail"_s);
    setupListGrid(dgrdDetail, viwAdjRowColumns(m_mode, false), &cdsDetail);
    right->addWidget(dgrdDetail, 2);
    row->addLayout(right, 4);
    return page;
}

// Runs once, at the end of takeHandOver and before FormCreate. The year box is not connected here:
// FormCreate does that after it has set the starting year.
void TfrmViwAdj::connectEvents()
{
    connect(period(), &PeriodPicker::changed, this, &TfrmViwAdj::loadDates);
    connect(rbtnNo, &QRadioButton::toggled, this,
            [this](bool byNo) { edtNoSearch->setVisible(byNo); });
    // textEdited reports typing only, not text set by code. The search passes a single key, the
    // note number, so it runs only while the list is in number order.
    connect(edtNoSearch, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (cdsDate.isActive() && !text.isEmpty() && rbtnNo->isChecked())
            cdsDate.findNearest({text});
    });
    attachSearchKeys(edtNoSearch, cdsDate);
    attachNearestSearch(edtFind, cdsCust, u"cname"_s);
    // The total is computed from the aggregates rather than bound to the dataset, so it must be
    // refreshed whenever the rows are opened, closed or reset.
    for (auto signal :
         {&ClientDataSet::afterOpen, &ClientDataSet::afterClose, &ClientDataSet::rowsReset})
        connect(&cdsDate, signal, this, &TfrmViwAdj::updateTotal);
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            showCustomerPage();
        else
            loadDates();
    });
    // While showCustomerPage is still loading the customers, m_customersOpen is false. Scrolls
    // during that load fill the detail boxes but run no month query; the page loads the months
    // once afterwards.
    connect(&cdsCust, &ClientDataSet::afterScroll, this, [this] {
        showCustomer();
        if (m_customersOpen)
            loadMonths();
    });
    connect(&cdsMonth, &ClientDataSet::afterScroll, this, &TfrmViwAdj::loadMonthRows);
    attachExcelExport(dgrdDate, [this] {
        return exportBase() + u"-일자별("_s + period()->fromText() + u"-"_s + period()->toText()
               + u").xls"_s;
    });
    // The names are passed as functions, not finished strings, so they can follow the current
    // customer and year. Code 0012 in 2024 ends in "-거래처별-0012-2024", and the detail export adds
    // the month, as in "-07.xls". With no open customer list the code part is empty.
    auto customerName = [this] {
        return exportBase() + u"-거래처별-"_s
               + (cdsCust.isActive() ? cdsCust.fieldByName(u"ccode"_s).asString() : QString())
               + u"-"_s + QString::number(speYear->value());
    };
    attachExcelExport(dgrdMonth, [customerName] { return customerName() + u".xls"_s; });
    attachExcelExport(dgrdDetail, [this, customerName] {
        const QString mm =
            cdsMonth.isActive() ? cdsMonth.fieldByName(u"mm"_s).asString() : QString();
        return customerName() + u"-"_s + mm + u".xls"_s;
    });
}

// Stops with an error before touching speYear or m_sort, which are null until takeHandOver has
// built the window. The period is set first because loadDates reads it.
Result<void> TfrmViwAdj::FormCreate()
{
    // Opened without the menu's kind: the window was never built.
    KORVO_ASSERT(m_handed, return DbError::client(u"화면을 열 전표 종류가 정해지지 않았습니다."_s));
    startPeriod();
    {
        // The year is the first four characters of the server date: "20240315" gives 2024. Setting
        // it sends no signal, and loadMonths is connected only afterwards.
        const QSignalBlocker block(speYear);
        speYear->setValue(m_ctx.signIn.gsServerDate.left(4).toInt());
    }
    connect(speYear, &QSpinBox::valueChanged, this, &TfrmViwAdj::loadMonths);
    loadDates();
    return {};
}

QString TfrmViwAdj::exportBase() const
{
    return m_mode.caption;
}

// Shared by the first load, a changed period and a return to the date tab.
void TfrmViwAdj::loadDates()
{
    // A half-typed period leaves the rows already on screen alone. With no list open yet, the load
    // goes ahead regardless.
    if (cdsDate.isActive() && !period()->complete())
        return;
    const bool byNo = rbtnNo->isChecked();
    loadList(cdsDate, u"dstpFind4"_s, datePageSql(byNo),
             datePageValues(m_ctx.signIn.gsMemberId, period()->from8(), period()->to8(),
                            m_mode.kind),
             Reload::WhenChanged);
    // The sort follows the load, so that the new rows take the order of the checked radio button.
    m_sort->apply();
}

void TfrmViwAdj::updateTotal()
{
    const bool rows = cdsDate.isActive() && !cdsDate.isEmpty();
    if (!rows) {
        edtTotal->clear();
        return;
    }
    // An aggregate without a value counts as zero, so a period with cash of 300,000 and no note
    // sum still totals 300,000 instead of ending up null.
    auto amount = [this](const QString &aggregate) {
        const Decimal d = Decimal::fromText(valueText(cdsDate.aggregateValue(aggregate)));
        return d.isNull() ? Decimal(0) : d;
    };
    const Decimal total = amount(u"shkumk"_s) + amount(u"snkumk"_s);
    edtTotal->setText(formatNumber(total.toText(), QString::fromUtf16(kListAmountFormat)));
}

// The customers are loaded on the first visit only. Coming back to the tab keeps the list, the
// chosen customer and the months as they were.
void TfrmViwAdj::showCustomerPage()
{
    if (m_customersOpen)
        return;
    const QStringList kinds = m_mode.customerKinds;
    // value() gives an empty string past the end of the list, so a mode with a single customer
    // kind still fills both parameters.
    loadList(cdsCust, u"dstpFind1"_s, modeCustomersSql(),
             {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
              {u"p_k1"_s, kinds.value(0)},
              {u"p_k2"_s, kinds.value(1)}});
    // Must be set before loadMonths, which returns at once while it is false.
    m_customersOpen = true;
    showCustomer();
    loadMonths();
}

void TfrmViwAdj::showCustomer()
{
    // Without a current customer every lookup yields an empty string, which clears the four boxes
    // instead of leaving the previous customer in them.
    const bool any = cdsCust.isActive() && !cdsCust.isEmpty();
    auto text = [this, any](const char16_t *field) {
        return any ? cdsCust.fieldByName(QString::fromUtf16(field)).asString().trimmed()
                   : QString();
    };
    // The separator appears only between two filled parts: "02" and "1234" give "02-1234", while
    // an empty area code gives plain "1234".
    auto joined = [](const QString &a, const QString &b, const QString &between) {
        return a.isEmpty() || b.isEmpty() ? a + b : a + between + b;
    };
    edtCno->setText(text(u"cno"));
    edtTel->setText(joined(text(u"ddd_ddno"), text(u"ctel"), u"-"_s));
    edtMan->setText(joined(text(u"cman"), text(u"csmshp"), u" / "_s));
    edtFax->setText(joined(text(u"ddd_ddno_cfax"), text(u"cfax"), u"-"_s));
}

// Reached when the customer or the year changes. Until the customer page has been opened there is
// no customer to query, so the call does nothing.
void TfrmViwAdj::loadMonths()
{
    if (!m_customersOpen)
        return;
    // The rows and label of the former month are cleared before any early return, so they cannot
    // stay beside another customer or year.
    cdsDetail.close();
    lblMonth->clear();
    if (!cdsCust.isActive() || cdsCust.isEmpty()) {
        cdsMonth.close();
        return;
    }
    loadList(cdsMonth, u"dstpFind2"_s, monthGridSql(),
             {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
              {u"p_kind"_s, m_mode.kind},
              {u"p_ccode"_s, cdsCust.fieldByName(u"ccode"_s).asString()},
              {u"p_year"_s, QString::number(speYear->value())}});
    // Called directly so that the detail grid follows the new month rows without relying on a
    // scroll signal from cdsMonth.
    loadMonthRows();
}

void TfrmViwAdj::loadMonthRows()
{
    cdsDetail.close();
    lblMonth->clear();
    if (!cdsMonth.isActive() || cdsMonth.isEmpty() || !cdsCust.isActive() || cdsCust.isEmpty())
        return;
    const QString mm = cdsMonth.fieldByName(u"mm"_s).asString();
    // The grid also has room for rows that are not months, and those list no details. The text
    // comparison relies on two-digit values: "07" passes, while "00", "13" and an empty text
    // return here.
    if (mm < u"01"_s || mm > u"12"_s)
        return;
    const QString year = QString::number(speYear->value());
    lblMonth->setText(year + u"년 "_s + mm + u"월"_s);
    loadList(cdsDetail, u"dstpFind3"_s, monthRowsSql(),
             {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
              {u"p_year"_s, year},
              {u"p_mm"_s, mm},
              {u"p_kind"_s, m_mode.kind},
              {u"p_ccode"_s, cdsCust.fieldByName(u"ccode"_s).asString()}});
}

}   // namespace korvo
