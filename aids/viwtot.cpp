/*
 * Shows a month of sales and purchases in a calendar, either as customers per day for one side or
 * as daily amounts for both, with the documents of a chosen day at the right. The handlers form a
 * chain: spedChange() calls rbGubn1Click(), that calls sideClick(), that calls rbSort1Click(),
 * which loads the month and reopens the selected day. Each control enters the chain at its own
 * step, so everything depending on it is refreshed and the month is queried once. The selection in
 * m_selColumn and m_selRow survives a change of mode, side or basis, but not of month.
 */
#include "aids/viwtot.h"

#include "aids/monthgrid.h"
#include "aids/monthlayout.h"
#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "app/print/reportrun.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kDayAmountMask = u"###,###,###,###"_s;
const QStringList kLineNames = {u"elblB"_s, u"elblG"_s, u"elblK"_s};

// "###,###,###,###": blank for zero.
QString amountText(const Decimal &amount)
{
    return fFormatAmountW(amount, 0);
}

// Takes a variant that holds a Decimal as it is and parses anything else from its text. A null
// variant counts as zero.
Decimal decimalOf(const QVariant &value)
{
    if (value.canConvert<Decimal>() && value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>();
    return value.isNull() ? Decimal(0) : Decimal::fromText(value.toString());
}

// Labels paint with the WindowText role, line edits and item views with Text. Setting both lets
// one function serve all of them.
void setTextColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

QLineEdit *totalEdit(QWidget *parent, const QString &name)
{
    auto *edit = makeNamed<QLineEdit>(parent, name);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    // Without focus the totals are passed over when Tab or Enter moves through the window.
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setFixedWidth(130);
    return edit;
}

}   // namespace

TfrmViwTot::TfrmViwTot(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host,
                 FormSpec::mdi(u"frmViwTot"_s, u"매출/매입보기 "_s, {true, fitAndCentre}), parent)
{
    adoptDataSets(
        {{&cdsSql, u"cdsSql"_s}, {&cdstSlip, u"cdstSlip"_s}, {&cdstSlip1, u"cdstSlip1"_s}});
    // The three sets are only displayed. The sum of tkumk is declared here under the name snkumk,
    // by which fillByCustomer() and setDayTotal() ask for it.
    for (ClientDataSet *ds : {&cdsSql, &cdstSlip, &cdstSlip1}) {
        ds->setReadOnly(true);
        ds->addAggregate(u"snkumk"_s, u"sum(tkumk)"_s);
        ds->setAggregatesActive(true);
    }
    buildUi();
    connectEvents();
    installEnterAsTab(this);
}

TfrmViwTot::~TfrmViwTot()
{
    // The grids are child widgets and are deleted in the QWidget destructor, after this body has
    // run. They let go of their data sets first, so that they do not refer to closed ones.
    dgrdSlip->setDataSet(nullptr);
    dgrdSlip1->setDataSet(nullptr);
    cdsSql.close();
    cdstSlip.close();
    cdstSlip1.close();
}

