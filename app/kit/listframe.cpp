// The list frame's loading rule, sums, master-list search, navigator and sort buttons.
#include "app/kit/listframe.h"

#include "platform/data/clientdataset.h"
#include "platform/data/values.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/edits.h"
#include "platform/ui/searchbox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A sum box's usual width and the gap between the caption and the first box.
constexpr int kFooterBox = 108;
constexpr int kFooterGap = 4;

// The dynamic property that keeps what a list was last opened on.
constexpr char kListLoadKey[] = "korvoListLoad";

// The key joins the provider, the SQL text and each name and value with the control character
// 0x1e, so neighbouring parts cannot run together: the values "ab", "c" and "a", "bc" give
// different keys. A null is written as 0x1f plus "null", which keeps it apart from an empty text
// and from the plain word "null".
QString listLoadKey(const QString &provider, const QString &sql, const SqlValues &values)
{
    QStringList parts{provider, sql};
    for (const SqlValue &v : values)
        parts << v.name << (isNullValue(v.value) ? u"\x1fnull"_s : valueText(v.value));
    return parts.join(QChar(0x1e));
}

// The decimal places a number mask shows at most ("#,##0.##" 2, "###,###,###,##0" 0).
int maskPlaces(const QString &mask)
{
    // Only the section before the first ';' is counted, so the places of later sections have no
    // effect.
    const QString positive = mask.section(u';', 0, 0);
    const qsizetype point = positive.indexOf(u'.');
    if (point < 0)
        return 0;
    // Only '0' and '#' count as places; other characters after the point are passed over, so "0.0#
    // kg" gives 2.
    int places = 0;
    for (qsizetype i = point + 1; i < positive.size(); ++i)
        if (positive[i] == u'0' || positive[i] == u'#')
            ++places;
    return places;
}

}   // namespace

Result<bool> openList(ClientDataSet &list, ProviderConnection &server, const QString &provider,
                      const QString &sql, const SqlValues &values, Reload reload)
{
    const QString key = listLoadKey(provider, sql, values);
    // A matching key is not enough: a list closed since its last open still carries its key and
    // has to be read again.
    if (reload == Reload::WhenChanged && list.isActive()
        && list.property(kListLoadKey).toString() == key)
        return false;
    // A failed open must leave no key behind, so the old one goes first and the new one is stored
    // only after success.
    forgetListLoad(list);
    if (auto opened = openDataSet(list, server, provider, sql, values); !opened) {
        list.close();
        return opened.error();
    }
    list.setProperty(kListLoadKey, key);
    return true;
}

void forgetListLoad(ClientDataSet &list)
{
    list.setProperty(kListLoadKey, QVariant());
}

// --- sums

SumFooter::SumFooter(DataGrid *grid, ClientDataSet &list, const QList<SumColumn> &columns,
                     QWidget *parent, const QString &caption)
    : QWidget(parent)
    , m_grid(grid)
    , m_list(list)
    , m_columns(columns)
{
    setFixedHeight(24);
    if (!caption.isEmpty()) {
        auto *label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_caption = label;
    }
    defineSums();
    // m_boxes gets one box per column in the same order; box(), refresh() and place() pair the two
    // lists by index.
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        // A sum too wide for its column is drawn smaller, never with its leading digits or its
        // sign scrolled out of sight.
        auto *box = new FigureBox(this);
        box->setObjectName(m_columns.at(i).box);
        box->setEnabled(false);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_boxes << box;
    }
    // The aggregates are defined and switched on before the refresh() at the end of the
    // constructor reads them by name.
    m_list.setAggregatesActive(true);
    for (auto signal :
         {&ClientDataSet::afterOpen, &ClientDataSet::afterClose, &ClientDataSet::rowsReset,
          &ClientDataSet::afterPost, &ClientDataSet::afterDelete})
        connect(&m_list, signal, this, &SumFooter::refresh);
    // The scroll bar needs its own connection, because scrolling shifts a column on screen without
    // resizing or reordering it.
    if (m_grid) {
        QHeaderView *header = m_grid->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, &SumFooter::place);
        connect(header, &QHeaderView::sectionMoved, this, &SumFooter::place);
        connect(header, &QHeaderView::geometriesChanged, this, &SumFooter::place);
        connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &SumFooter::place);
    }
    refresh();
}

QLineEdit *SumFooter::box(const QString &aggregate) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).aggregate == aggregate)
            return m_boxes.at(i);
    return nullptr;
}

