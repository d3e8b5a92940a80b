// The promissory-note calendar: a month of due notes by day, the day lists and the print.
#include "tax/viwnote.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/formopen.h"
#include "app/kit/listframe.h"
#include "platform/data/providerconnection.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "tax/qnote.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <tuple>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The zero-based indexes become one-based digits, column first: column 0, row 0 gives "pnlCal11"
// and column 6, row 5 gives "pnlCal76". Both stay single digits, so no two cells share a name.
QString viwNoteCellName(const char16_t *prefix, int column, int row)
{
    return QString::fromUtf16(prefix) + QString::number(column + 1) + QString::number(row + 1);
}

QLineEdit *viwNoteTotalBox(QWidget *parent, const QString &name)
{
    auto *box = makeNamed<QLineEdit>(parent, name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

}   // namespace

// The whole window is built here, but it stays without a month until FormCreate sets the date
// boxes.
TfrmViwNote::TfrmViwNote(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmViwNote"_s, u"어음달력보기"_s), parent)
{
    adoptDataSets({{&cdsB, u"cdsB"_s}, {&cdsG, u"cdsG"_s}});
    buildUi();
}

// The grids are child widgets and outlive the member datasets, so they let go of them here, before
// the members are destroyed.
TfrmViwNote::~TfrmViwNote()
{
    dgrdB->setDataSet(nullptr);
    dgrdG->setDataSet(nullptr);
}

void TfrmViwNote::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"조회연월"_s, this));
    // The month box stops at 1 and 12 and does not carry over into the year. Neither box is
    // connected yet; FormCreate does that once both hold their starting values.
    speYear = makeNamed<SpinEdit>(this, u"speYear"_s, 1900, 3000);
    speMonth = makeNamed<SpinEdit>(this, u"speMonth"_s, 1, 12);
    top->addWidget(speYear);
    top->addWidget(speMonth);
    top->addStretch(1);
    btnPrint = makeNamed<QPushButton>(this, u"btnPrint"_s, u"달력출력"_s);
    bbtnExit = makeNamed<QPushButton>(this, u"bbtnExit"_s, u"작업종료"_s);
    top->addWidget(btnPrint);
    top->addWidget(bbtnExit);
    layout->addLayout(top);
    auto *row = new QHBoxLayout;
    row->addWidget(buildCalendar(), 3);
    row->addWidget(buildDayLists(), 2);
    layout->addLayout(row, 1);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmViwNote::printCalendar);
    connect(bbtnExit, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    resize(1000, 620);
}