void TfrmViwTot::buildUi()
{
    // Top bar: month, basis, side, mode, print and close.
    auto *top = new QHBoxLayout;
    addMonthPicker(top, this, spedYY, spedMM);

    // Radio buttons with the same parent exclude each other. Each pair has its own group box,
    // since otherwise checking a side would uncheck the basis and the mode.
    auto *grpSort = makeNamed<QGroupBox>(this, u"grpSort"_s);
    rbSort1 = makeNamed<QRadioButton>(grpSort, u"rbSort1"_s, u"거래명세서/입고 기준"_s);
    rbSort2 = makeNamed<QRadioButton>(grpSort, u"rbSort2"_s, u"세금계산서 기준"_s);
    rbSort1->setChecked(true);
    auto *sortBox = new QHBoxLayout(grpSort);
    sortBox->addWidget(rbSort1);
    sortBox->addWidget(rbSort2);
    top->addWidget(grpSort);

    grpSide = makeNamed<QGroupBox>(this, u"grpSide"_s);
    rbSide1 = makeNamed<QRadioButton>(grpSide, u"rbSide1"_s, u"매출"_s);
    rbSide2 = makeNamed<QRadioButton>(grpSide, u"rbSide2"_s, u"매입"_s);
    setTextColour(rbSide1, Qt::blue);
    setTextColour(rbSide2, Qt::red);
    rbSide1->setChecked(true);
    auto *sideBox = new QHBoxLayout(grpSide);
    sideBox->addWidget(rbSide1);
    sideBox->addWidget(rbSide2);
    top->addWidget(grpSide);

    auto *grpGubn = makeNamed<QGroupBox>(this, u"grpGubn"_s);
    rbGubn1 = makeNamed<QRadioButton>(grpGubn, u"rbGubn1"_s, u"건별"_s);
    rbGubn2 = makeNamed<QRadioButton>(grpGubn, u"rbGubn2"_s, u"금액별"_s);
    rbGubn1->setChecked(true);
    auto *gubnBox = new QHBoxLayout(grpGubn);
    gubnBox->addWidget(rbGubn1);
    gubnBox->addWidget(rbGubn2);
    top->addWidget(grpGubn);
    top->addStretch(1);
    BitBtn1 = makeNamed<QPushButton>(this, u"BitBtn1"_s, u"달력출력"_s);
    BitBtn3 = makeNamed<QPushButton>(this, u"BitBtn3"_s, u"작업종료"_s);
    top->addWidget(BitBtn1);
    top->addWidget(BitBtn3);

    // The month grid with three text lines per cell.
    calendar = makeNamed<MonthGrid>(
        this, u"MonthGrid"_s,
        [](QFrame *cell, int column, int row) {
            // This widget becomes the cell's content, and line() searches it for the labels by
            // name.
            auto *lines = new QWidget(cell);
            auto *box = new QVBoxLayout(lines);
            box->setContentsMargins(2, 0, 2, 0);
            box->setSpacing(0);
            // Column comes first, then row: the second line in column 3 of row 2 is elblG32.
            // line() builds the same name, so both must change together.
            const QString suffix = QString::number(column) + QString::number(row);
            for (const QString &name : kLineNames) {
                auto *label = makeNamed<QLabel>(lines, name + suffix);
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                box->addWidget(label);
            }
            return lines;
        },
        MonthGrid::DayHint::MonthDay, MonthGrid::ShadeTarget::Panel);

    // Bottom totals.
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    DBAdvEdit3 = totalEdit(this, u"DBAdvEdit3"_s);
    DBAdvEdit4 = totalEdit(this, u"DBAdvEdit4"_s);
    AdvEdit1 = totalEdit(this, u"AdvEdit1"_s);
    // These label names are "lbl" plus the name of the edit. rbGubn1Click() and sideClick() find
    // the labels that way to show or hide them with their edits, and do not check for null.
    auto *lbl3 = makeNamed<QLabel>(this, u"lblDBAdvEdit3"_s, u"매출월계"_s);
    auto *lbl4 = makeNamed<QLabel>(this, u"lblDBAdvEdit4"_s, u"매입월계"_s);
    auto *lbl1 = makeNamed<QLabel>(this, u"lblAdvEdit1"_s, u"차감계"_s);
    lbl3->setBuddy(DBAdvEdit3);
    lbl4->setBuddy(DBAdvEdit4);
    lbl1->setBuddy(AdvEdit1);
    for (auto [label, edit] : {std::pair<QLabel *, QLineEdit *>{lbl3, DBAdvEdit3},
                               {lbl4, DBAdvEdit4},
                               {lbl1, AdvEdit1}}) {
        bottom->addWidget(label);
        bottom->addWidget(edit);
    }

    // Right side: the day's title and its lists.
    AdvPanel9 = makeNamed<QLabel>(this, u"AdvPanel9"_s);
    AdvPanel9->setAlignment(Qt::AlignCenter);
    AdvPanel9->setFrameShape(QFrame::Panel);
    AdvPanel9->setMinimumHeight(26);
    const QList<GridColumn> columns = {
        GridColumn(u"cname"_s, u"업체명"_s, 130),
        GridColumn(u"tkumk"_s, u"금액"_s, 100, Qt::AlignRight | Qt::AlignVCenter, kDayAmountMask),
    };
    // The grid and its day total share one parent widget, so that rbGubn1Click() can resize or
    // hide them as a unit.
    m_firstList = new QWidget(this);
    dgrdSlip = makeNamed<DataGrid>(m_firstList, u"dgrdSlip"_s);
    setupListGrid(dgrdSlip, columns, &cdstSlip);
    lblDayTotal = makeNamed<QLabel>(m_firstList, u"lblDBEdit2"_s, u"매출일계"_s);
    DBEdit2 = totalEdit(m_firstList, u"DBEdit2"_s);
    auto *first = new QVBoxLayout(m_firstList);
    first->setContentsMargins(0, 0, 0, 0);
    first->addWidget(dgrdSlip, 1);
    auto *firstTotal = new QHBoxLayout;
    firstTotal->addStretch(1);
    firstTotal->addWidget(lblDayTotal);
    firstTotal->addWidget(DBEdit2);
    first->addLayout(firstTotal);

    // The second list is for purchases by amount only, hence its fixed red. The first list changes
    // its colour and caption in sideClick().
    m_secondList = new QWidget(this);
    dgrdSlip1 = makeNamed<DataGrid>(m_secondList, u"dgrdSlip1"_s);
    setupListGrid(dgrdSlip1, columns, &cdstSlip1);
    setTextColour(dgrdSlip1, Qt::red);
    lblDayTotal1 = makeNamed<QLabel>(m_secondList, u"lblDBEdit9"_s, u"매입일계"_s);
    setTextColour(lblDayTotal1, Qt::red);
    DBEdit9 = totalEdit(m_secondList, u"DBEdit9"_s);
    setTextColour(DBEdit9, Qt::red);
    auto *second = new QVBoxLayout(m_secondList);
    second->setContentsMargins(0, 0, 0, 0);
    second->addWidget(dgrdSlip1, 1);
    auto *secondTotal = new QHBoxLayout;
    secondTotal->addStretch(1);
    secondTotal->addWidget(lblDayTotal1);
    secondTotal->addWidget(DBEdit9);
    second->addLayout(secondTotal);

    auto *right = new QVBoxLayout;
    right->addWidget(AdvPanel9);
    right->addWidget(m_firstList, 1);
    right->addWidget(m_secondList, 1);
    auto *rightPane = new QWidget(this);
    rightPane->setLayout(right);
    rightPane->setFixedWidth(270);

    auto *middle = new QHBoxLayout;
    middle->addWidget(calendar, 1);
    middle->addWidget(rightPane);

    auto *status = makeNamed<QStatusBar>(this, u"StatusBar1"_s);
    status->setSizeGripEnabled(false);
    status->addWidget(
        new QLabel(u" 해당 일자를  Double Click 을 하면 우측에서 세부사항을 조회할 수 있습니다."_s,
                   status),
        1);
    status->addPermanentWidget(new QLabel(u"Vat 포함"_s, status));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    layout->addWidget(status);
    resize(1000, 640);
}

