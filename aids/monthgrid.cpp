/*
 * Builds a fixed set of day cells once and repaints them for whichever month is asked for. The
 * constructor creates the panels hidden, lets the content factory fill them and tags every widget
 * with its column and row. layoutMonth() stores the year, month and layout, and then paintCell()
 * takes each cell's day from that layout and shows, labels and colours it, or hides it. The event
 * filter reads the tags back to report which cell was double-clicked, and cellDate() turns a cell
 * into its date from the stored month.
 */
#include "aids/monthgrid.h"

#include "aids/monthlayout.h"
#include "platform/ui/edits.h"
#include "platform/ui/named.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const char kColumnProperty[] = "korvoMonthColumn";
const char kRowProperty[] = "korvoMonthRow";

// Black leaves the switch and shares the final return, which also covers a value outside the
// enumeration.
QColor colourOf(DayColour colour)
{
    switch (colour) {
    case DayColour::Red:
        return Qt::red;
    case DayColour::Blue:
        return Qt::blue;
    case DayColour::Black:
        break;
    }
    return Qt::black;
}

// Stops when the colour is already set, so repainting a month does not send palette changes to
// widgets that look the same as before.
void setGround(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    QPalette p = w->palette();
    if (p.color(role) == colour)
        return;
    p.setColor(role, colour);
    w->setPalette(p);
}

}   // namespace

const QColor &MonthGrid::serverDateShade()
{
    static const QColor shade(192, 211, 235);
    return shade;
}

MonthGrid::MonthGrid(const ContentFactory &content, DayHint dayHint, ShadeTarget shade,
                     QWidget *parent)
    : QWidget(parent)
    , m_dayHint(dayHint)
    , m_shade(shade)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    const QStringList heads = {u"日"_s, u"月"_s, u"火"_s, u"水"_s, u"木"_s, u"金"_s, u"土"_s};
    for (int column = 1; column <= 7; ++column) {
        auto *head =
            makeNamed<QLabel>(this, u"lblHead"_s + QString::number(column), heads[column - 1]);
        head->setAlignment(Qt::AlignCenter);
        head->setAutoFillBackground(true);
        setGround(head, QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
        if (column == 1)
            setGround(head, QPalette::WindowText, Qt::red);
        else if (column == 7)
            setGround(head, QPalette::WindowText, Qt::blue);
        grid->addWidget(head, 0, column - 1);
    }
    for (int row = 1; row <= 6; ++row) {
        // The six week rows share the height equally, while the head row has no stretch and stays
        // low.
        grid->setRowStretch(row, 1);
        for (int column = 1; column <= 7; ++column) {
            // Column comes first, then row: column 3 in row 2 gives "pnlCal32". Both are single
            // digits, so the names stay unique.
            const QString suffix = QString::number(column) + QString::number(row);
            // Columns and rows count from 1; column 3 in row 2 is array element (2 - 1) * 7 + 2 =
            // 9.
            Cell &c = cell(column, row);
            c.pnlCal = makeNamed<QFrame>(this, u"pnlCal"_s + suffix);
            c.pnlCal->setFrameShape(QFrame::Box);
            c.pnlCal->setAutoFillBackground(true);
            setGround(c.pnlCal, QPalette::Window, Qt::white);
            // A hidden cell keeps its place, so the grid does not close up.
            QSizePolicy policy = c.pnlCal->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            c.pnlCal->setSizePolicy(policy);

            c.pnlNal = makeNamed<QLabel>(c.pnlCal, u"pnlNal"_s + suffix);
            c.pnlNal->setAutoFillBackground(true);
            c.pnlNal->setAlignment(Qt::AlignCenter);
            c.pnlNal->setMinimumWidth(22);
            QFont bold = c.pnlNal->font();
            bold.setBold(true);
            c.pnlNal->setFont(bold);
            // The number is white because paintCell() puts the day's colour on the ground behind
            // it, not on the text.
            setGround(c.pnlNal, QPalette::WindowText, Qt::white);

            auto *box = new QVBoxLayout(c.pnlCal);
            box->setContentsMargins(1, 1, 1, 1);
            box->setSpacing(0);
            auto *top = new QHBoxLayout;
            top->addWidget(c.pnlNal);
            top->addStretch(1);
            box->addLayout(top);
            // The factory may be empty or return null for a cell. A stretch then takes the free
            // space and keeps the day number at the top.
            c.content = content ? content(c.pnlCal, column, row) : nullptr;
            if (c.content)
                box->addWidget(c.content, 1);
            else
                box->addStretch(1);

            c.pnlCal->setProperty(kColumnProperty, column);
            c.pnlCal->setProperty(kRowProperty, row);
            c.pnlCal->installEventFilter(this);
            // Runs after the content is made, because mouse events go to the innermost widget and
            // the search covers only descendants that exist now. Widgets added to a cell later
            // would carry no tags and report no double click.
            for (QWidget *w : c.pnlCal->findChildren<QWidget *>()) {
                w->setProperty(kColumnProperty, column);
                w->setProperty(kRowProperty, row);
                w->installEventFilter(this);
            }
            grid->addWidget(c.pnlCal, row, column - 1);
            // Cells stay hidden until layoutMonth() gives them a day.
            c.pnlCal->hide();
        }
    }
}