void SumFooter::refresh()
{
    // With no rows the boxes are blanked without asking for the aggregates. A null aggregate is
    // blank too; only a real value goes through m_format.
    const bool rows = m_list.isActive() && !m_list.isEmpty();
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const QVariant value = rows ? m_list.aggregateValue(m_columns.at(i).aggregate) : QVariant();
        m_boxes.at(i)->setText(isNullValue(value) ? QString()
                                                  : formatNumber(valueText(value), m_format));
    }
    if (!m_markUnsaved)
        return;
    const bool unsaved = m_list.isActive() && m_list.changeCount() > 0;
    for (QLineEdit *box : std::as_const(m_boxes)) {
        box->setStyleSheet(unsaved ? u"color: red;"_s : QString());
        box->setToolTip(unsaved ? u"저장되지 않은 줄이 들어 있는 합계입니다."_s : QString());
    }
}

void SumFooter::setMarkUnsaved(bool on)
{
    m_markUnsaved = on;
    refresh();
}

// The mask also decides the rounding of sums whose column has no format of its own, so the
// aggregates are defined again before the boxes are refilled.
void SumFooter::setFormat(const QString &mask)
{
    m_format = mask;
    defineSums();
    refresh();
}

void SumFooter::defineSums()
{
    // A footer is the sum of what its rows show: each row's value rounded as its column shows
    // it (a tax of 0.5 counts 1 under a column of whole won), not the stored decimals.
    for (const SumColumn &c : std::as_const(m_columns)) {
        // The column's format is read here and not watched, so the grid's columns have to be set
        // before the footer is built or setFormat() is called. A field without a column, or a
        // column without a format, takes the footer's mask.
        const int column = m_grid ? m_grid->columnIndex(c.field) : -1;
        const QString shown = column >= 0 ? m_grid->columns().at(column).displayFormat : QString();
        const int places = maskPlaces(shown.isEmpty() ? m_format : shown);
        // Under "###,###,###,##0" the field mkumk gives sum(round(mkumk, 0)): two rows of 1.4 show
        // as 1 and 1 and sum to 2, where the stored 2.8 would show as 3.
        m_list.addAggregate(c.aggregate, u"sum(round(%1, %2))"_s.arg(c.field).arg(places));
    }
}

void SumFooter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void SumFooter::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A footer on a page shown later: the grid's columns are laid out once the page is.
    QTimer::singleShot(0, this, &SumFooter::place);
}

void SumFooter::place()
{
    // Each box stands under its column; without the grid (or before it is laid out) the boxes
    // line up from the right.
    const int captionWidth = m_caption ? m_caption->sizeHint().width() : 0;
    // Boxes without a column share what the caption leaves, up to their usual width.
    const int spare = width() - (captionWidth > 0 ? captionWidth + kFooterGap : 0);
    // With a width of 300, a caption of 46 and three boxes, spare is 250 and each box gets 250 / 3
    // - 2 = 81. The boxes then stand at 217, 134 and 51, and the caption at 51 - 46 - 4 = 1.
    const int freeWidth =
        std::min(kFooterBox, m_boxes.isEmpty() ? kFooterBox : int(spare / m_boxes.size()) - 2);
    int right = width();
    int leftmost = width();
    // Going from last to first fills the free boxes inward from the right edge and still keeps the
    // column order. Only boxes without a laid-out column use up `right`.
    for (qsizetype i = m_columns.size() - 1; i >= 0; --i) {
        QLineEdit *box = m_boxes.at(i);
        const int column = m_grid ? m_grid->columnIndex(m_columns.at(i).field) : -1;
        if (column >= 0 && m_grid->isVisible() && isVisible()) {
            QHeaderView *header = m_grid->horizontalHeader();
            // The section position is relative to the grid's viewport and already includes the
            // scrolling. Grid and footer are separate widgets, so it is converted through screen
            // coordinates.
            const QPoint origin =
                m_grid->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(column), 0));
            const int x = mapFromGlobal(origin).x();
            box->setGeometry(x, 0, header->sectionSize(column), height());
        } else {
            right -= freeWidth + 2;
            box->setGeometry(right, 0, freeWidth, height());
        }
        leftmost = std::min(leftmost, box->x());
    }
    // A column scrolled out to the left can make leftmost negative; the caption then stops at the
    // footer's left edge.
    if (m_caption)
        m_caption->setGeometry(std::max(0, leftmost - captionWidth - kFooterGap), 0, captionWidth,
                               height());
}