void TfrmViwTot::connectEvents()
{
    connect(spedYY, &QSpinBox::valueChanged, this, &TfrmViwTot::spedChange);
    connect(spedMM, &QSpinBox::valueChanged, this, &TfrmViwTot::spedChange);
    // clicked comes once per click, whereas toggled would come from both buttons of a pair and
    // load the month twice. It is also not emitted by setChecked(), so the defaults set in
    // buildUi() start no query.
    for (QRadioButton *rb : {rbGubn1, rbGubn2})
        connect(rb, &QRadioButton::clicked, this, &TfrmViwTot::rbGubn1Click);
    for (QRadioButton *rb : {rbSide1, rbSide2})
        connect(rb, &QRadioButton::clicked, this, &TfrmViwTot::sideClick);
    for (QRadioButton *rb : {rbSort1, rbSort2})
        connect(rb, &QRadioButton::clicked, this, &TfrmViwTot::rbSort1Click);
    connect(calendar, &MonthGrid::cellDoubleClicked, this, &TfrmViwTot::pShowDayDetail);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmViwTot::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
}

Result<void> TfrmViwTot::FormCreate()
{
    const QString today = m_ctx.signIn.gsServerDate;
    {
        // Both boxes are set with their signals blocked, so the month is loaded once, by the call
        // below, and not for a half-set date.
        const QSignalBlocker year(spedYY), month(spedMM);
        spedYY->setValue(today.left(4).toInt());
        spedMM->setValue(today.mid(4, 2).toInt());
    }
    spedChange();
    return {};
}

bool TfrmViwTot::byAmount() const
{
    return rbGubn2->isChecked();
}