// All 42 cells are created once and reused for every month; buildMonth only hides, shows and
// refills them. Six week rows are needed because a 31-day month starting on a Saturday reaches a
// sixth week with the 30th and 31st.
QWidget *TfrmViwNote::buildCalendar()
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->setSpacing(1);
    const QStringList heads = {u"日"_s, u"月"_s, u"火"_s, u"水"_s, u"木"_s, u"金"_s, u"土"_s};
    for (int c = 0; c < 7; ++c) {
        auto *head = new QLabel(heads.at(c), box);
        head->setAlignment(Qt::AlignCenter);
        if (c == 0)
            head->setStyleSheet(u"color: red;"_s);
        else if (c == 6)
            head->setStyleSheet(u"color: blue;"_s);
        grid->addWidget(head, 0, c);
        grid->setColumnStretch(c, 1);
    }
    // Row 0 of the grid holds the weekday heads, so week r sits in grid row r + 1.
    for (int r = 0; r < 6; ++r) {
        grid->setRowStretch(r + 1, 1);
        for (int c = 0; c < 7; ++c) {
            auto *cell = makeNamed<QFrame>(box, viwNoteCellName(u"pnlCal", c, r));
            cell->setFrameShape(QFrame::Box);
            auto *v = new QVBoxLayout(cell);
            v->setContentsMargins(3, 1, 3, 1);
            v->setSpacing(0);
            m_days[c][r] = makeNamed<QLabel>(cell, viwNoteCellName(u"pnlNal", c, r));
            m_b[c][r] = makeNamed<QLabel>(cell, viwNoteCellName(u"elblB", c, r));
            m_g[c][r] = makeNamed<QLabel>(cell, viwNoteCellName(u"elblG", c, r));
            m_b[c][r]->setStyleSheet(u"color: blue;"_s);
            m_g[c][r]->setStyleSheet(u"color: red;"_s);
            // The labels cover much of the frame and receive the mouse events there, so the filter
            // is installed on each of them as well as on the cell.
            for (QLabel *label : {m_days[c][r], m_b[c][r], m_g[c][r]}) {
                v->addWidget(label);
                label->installEventFilter(this);
            }
            m_b[c][r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_g[c][r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cell->installEventFilter(this);
            m_cells[c][r] = cell;
            grid->addWidget(cell, r + 1, c);
        }
    }
    layout->addLayout(grid, 1);
    auto *totals = new QHBoxLayout;
    edtBtot = viwNoteTotalBox(box, u"edtBtot"_s);
    edtGtot = viwNoteTotalBox(box, u"edtGtot"_s);
    edtTot = viwNoteTotalBox(box, u"edtTot"_s);
    for (const auto &[caption, edit] :
         {std::pair{u"받을어음계"_s, edtBtot}, std::pair{u"지급어음계"_s, edtGtot},
          std::pair{u"차감계"_s, edtTot}}) {
        totals->addWidget(new QLabel(caption, box));
        totals->addWidget(edit);
    }
    layout->addLayout(totals);
    return box;
}

QWidget *TfrmViwNote::buildDayLists()
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    lblDay = makeNamed<QLabel>(box, u"lblDay"_s);
    layout->addWidget(lblDay);
    GridColumn issued(u"adday"_s, u"발행일"_s, 80);
    issued.dateMask = true;
    const QList<GridColumn> columns = {GridColumn(u"cname"_s, u"업체명"_s, 120),
                                       GridColumn(u"addnkumk"_s, u"금액"_s, 95,
                                                  Qt::AlignRight | Qt::AlignVCenter,
                                                  QString::fromUtf16(kListAmountFormat)),
                                       GridColumn(u"addno"_s, u"어음번호"_s, 90), issued};
    // The tuples carry the address of each grid pointer, because the grids do not exist yet: the
    // loop creates them and stores them in dgrdB and dgrdG. Receivable and payable lists thus
    // share the same columns and differ only in names and captions.
    for (const auto &[grid, list, name, box2, aggregate, caption] :
         {std::tuple{&dgrdB, &cdsB, u"dgrdB"_s, u"edtBday"_s, u"sbday"_s, u"받을어음일계"_s},
          std::tuple{&dgrdG, &cdsG, u"dgrdG"_s, u"edtGday"_s, u"sgday"_s, u"지급어음일계"_s}}) {
        *grid = makeNamed<DataGrid>(box, name);
        setupListGrid(*grid, columns, list);
        layout->addWidget(*grid, 1);
        auto *sums = new SumFooter(*grid, *list, {{box2, aggregate, u"addnkumk"_s}}, box, caption);
        sums->setFormat(u"###,###,###,###"_s);
        layout->addWidget(sums);
    }
    return box;
}

// Takes year and month from the server date: "20240315" gives 2024 and 3. The boxes are connected
// only after both are set, so opening the window builds the month once, through the direct call
// below.
Result<void> TfrmViwNote::FormCreate()
{
    const QString date = m_ctx.signIn.gsServerDate;
    speYear->setValue(date.left(4).toInt());
    speMonth->setValue(date.mid(4, 2).toInt());
    for (SpinEdit *spin : {speYear, speMonth})
        connect(spin, &QSpinBox::valueChanged, this, &TfrmViwNote::buildMonth);
    buildMonth();
    return {};
}

// Emptying the tooltip matters as much as the labels, since eventFilter takes the clicked day from
// it. A cell outside the month must not keep the day of an earlier one.
void TfrmViwNote::clearCells()
{
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 6; ++r) {
            m_cells[c][r]->setVisible(false);
            m_cells[c][r]->setToolTip({});
            m_days[c][r]->clear();
            m_b[c][r]->clear();
            m_g[c][r]->clear();
        }
}