QSize SumFooter::minimumSizeHint() const
{
    // With a grid the columns decide the box widths. Without one, each box asks for twelve digits
    // with separators, plus the 2 pixels place() leaves between boxes.
    if (m_grid)
        return QWidget::minimumSizeHint();
    const int caption = m_caption ? m_caption->sizeHint().width() + kFooterGap : 0;
    const int box = fontMetrics().horizontalAdvance(u"999,999,999,999"_s) + 12;
    return {caption + int(m_boxes.size()) * (box + 2), height()};
}

// --- master list

void attachNearestSearch(QLineEdit *box, ClientDataSet &list, const QString &field)
{
    if (!box)
        return;
    // The order has to be set before the first search, since findNearest() gets only the typed
    // text and no field name.
    list.setIndexFieldNames(field);
    box->setPlaceholderText(u"찾아보기"_s);
    // textEdited fires for typing only, so a text set by code does not move the list. Clearing the
    // box leaves the current row where it is.
    QObject::connect(box, &QLineEdit::textEdited, &list, [&list](const QString &text) {
        if (list.isActive() && !text.isEmpty())
            list.findNearest({text});
    });
    attachSearchKeys(box, list);
}

DataNavigator::DataNavigator(ClientDataSet &list, QWidget *parent)
    : QWidget(parent)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(1);
    m_row->addStretch();
    const std::pair<QString, void (ClientDataSet::*)()> moves[] = {{u"|◀"_s, &ClientDataSet::first},
                                                                   {u"◀"_s, &ClientDataSet::prior},
                                                                   {u"▶"_s, &ClientDataSet::next},
                                                                   {u"▶|"_s, &ClientDataSet::last}};
    for (const auto &[caption, move] : moves) {
        // The member pointer is copied into the lambda because the array it comes from ends with
        // the constructor.
        connect(addButton(caption), &QPushButton::clicked, &list, [&list, m = move] {
            if (list.isActive())
                (list.*m)();
        });
    }
}

QPushButton *DataNavigator::addButton(const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    // Without focus a click leaves the keyboard in the control the user was working in.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(32);
    // Before the closing stretch, after the buttons added so far.
    m_row->insertWidget(m_row->count() - 1, button);
    return button;
}

void DataNavigator::addEditButtons(std::function<void()> insert, std::function<void()> remove)
{
    // The buttons are made once; a second call is ignored and the steps given first stay in force.
    if (m_insert)
        return;
    auto edit = [this](const QString &name, const QString &caption, const QString &tip,
                       std::function<void()> action) {
        QPushButton *button = addButton(caption);
        button->setObjectName(name);
        button->setToolTip(tip);
        // The step is run without a check, so both functions passed in must be callable.
        connect(button, &QPushButton::clicked, this, std::move(action));
        return button;
    };
    m_insert = edit(u"nbInsert"_s, u"+"_s, u"추가"_s, std::move(insert));
    m_delete = edit(u"nbDelete"_s, u"−"_s, u"삭제"_s, std::move(remove));
}

// --- order

SortChoice::SortChoice(QObject *parent)
    : QObject(parent)
{ }

void SortChoice::addList(ClientDataSet &list)
{
    // Only the address is kept, so the list has to outlive its use here. A list added after a
    // button was checked gets its order at the next apply().
    m_lists << &list;
}

void SortChoice::add(QRadioButton *button, const QString &indexFields, const QString &orderBy)
{
    m_choices.append({button, indexFields, orderBy});
    // Changing the choice toggles two buttons, one off and one on; reacting only to the one
    // switched on orders the lists once.
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            apply();
    });
}

const SortChoice::Choice *SortChoice::checked() const
{
    // The answer points into m_choices, so it must not be kept across a later add().
    for (const Choice &c : m_choices)
        if (c.button->isChecked())
            return &c;
    return nullptr;
}

QString SortChoice::orderBy() const
{
    const Choice *c = checked();
    return c ? c->orderBy : QString();
}

QString SortChoice::indexFields() const
{
    const Choice *c = checked();
    return c ? c->indexFields : QString();
}

void SortChoice::apply()
{
    // With no button checked the field list is empty, and that is what each list is given.
    const QString fields = indexFields();
    for (ClientDataSet *list : std::as_const(m_lists))
        list->setIndexFieldNames(fields);
}

}   // namespace korvo