TotBasis TfrmViwTot::basis() const
{
    return rbSort1->isChecked() ? TotBasis::Statements : TotBasis::TaxInvoices;
}

// Matters only by customer. By amount both sides are loaded, whatever button is checked in the
// hidden group.
TotSide TfrmViwTot::side() const
{
    return rbSide1->isChecked() ? TotSide::Sales : TotSide::Purchases;
}

// Column and row count from 1, which from 0 to 2. Callers use the result without a null check, so
// the name must be one given by the cell factory in buildUi().
QLabel *TfrmViwTot::line(int column, int row, int which) const
{
    return calendar->cell(column, row)
        .content->findChild<QLabel *>(kLineNames[which] + QString::number(column)
                                      + QString::number(row));
}

void TfrmViwTot::spedChange()
{
    // A year with fewer than four digits is still being typed; the month shown stays until it is
    // complete.
    if (spedYY->text().size() != 4 || spedMM->text().isEmpty())
        return;
    // The layout comes first because the load below places its rows by the grid's first weekday,
    // length and day numbers.
    calendar->layoutMonth(spedYY->value(), spedMM->value(), m_ctx.signIn.gsServerDate);
    // A new month starts without a selected day: the old cell's day may not exist any more.
    clearDetail();
    // Enters the chain at its first step. As the selection was just cleared, the month is loaded
    // without a day's detail.
    rbGubn1Click();
}

void TfrmViwTot::clearDetail()
{
    m_selDate.clear();
    // Columns and rows start at 1, so 0 stands for no selected day; rbSort1Click() tests the
    // column for it.
    m_selColumn = m_selRow = 0;
    AdvPanel9->clear();
    cdstSlip.close();
    cdstSlip1.close();
    DBEdit2->clear();
    DBEdit9->clear();
}

