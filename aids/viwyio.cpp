/*
 * Shows the tax invoice totals of one year by month, as a table, a chart and year sums, on one
 * page for all customers together and on another for the customer selected in a list. A change of
 * year, page or customer ends in dsrcCustMastDataChange, which has openYear run the text from
 * yearSql for the visible page and then hands the dataset to fillChart. FormCreate must open the
 * customer list before it connects the signals, and m_attached holds back loading until that is
 * done. The two pages keep separate datasets, and m_allYear remembers which year the all-customer
 * one holds.
 */
#include "aids/viwyio.h"

#include "aids/viwyio_chart.h"
#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "platform/data/dataaccess.h"
#include "platform/report/reportprinter.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/searchbox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kYearAmountMask = u"###,###,###,###"_s;

QList<GridColumn> yearColumns()
{
    QList<GridColumn> columns = {GridColumn(u"gubn"_s, u"구분"_s, 50)};
    // The field names m1 to m12 and mtot must match the column aliases in yearSql; both year grids
    // use this list.
    for (int i = 1; i <= 12; ++i)
        columns << GridColumn(u"m%1"_s.arg(i), u"%1월"_s.arg(i), 110,
                              Qt::AlignRight | Qt::AlignVCenter, kYearAmountMask);
    columns << GridColumn(u"mtot"_s, u"년계"_s, 120, Qt::AlignRight | Qt::AlignVCenter,
                          kYearAmountMask);
    return columns;
}

// Without focus the field is skipped when the user moves through the window by keyboard. A width
// above 0 marks an amount field, which is fixed in size and right-aligned; with 0 the layout
// decides the width and the text stays left-aligned.
QLineEdit *readOnlyEdit(QWidget *parent, const QString &name, int width = 0)
{
    auto *edit = makeNamed<QLineEdit>(parent, name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    if (width > 0) {
        edit->setFixedWidth(width);
        edit->setAlignment(Qt::AlignRight);
    }
    return edit;
}

}   // namespace

TfrmViwYIO::TfrmViwYIO(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host,
                 FormSpec::mdi(u"frmViwYIO"_s, u"년도별 매출/매입현황"_s, {true, fitAndCentre}),
                 parent)
{
    adoptDataSets({{&cdstCustMast, u"cdstCustMast"_s},
                   {&cdstSlip, u"cdstSlip"_s},
                   {&cdstSlip1, u"cdstSlip1"_s}});
    for (ClientDataSet *ds : {&cdstCustMast, &cdstSlip, &cdstSlip1})
        ds->setReadOnly(true);
    buildUi();
    installEnterAsTab(this);
}

// The grids are child widgets, deleted by the QWidget base after the dataset members are already
// gone. Detaching them first keeps them from holding pointers to destroyed datasets.
TfrmViwYIO::~TfrmViwYIO()
{
    for (DataGrid *g : {dgrdSlip, dgrdSlip1, dgrdKind})
        g->setDataSet(nullptr);
    cdstCustMast.close();
    cdstSlip.close();
    cdstSlip1.close();
}

void TfrmViwYIO::buildUi()
{
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"조회년도"_s, this));
    spedYY = makeNamed<SpinEdit>(this, u"spedYY"_s, 1900, 3000);
    top->addWidget(spedYY);
    top->addWidget(new QLabel(u" 년"_s, this));
    top->addStretch(1);
    bbtnExit = makeNamed<QPushButton>(this, u"bbtnExit"_s, u"작업종료"_s);
    top->addWidget(bbtnExit);

    pc1 = makeNamed<QTabWidget>(this, u"pc1"_s);
    pc1->addTab(buildAllPage(), u"   전  체   "_s);
    pc1->addTab(buildCustomerPage(), u"   거래처별   "_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pc1, 1);
    resize(1000, 680);
}

QWidget *TfrmViwYIO::buildAllPage()
{
    // Created without a parent because addTab in buildUi hands the page over to pc1, which then
    // owns it.
    auto *page = makeNamed<QWidget>(nullptr, u"ts1"_s);
    dgrdSlip = makeNamed<DataGrid>(page, u"dgrdSlip"_s);
    setupListGrid(dgrdSlip, yearColumns(), &cdstSlip);
    dgrdSlip->setFixedHeight(90);
    AdvOfficeCheckBox1 = makeNamed<QCheckBox>(page, u"AdvOfficeCheckBox1"_s, u"값 보기"_s);
    AdvEdit1 = readOnlyEdit(page, u"AdvEdit1"_s, 140);
    AdvEdit2 = readOnlyEdit(page, u"AdvEdit2"_s, 140);
    AdvGlowButton1 = makeNamed<QPushButton>(page, u"AdvGlowButton1"_s, u"그래프출력"_s);
    DecisionGraph1 = makeNamed<YearChart>(page, u"DecisionGraph1"_s);

    auto *bar = new QHBoxLayout;
    bar->addWidget(AdvOfficeCheckBox1);
    bar->addStretch(1);
    bar->addWidget(new QLabel(u"매출년계"_s, page));
    bar->addWidget(AdvEdit1);
    bar->addWidget(new QLabel(u"매입년계"_s, page));
    bar->addWidget(AdvEdit2);
    bar->addWidget(AdvGlowButton1);
    auto *box = new QVBoxLayout(page);
    box->addWidget(dgrdSlip);
    box->addLayout(bar);
    box->addWidget(DecisionGraph1, 1);
    return page;
}