void MonthGrid::layoutMonth(int year, int month, const QString &serverDate)
{
    m_year = year;
    m_month = month;
    // Year, month and layout must all be in place before the loop, as paintCell() and cellDate()
    // read them from the members.
    m_layout = monthLayout(year, month);
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column)
            paintCell(cell(column, row), column, row, serverDate);
    }
}

void MonthGrid::paintCell(Cell &c, int column, int row, const QString &serverDate)
{
    // Stored before anything else: cellDate() below depends on it, and a 0 makes it return an
    // empty date for the hidden cell.
    c.day = m_layout.dayAt(column, row);
    if (c.day == 0) {
        c.pnlCal->hide();
        return;
    }
    const QString monthDay = twoDigits(m_month) + u'/' + twoDigits(c.day);
    c.pnlCal->setToolTip(monthDay);
    c.pnlNal->setToolTip(
        m_dayHint == DayHint::MonthDay ? monthDay : QString::number(m_year) + u'/' + monthDay);
    c.pnlNal->setText(twoDigits(c.day));
    setGround(c.pnlNal, QPalette::Window, colourOf(dayColour(m_year, m_month, c.day)));

    // Both sides are "yyyymmdd" texts, so 5 March 2024 matches only "20240305". An empty server
    // date shades nothing, since a cell with a day never has an empty date.
    const bool today = cellDate(column, row) == serverDate;
    // White is set explicitly on the other days, because the same cell may have been shaded for
    // the month shown before.
    const QColor ground = today ? serverDateShade() : QColor(Qt::white);
    // A cell without content falls back to its panel. Content is coloured through Base, the role
    // text-entry widgets use for their background, whereas the panel fills itself from Window.
    if (m_shade == ShadeTarget::Panel || !c.content)
        setGround(c.pnlCal, QPalette::Window, ground);
    else
        setGround(c.content, QPalette::Base, ground);
    c.pnlCal->show();
}

QString MonthGrid::cellDate(int column, int row) const
{
    const Cell &c = cell(column, row);
    if (c.day == 0)
        return {};
    // The year is padded to four digits to keep the text at a fixed width for comparison.
    return u"%1"_s.arg(m_year, 4, 10, QLatin1Char('0')) + twoDigits(m_month) + twoDigits(c.day);
}

// Only reports the double click and passes the event on, so a memo box inside the cell still
// handles it. Widgets without both tags are ignored.
bool MonthGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QVariant column = watched->property(kColumnProperty);
        const QVariant row = watched->property(kRowProperty);
        if (column.isValid() && row.isValid())
            Q_EMIT cellDoubleClicked(column.toInt(), row.toInt());
    }
    return QWidget::eventFilter(watched, event);
}

// The two boxes are handed back through the reference parameters, replacing whatever the caller's
// pointers held. They are children of `owner`, which deletes them.
void addMonthPicker(QHBoxLayout *bar, QWidget *owner, SpinEdit *&year, SpinEdit *&month)
{
    bar->addWidget(new QLabel(u"조회연월"_s, owner));
    year = makeNamed<SpinEdit>(owner, u"spedYY"_s, 1900, 3000);
    bar->addWidget(year);
    bar->addWidget(new QLabel(u" 년"_s, owner));
    month = makeNamed<SpinEdit>(owner, u"spedMM"_s, 1, 12);
    bar->addWidget(month);
    bar->addWidget(new QLabel(u" 월"_s, owner));
}

}   // namespace korvo