void TfrmViwTot::rbGubn1Click()
{
    const bool amounts = byAmount();
    grpSide->setVisible(!amounts);
    BitBtn1->setVisible(amounts);
    // By amount all three totals show. By customer all are hidden here, and sideClick() then shows
    // the one for the chosen side.
    for (const QString &name : {u"DBAdvEdit3"_s, u"DBAdvEdit4"_s, u"AdvEdit1"_s}) {
        findChild<QWidget *>(name)->setVisible(amounts);
        findChild<QWidget *>(u"lbl"_s + name)->setVisible(amounts);
    }
    m_secondList->setVisible(amounts);
    if (amounts) {
        // setFixedHeight() sets both the minimum and the maximum height. Going back to one list
        // therefore has to release both, or the list would stay 240 high.
        m_firstList->setFixedHeight(240);
    } else {
        m_firstList->setMinimumHeight(0);
        m_firstList->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    sideClick();
}

void TfrmViwTot::sideClick()
{
    // By amount the first list always holds sales, so it stays blue with the sales caption even if
    // the purchases button is still checked from before.
    const bool purchases = !byAmount() && side() == TotSide::Purchases;
    const QColor colour = purchases ? QColor(Qt::red) : QColor(Qt::blue);
    lblDayTotal->setText(purchases ? u"매입일계"_s : u"매출일계"_s);
    for (QWidget *w : {static_cast<QWidget *>(lblDayTotal), static_cast<QWidget *>(dgrdSlip),
                       static_cast<QWidget *>(DBEdit2)})
        setTextColour(w, colour);
    // By customer only one side is loaded, so only its month total is shown. By amount the
    // visibility set in rbGubn1Click() stands.
    if (!byAmount()) {
        DBAdvEdit3->setVisible(!purchases);
        findChild<QWidget *>(u"lblDBAdvEdit3"_s)->setVisible(!purchases);
        DBAdvEdit4->setVisible(purchases);
        findChild<QWidget *>(u"lblDBAdvEdit4"_s)->setVisible(purchases);
    }
    rbSort1Click();
}

void TfrmViwTot::rbSort1Click()
{
    pLoadMonth();
    // The selected day is read again so that its list follows the new basis, side or mode.
    // pShowDayDetail() takes these from the buttons at the time of the call.
    if (m_selColumn > 0)
        pShowDayDetail(m_selColumn, m_selRow);
}

bool TfrmViwTot::openQuery(ClientDataSet &ds, const QString &provider, const TotQuery &q)
{
    const Result<void> opened = openDataSet(ds, m_host.sckiTotal(), provider, q.sql, q.values);
    if (!opened) {
        // Closing the set keeps rows of an earlier query from standing under the new heading. The
        // false result tells callers not to take totals or fill cells from it.
        ds.close();
        showError(opened.error().message);
        return false;
    }
    return true;
}

void TfrmViwTot::pLoadMonth()
{
    // The year is padded to four digits to give "yyyymm", the form in which the queries receive
    // the month.
    const QString ym =
        u"%1"_s.arg(spedYY->value(), 4, 10, QLatin1Char('0')) + twoDigits(spedMM->value());
    const QString mid = m_ctx.signIn.gsMemberId;
    const bool amounts = byAmount();
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column) {
            for (int which = 0; which < 3; ++which) {
                QLabel *l = line(column, row, which);
                // All 126 labels are cleared before the query, so a failed read leaves an empty
                // calendar rather than the previous month's figures.
                l->clear();
                // Customers read from the left, amounts line up at the right.
                l->setAlignment((amounts ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
                // By customer all lines are black. By amount the first line is blue for sales and
                // the others are red, matching the side buttons.
                setTextColour(l, !amounts     ? QColor(Qt::black)
                                 : which == 0 ? QColor(Qt::blue)
                                              : QColor(Qt::red));
            }
        }
    }
    DBAdvEdit3->clear();
    DBAdvEdit4->clear();
    AdvEdit1->clear();
    // Reset with the screen, because totCalendarSnapshot() takes these members. Only
    // fillByAmount() sets them again, so by customer they stay zero.
    m_btot = m_gtot = Decimal(0);
    const TotQuery q = amounts ? totMonthByAmount(basis(), mid, ym, calendar->layout().length)
                               : totMonthByCustomer(basis(), side(), mid, ym);
    if (!openQuery(cdsSql, u"dstpFind1"_s, q))
        return;
    if (amounts)
        fillByAmount();
    else
        fillByCustomer();
}

void TfrmViwTot::fillByCustomer()
{
    // The sum runs over all rows of the query, so it includes customers that find no free line in
    // their day's cell.
    const QString total = amountText(decimalOf(cdsSql.aggregateValue(u"snkumk"_s)));
    (side() == TotSide::Sales ? DBAdvEdit3 : DBAdvEdit4)->setText(total);
    // The rows come by date; the first three customers of a day go to its lines.
    const int dateField = cdsSql.fieldIndex(u"sdate"_s);
    const int countField = cdsSql.fieldIndex(u"ccno"_s);
    const int nameField = cdsSql.fieldIndex(u"cname"_s);
    QHash<int, int> used;   // day -> lines filled
    for (int i = 0; i < cdsSql.recordCount(); ++i) {
        const QString date = cdsSql.textAt(i, dateField);
        const int day = date.mid(6, 2).toInt();
        // A day not seen yet gives 0, the first line. The fourth and later customers of a day are
        // skipped.
        const int slot = used.value(day);
        if (slot >= 3)
            continue;
        const MonthLayout &layout = calendar->layout();
        // Gives the 0-based cell, with firstWeekday counting from 1. For day 15 and firstWeekday 4
        // it is 15 + 4 - 2 = 17, so column 17 % 7 + 1 = 4 and row 17 / 7 + 1 = 3.
        const int index = day + layout.firstWeekday - 2;
        // Text that is no number gives day 0. Such rows are dropped before line() is called, which
        // would otherwise be asked for a cell outside the grid.
        if (day < 1 || day > layout.length)
            continue;
        used[day] = slot + 1;
        line(index % 7 + 1, index / 7 + 1, slot)
            ->setText(cdsSql.textAt(i, countField).trimmed() + u'-' + cdsSql.textAt(i, nameField));
    }
}

void TfrmViwTot::fillByAmount()
{
    // The whole month comes in one row: the totals btot and gtot, and a b and a g field per day.
    cdsSql.first();
    m_btot = cdsSql.fieldByName(u"btot"_s).asDecimal();
    m_gtot = cdsSql.fieldByName(u"gtot"_s).asDecimal();
    DBAdvEdit3->setText(amountText(m_btot));
    DBAdvEdit4->setText(amountText(m_gtot));
    // Sales less purchases, so it is negative when more was bought than sold: 500 against 700
    // gives -200.
    AdvEdit1->setText(amountText(m_btot - m_gtot));
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column) {
            const int day = calendar->cell(column, row).day;
            // Cells outside the month have no field in the row; day 0 would ask for "b00".
            if (day == 0)
                continue;
            // The field names carry a two-digit day, so day 5 is read from b05 and g05.
            const QString dd = twoDigits(day);
            line(column, row, 0)
                ->setText(fFormatAmountW(cdsSql.fieldByName(u"b"_s + dd).asDecimal(), 13));
            line(column, row, 1)
                ->setText(fFormatAmountW(cdsSql.fieldByName(u"g"_s + dd).asDecimal(), 13));
        }
    }
}