QWidget *TfrmViwYIO::buildCustomerPage()
{
    auto *page = makeNamed<QWidget>(nullptr, u"ts2"_s);
    auto *left = new QVBoxLayout;
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(u"찾아보기"_s, page));
    edtSearch = makeNamed<QLineEdit>(page, u"edtSearch"_s);
    search->addWidget(edtSearch);
    left->addLayout(search);
    dgrdKind = makeNamed<DataGrid>(page, u"dgrdKind"_s);
    setupListGrid(dgrdKind,
                  {GridColumn(u"cname"_s, u"거래처명"_s, 150),
                   GridColumn(u"ccode"_s, u"코드"_s, 50)},
                  &cdstCustMast);
    left->addWidget(dgrdKind, 1);
    auto *navigator = makeNamed<QWidget>(page, u"DBNavigator1"_s);
    auto *nav = new QHBoxLayout(navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    // Each button calls a cursor method on the customer dataset. The resulting afterScroll signal
    // refreshes the details and the year data, so the buttons need no refresh code of their own.
    const QList<std::pair<QString, void (ClientDataSet::*)()>> moves = {
        {u"|◀"_s, &ClientDataSet::first},
        {u"◀"_s, &ClientDataSet::prior},
        {u"▶"_s, &ClientDataSet::next},
        {u"▶|"_s, &ClientDataSet::last},
    };
    // Paired with moves by index, so both lists must keep the same order and length.
    const QStringList names = {u"nbFirst"_s, u"nbPrior"_s, u"nbNext"_s, u"nbLast"_s};
    for (int i = 0; i < moves.size(); ++i) {
        auto *b = makeNamed<QPushButton>(navigator, names[i], moves[i].first);
        const auto move = moves[i].second;
        connect(b, &QPushButton::clicked, this, [this, move] { (cdstCustMast.*move)(); });
        nav->addWidget(b);
    }
    left->addWidget(navigator);
    auto *details = makeNamed<QGroupBox>(page, u"grpCust"_s, u"거래처정보"_s);
    auto *form = new QFormLayout(details);
    edtCno = readOnlyEdit(details, u"edtCno"_s);
    edtTel = readOnlyEdit(details, u"edtTel"_s);
    edtCman = readOnlyEdit(details, u"edtCman"_s);
    edtCsmshp = readOnlyEdit(details, u"edtCsmshp"_s);
    form->addRow(u"사업자번호"_s, edtCno);
    form->addRow(u"전화번호"_s, edtTel);
    form->addRow(u"담당자"_s, edtCman);
    form->addRow(u"휴대폰"_s, edtCsmshp);
    left->addWidget(details);
    auto *leftPane = new QWidget(page);
    leftPane->setLayout(left);
    leftPane->setFixedWidth(240);

    dgrdSlip1 = makeNamed<DataGrid>(page, u"dgrdSlip1"_s);
    setupListGrid(dgrdSlip1, yearColumns(), &cdstSlip1);
    dgrdSlip1->setFixedHeight(90);
    AdvOfficeCheckBox2 = makeNamed<QCheckBox>(page, u"AdvOfficeCheckBox2"_s, u"값 보기"_s);
    AdvEdit3 = readOnlyEdit(page, u"AdvEdit3"_s, 140);
    AdvEdit4 = readOnlyEdit(page, u"AdvEdit4"_s, 140);
    AdvGlowButton2 = makeNamed<QPushButton>(page, u"AdvGlowButton2"_s, u"그래프출력"_s);
    DecisionGraph2 = makeNamed<YearChart>(page, u"DecisionGraph2"_s);
    auto *bar = new QHBoxLayout;
    bar->addWidget(AdvOfficeCheckBox2);
    bar->addStretch(1);
    bar->addWidget(new QLabel(u"매출년계"_s, page));
    bar->addWidget(AdvEdit3);
    bar->addWidget(new QLabel(u"매입년계"_s, page));
    bar->addWidget(AdvEdit4);
    bar->addWidget(AdvGlowButton2);
    auto *right = new QVBoxLayout;
    right->addWidget(dgrdSlip1);
    right->addLayout(bar);
    right->addWidget(DecisionGraph2, 1);

    auto *box = new QHBoxLayout(page);
    box->addWidget(leftPane);
    box->addLayout(right, 1);
    return page;
}