void TfrmViwNote::buildMonth()
{
    const int year = speYear->value(), month = speMonth->value();
    m_layout = calendarLayout(year, month);
    // The sums are reset before anything can fail, so that neither the screen nor the print shows
    // amounts of the previous month under the new one.
    m_sums = {};
    clearCells();
    for (QLineEdit *box : {edtBtot, edtGtot, edtTot})
        box->clear();
    // A layout without days leaves the calendar blank and skips the query.
    if (m_layout.days == 0)
        return;
    auto sums = readNoteSums(m_host.sckiTotal().connection(), m_ctx.signIn.gsMemberId,
                             yearMonth(year, month));
    // A failed read is reported, but the month is still drawn with its days, using the reset sums.
    if (!sums)
        showError(sums.error().message);
    else
        m_sums = sums.value();
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 6; ++r) {
            // Day 0 marks a cell before the first or after the last day of the month; it stays
            // hidden as clearCells left it.
            const int day = m_layout.dayAt(c, r);
            if (day == 0)
                continue;
            m_cells[c][r]->setVisible(true);
            // The tooltip doubles as the cell's record of its day: eventFilter expects five
            // characters with the day in the last two. A change to the hint's format has to be
            // matched there.
            m_cells[c][r]->setToolTip(calendarHint(month, day));
            m_days[c][r]->setText(QString::number(day).rightJustified(2, u'0'));
            m_b[c][r]->setText(noteAmountText(m_sums.receivable.value(day)));
            m_g[c][r]->setText(noteAmountText(m_sums.payable.value(day)));
        }
    edtBtot->setText(noteAmountText(m_sums.btot));
    edtGtot->setText(noteAmountText(m_sums.gtot));
    // Receivable less payable, so it goes below zero when more is due out than in: 1,000,000
    // against 1,500,000 gives -500,000.
    edtTot->setText(noteAmountText(m_sums.btot - m_sums.gtot));
}

void TfrmViwNote::pShowDay(const QString &dd)
{
    // The boxes still name the month on screen, because buildMonth runs at each change of either.
    // With 2024, 7 and dd "15" the query date becomes "20240715", so dd must have two digits.
    const QString ym = yearMonth(speYear->value(), speMonth->value());
    lblDay->setText(ym.left(4) + u"년 "_s + ym.mid(4, 2) + u"월 "_s + dd + u"일 세부사항"_s);
    const SqlValues values = {{u"p_mid"_s, m_ctx.signIn.gsMemberId}, {u"p_date"_s, ym + dd}};
    // Each list is opened on its own, so an error in one is shown and the other is still loaded.
    for (const auto &[list, provider, receivable] :
         {std::tuple{&cdsB, u"dstpFind2"_s, true}, std::tuple{&cdsG, u"dstpFind3"_s, false}}) {
        const Result<bool> opened =
            openList(*list, m_host.sckiTotal(), provider, noteDaySql(receivable), values);
        if (!opened)
            showError(opened.error().message);
    }
}

// Only double clicks are examined; other events, and double clicks on widgets that are no part of
// a cell, go on to the base class.
bool TfrmViwNote::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int c = 0; c < 7; ++c)
            for (int r = 0; r < 6; ++r) {
                // A click on any of the three labels counts as a click on their cell, so the
                // cell's tooltip is read whichever part was hit.
                QObject *parts[] = {m_cells[c][r], m_days[c][r], m_b[c][r], m_g[c][r]};
                if (std::find(std::begin(parts), std::end(parts), watched) == std::end(parts))
                    continue;
                const QString hint = m_cells[c][r]->toolTip();
                // The day is at positions 3 and 4: "07/15" gives "15". A hint of another length
                // opens nothing.
                if (hint.size() == 5)
                    pShowDay(hint.mid(3, 2));
                // Consuming the event keeps it from passing from a label to its parent frame,
                // which has the same filter and would load the lists a second time.
                return true;
            }
    }
    return WindowForm::eventFilter(watched, event);
}

// Year and month go as the text of the boxes, layout and sums as buildMonth last stored them, so
// the print needs no query from here.
NoteCalendarMonth TfrmViwNote::calendarMonth() const
{
    return {speYear->text(), speMonth->text(), layout(), sums()};
}

void TfrmViwNote::printCalendar()
{
    openByName(m_host, this, u"frmQnote"_s, u"어음달력"_s, handing(calendarMonth()));
}

}   // namespace korvo