// Runs on a double click and again from rbSort1Click() for the selected cell. A double click on a
// cell outside the month changes nothing, so the day shown before stays.
void TfrmViwTot::pShowDayDetail(int column, int row)
{
    const int day = calendar->cell(column, row).day;
    if (day == 0)
        return;
    // The selection is stored before the queries, so a later change of basis or mode asks for this
    // day again even if a query fails now.
    m_selColumn = column;
    m_selRow = row;
    m_selDate = u"%1"_s.arg(spedYY->value(), 4, 10, QLatin1Char('0')) + twoDigits(spedMM->value())
                + twoDigits(day);
    AdvPanel9->setText(QString::number(spedYY->value()) + u"년 "_s + twoDigits(spedMM->value())
                       + u"월 "_s + twoDigits(day) + u"일 세부사항"_s);
    const QString mid = m_ctx.signIn.gsMemberId;
    if (!byAmount()) {
        // By customer the second list is hidden; what it held from the amount mode is dropped, so
        // it does not reappear for another day.
        cdstSlip1.close();
        DBEdit9->clear();
        if (openQuery(cdstSlip, u"dstpFind7"_s,
                      totDayDocuments(basis(), side(), mid, m_selDate, false)))
            setDayTotal(DBEdit2, cdstSlip);
        return;
    }
    // By amount both sides are read, each into its own list. The second query runs even when the
    // first one failed.
    if (openQuery(cdstSlip, u"dstpFind7"_s,
                  totDayDocuments(basis(), TotSide::Sales, mid, m_selDate, true)))
        setDayTotal(DBEdit2, cdstSlip);
    if (openQuery(cdstSlip1, u"dstpFind8"_s,
                  totDayDocuments(basis(), TotSide::Purchases, mid, m_selDate, true)))
        setDayTotal(DBEdit9, cdstSlip1);
}

// Call this only after the set was opened, since it takes the sum over the rows the set holds. A
// null sum becomes zero in decimalOf().
void TfrmViwTot::setDayTotal(QLineEdit *edit, ClientDataSet &ds)
{
    edit->setText(amountText(decimalOf(ds.aggregateValue(u"snkumk"_s))));
}

TotCalendarSnapshot TfrmViwTot::totCalendarSnapshot() const
{
    TotCalendarSnapshot month;
    month.yearText = spedYY->text();
    month.monthText = spedMM->text();
    month.statementsBasis = rbSort1->isChecked();
    month.btot = m_btot;
    month.gtot = m_gtot;
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column) {
            const MonthGrid::Cell &c = calendar->cell(column, row);
            // Cells are stored row by row: column 3 of row 2 goes to 7 + 3 - 1 = 9. Those outside
            // the month only get shown set to false.
            TotCalendarSnapshot::Cell &to = month.cells[(row - 1) * 7 + column - 1];
            to.shown = c.day != 0;
            if (!to.shown)
                continue;
            to.day = c.pnlNal->text();
            to.lineB = line(column, row, 0)->text();
            to.lineG = line(column, row, 1)->text();
        }
    }
    return month;
}

// Reached only by amount, since rbGubn1Click() hides the button by customer. The month is not
// among the arguments; totCalendarSnapshot() is what provides it.
void TfrmViwTot::BitBtn1Click()
{
    PrintRequest request;
    request.gsPrtCaller = u"1"_s;
    pReportRun(m_ctx, request, u"매출/매입 달력 "_s, u"QTotIO"_s, u"qrptQnote"_s, QString(),
               QString(), this, 0);
}

}   // namespace korvo