// Must run only once, after the customer list is open; a second call would connect the handlers
// twice and run the year queries twice per change.
void TfrmViwYIO::connectEvents()
{
    connect(spedYY, &QSpinBox::valueChanged, this, &TfrmViwYIO::spedYYChange);
    // The address fields follow the cursor on either page, while the per-customer year query runs
    // only when the customer page is showing.
    connect(&cdstCustMast, &ClientDataSet::afterScroll, this, [this] {
        showCustomer();
        dsrcCustMastDataChange();
    });
    connect(pc1, &QTabWidget::currentChanged, this, &TfrmViwYIO::dsrcCustMastDataChange);
    // textEdited fires for typing but not for setText, so only the user's input moves the list.
    // The search relies on the cname index set in FormCreate.
    connect(edtSearch, &QLineEdit::textEdited, this,
            [this](const QString &text) { cdstCustMast.findNearest({text}); });
    connect(AdvOfficeCheckBox1, &QCheckBox::toggled, DecisionGraph1, &YearChart::setValuesVisible);
    connect(AdvOfficeCheckBox2, &QCheckBox::toggled, DecisionGraph2, &YearChart::setValuesVisible);
    connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { printChart(0); });
    connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { printChart(1); });
    connect(bbtnExit, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
}

// Fails with the error of the customer query, before any signal is connected. On success it sets
// the year from the server date, connects the events, raises m_attached and loads the first page,
// in that order; loading before m_attached is set would return without reading anything.
Result<void> TfrmViwYIO::FormCreate()
{
    const Result<void> opened =
        openDataSet(cdstCustMast, m_host.sckiTotal(), u"dstpFind4"_s,
                    u"select * from customer where member_mid = :mid order by cname"_s,
                    {{u"mid"_s, m_ctx.signIn.gsMemberId}});
    if (!opened)
        return opened.error();
    cdstCustMast.setIndexFieldNames(u"cname"_s);
    attachSearchKeys(edtSearch, cdstCustMast);
    // Blocked so that setting the start year triggers nothing; the explicit spedYYChange at the
    // end does the first load. A server date beginning 2024 gives the year 2024.
    spedYY->blockSignals(true);
    spedYY->setValue(m_ctx.signIn.gsServerDate.left(4).toInt());
    spedYY->blockSignals(false);
    connectEvents();
    m_attached = true;
    pc1->setCurrentIndex(0);
    // Called by hand because the list was opened before afterScroll was connected.
    showCustomer();
    spedYYChange();
    return {};
}

// Pivots the invoices into one row per tmkind with twelve month columns. For i = 3 the first arg
// writes '03' to match the month digits of tmdate, and the second writes the unpadded alias m3.
// With oneCustomer the text contains :ccode, which openYear must then bind.
QString TfrmViwYIO::yearSql(bool oneCustomer)
{
    QStringList months;
    for (int i = 1; i <= 12; ++i)
        months << u"sum(case when substr(tmdate, 5, 2) = '%1' then w.total else 0 "
                  "end) as m%2"_s.arg(i, 2, 10, QLatin1Char('0'))
                      .arg(i);
    return u"select tmkind, case when tmkind = '1' then '매출' else '매입' end as gubn, "_s
           + months.join(u", "_s)
           // Invoices at their whole-won totals, as printed and as the tax lists count them.
           + u", sum(w.total) as mtot from taxmast"
             " cross join lateral korvo_whole_won(tmkumk, tmvat) w where member_mid = :mid and substr(tmdate, 1, 4) = :yy"_s
           + (oneCustomer ? u" and tmccode = :ccode"_s : QString())
           + u" group by tmkind order by tmkind"_s;
}

// Both footers change at once, but only the visible page reloads; the other one catches up when
// its tab is selected.
void TfrmViwYIO::spedYYChange()
{
    const QString foot = spedYY->text() + u"년"_s;
    DecisionGraph1->setFootText(foot);
    DecisionGraph2->setFootText(foot);
    dsrcCustMastDataChange();
}

// For one customer, the list must be open on a row, since the code is read from its current
// record. On failure the dataset is closed, so that fillChart leaves the page blank instead of
// showing figures from an earlier year or customer. queriesRun counts attempts, failed ones
// included.
bool TfrmViwYIO::openYear(ClientDataSet &ds, const QString &provider, bool oneCustomer)
{
    SqlValues values = {{u"mid"_s, m_ctx.signIn.gsMemberId}, {u"yy"_s, spedYY->text()}};
    if (oneCustomer)
        values.append({u"ccode"_s, cdstCustMast.fieldByName(u"ccode"_s).asString()});
    ++queriesRun;
    const Result<void> opened =
        openDataSet(ds, m_host.sckiTotal(), provider, yearSql(oneCustomer), values);
    if (!opened) {
        ds.close();
        showError(opened.error().message);
        return false;
    }
    return true;
}

// Returns early until FormCreate has finished its setup, and also while the year text is not four
// characters long. The customer page queries again on each call; the all-customer page does so
// only when its year is out of date.
void TfrmViwYIO::dsrcCustMastDataChange()
{
    if (!m_attached || spedYY->text().size() != 4)
        return;
    if (pc1->currentIndex() == 1) {
        const bool chosen = cdstCustMast.isActive() && !cdstCustMast.isEmpty();
        DecisionGraph2->setTitleText(chosen ? cdstCustMast.fieldByName(u"cname"_s).asString()
                                            : QString());
        if (!chosen) {
            // An empty customer list has no code to query by, so the dataset is closed and
            // fillChart blanks the page.
            cdstSlip1.close();
        } else {
            openYear(cdstSlip1, u"dstpFind2"_s, true);
        }
        fillChart(cdstSlip1, DecisionGraph2, AdvEdit3, AdvEdit4);
        return;
    }
    // Moving through the customer list does not reload the all-customer table.
    if (!cdstSlip.isActive() || m_allYear != spedYY->text()) {
        // If 2024 was loaded here and the year became 2023 on the customer page, returning finds
        // "2024" in m_allYear and reloads. The value is cleared after a failed query so the next
        // call tries again.
        m_allYear = spedYY->text();
        if (!openYear(cdstSlip, u"dstpFind3"_s, false))
            m_allYear.clear();
    }
    fillChart(cdstSlip, DecisionGraph1, AdvEdit1, AdvEdit2);
}

// Clears first, because a year without purchases has no purchase row and that side must then stay
// blank. A closed dataset leaves the chart and both totals empty.
void TfrmViwYIO::fillChart(ClientDataSet &ds, YearChart *chart, QLineEdit *salesTotal,
                           QLineEdit *purchaseTotal)
{
    chart->clear();
    salesTotal->clear();
    purchaseTotal->clear();
    if (!ds.isActive())
        return;
    const int kind = ds.fieldIndex(u"tmkind"_s);
    const int total = ds.fieldIndex(u"mtot"_s);
    for (int row = 0; row < ds.recordCount(); ++row) {
        // Trimmed so that a kind padded with blanks still compares equal to "1".
        const bool sales = ds.textAt(row, kind).trimmed() == u"1"_s;
        std::array<double, 12> months{};
        for (int i = 1; i <= 12; ++i) {
            // Whole won as a double: month sums beyond 32 bits plot as they are.
            const QString text = ds.textAt(row, ds.fieldIndex(u"m%1"_s.arg(i)));
            months[size_t(i - 1)] = Decimal::fromText(text).round(0).toText().toDouble();
        }
        chart->setMonths(sales, months);
        const QString yearTotal =
            fFormatNumW(fFloatToStrDef(Decimal::fromText(ds.textAt(row, total))), 15);
        (sales ? salesTotal : purchaseTotal)->setText(yearTotal);
    }
}

// An empty or closed customer list blanks the fields, so no details of a previous customer remain.
void TfrmViwYIO::showCustomer()
{
    const bool chosen = cdstCustMast.isActive() && !cdstCustMast.isEmpty();
    auto text = [&](const QString &field) {
        return chosen ? cdstCustMast.fieldByName(field).asString() : QString();
    };
    edtCno->setText(text(u"cno"_s));
    // The trim removes the joining space when either the area code or the number is empty.
    edtTel->setText((text(u"ddd_ddno"_s) + u' ' + text(u"ctel"_s)).trimmed());
    edtCman->setText(text(u"cman"_s));
    edtCsmshp->setText(text(u"csmshp"_s));
}

// The page number follows the tab order: 0 is the all-customer chart, 1 the customer chart. It
// prints what that chart currently holds without querying again, and returns false both when the
// user declines and when printing fails, with a message only for the failure.
bool TfrmViwYIO::printChart(int page)
{
    if (fMsgBox(u"해당 그래프를 출력하시겠습니까?(가로양식)\r\r 화면 출력없이 바로 출력됩니다."_s,
                u"출력"_s, MB_YESNO)
        != IDYES)
        return false;
    YearChart *chart = page == 0 ? DecisionGraph1 : DecisionGraph2;
    // The picture is requested at a fixed 1600 by 1000, so the size asked for does not depend on
    // the window.
    const report::ReportDocument doc = chartPage(chart->picture(QSize(1600, 1000)), windowTitle());
    QString error;
    if (!report::ReportPrinter::printToDefaultPrinter(doc, {}, &error)) {
        showError(error);
        return false;
    }
    return true;
}

}   // namespace korvo
