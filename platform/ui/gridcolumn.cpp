/*
 * Gives grid views their column behaviour: how cells are drawn and edited, where Enter goes next,
 * and how wide the columns are. The delegate asks its callback for the column at each call and
 * accepts null for a column without a description. Widths start from the laid-out pixels, are
 * scaled to the view's font by columnWidthScale(), set by applyColumnLayout() and afterwards only
 * widened to the contents. The lists of columns follow the view's column numbers, so position i
 * describes column i.
 */
#include "platform/ui/gridcolumn.h"

#include "platform/ui/displayformat.h"
#include "platform/ui/edits.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

GridColumn quantityColumn(const QString &field, const QString &caption, int width)
{
    return GridColumn(field, caption, width, Qt::AlignRight | Qt::AlignVCenter,
                      QString::fromUtf16(kQuantityFormat));
}

// `columnAt` must be callable, as it is called without a check; the column it points to is used
// only during that call.
GridDelegate::GridDelegate(std::function<const GridColumn *(int)> columnAt, bool formatNumbers,
                           QObject *parent)
    : QStyledItemDelegate(parent)
    , m_columnAt(std::move(columnAt))
    , m_formatNumbers(formatNumbers)
{ }

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const GridColumn *column = m_columnAt(index.column());
    if (column && column->readOnly)
        return nullptr;
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto *box = qobject_cast<QLineEdit *>(editor);
    // The date mask goes first: a date column gets no number validator even when its cells count
    // as numbers.
    if (box && column && column->dateMask) {
        box->setInputMask(QString::fromUtf16(kDateInputMask));
    } else if (box && index.data(NumericFieldRole).toBool()) {
        // Letters typed into a quantity or a price are not taken, as a number field would not.
        static const QRegularExpression number(uR"(\s*[-+]?[0-9,]*(\.[0-9]*)?\s*)"_s);
        // Every part of the pattern is optional, so half-typed text such as "-" or "12." is
        // accepted on the way to "-1,234.5", while a second point is refused. The box owns the
        // validator.
        box->setValidator(new QRegularExpressionValidator(number, box));
    }
    return editor;
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const GridColumn *column = m_columnAt(index.column());
    if (!column)
        return;
    option->displayAlignment = column->alignment;
    // A background given by the model for the cell wins over the column's colour.
    if (column->color.isValid() && !index.data(Qt::BackgroundRole).isValid())
        option->backgroundBrush = column->color;
    // Formats the edit value, not the displayed text, so the mask is applied to the plain number.
    if (m_formatNumbers && !column->displayFormat.isEmpty())
        option->text = formatNumber(index.data(Qt::EditRole).toString(), column->displayFormat);
    // A figure wider than its cell is drawn in a smaller font, as the prints do, never cut.
    if (option->rect.width() > 0 && !option->text.isEmpty()
        && (!column->displayFormat.isEmpty() || index.data(NumericFieldRole).toBool())) {
        const QStyle *style = option->widget ? option->widget->style() : QApplication::style();
        const int margin =
            style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget);
        // The style keeps the focus margin plus one pixel free on both sides of the text: a cell
        // 80 wide with a margin of 2 leaves 80 - 2 x 3 = 74.
        const qreal width = option->rect.width() - 2 * (margin + 1);
        option->font = fittingFont(option->text, option->font, width, FigureBox::kShrinkFloor);
        // The metrics are a separate member of the option and must follow the changed font.
        option->fontMetrics = QFontMetrics(option->font);
    }
}

bool moveToNextCell(QTableView *view, const std::function<const GridColumn *(int)> &columnAt,
                    bool skipReadOnly)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return false;
    const QModelIndex current = view->currentIndex();
    int row = current.isValid() ? current.row() : 0;
    // With no current cell the column starts at -1, so the first step lands on column 0 of row 0.
    int col = current.isValid() ? current.column() : -1;
    const int columns = model->columnCount();
    const int rows = model->rowCount();
    while (row < rows) {
        for (++col; col < columns; ++col) {
            const GridColumn *c = columnAt(col);
            if (view->isColumnHidden(col) || (skipReadOnly && c && c->readOnly))
                continue;
            view->setCurrentIndex(model->index(row, col));
            return true;
        }
        // Past the last column the search restarts before column 0 of the next row: from row 0,
        // column 2 of three columns it goes to row 1, column 0. When no cell is left the current
        // one stays.
        col = -1;
        ++row;
    }
    return false;
}

qreal columnWidthScale(const QFont &font)
{
    // Ten digits and five syllables: 10 x 6 + 5 x 12 pixels in the font the widths were
    // laid out for.
    static const QString sample = u"0123456789"_s + QString::fromUtf16(u"가나다라마");
    static constexpr qreal originalWidth = 120.0;
    static QHash<QString, qreal> scales;
    const QString key = font.key();
    auto it = scales.constFind(key);
    // Measured once per font and kept under its key. A font writing the sample 150 pixels wide
    // gives 150 / 120 = 1.25; one writing it 100 wide gives 1.0.
    if (it == scales.cend())
        it = scales.insert(key, std::max(1.0, QFontMetricsF(font).horizontalAdvance(sample)
                                                  / originalWidth));
    return it.value();
}

int scaledColumnWidth(const QWidget *view, int width)
{
    return qRound(width * columnWidthScale(view->font()));
}

void applyColumnLayout(QTableView *view, const QList<GridColumn> &columns)
{
    for (int i = 0; i < columns.size(); ++i) {
        view->setColumnHidden(i, columns.at(i).hidden);
        if (!columns.at(i).hidden)
            view->setColumnWidth(i, scaledColumnWidth(view, columns.at(i).width));
    }
}

void widenColumnsToContents(QTableView *view, const QList<GridColumn> &columns, qreal maxFactor)
{
    const QHeaderView *header = view->horizontalHeader();
    for (int i = 0; i < columns.size(); ++i) {
        if (view->isColumnHidden(i))
            continue;
        // QTableView makes sizeHintForColumn() protected, while the base class has it public; the
        // call is virtual and still reaches the table's own version.
        const int needed =
            std::max(static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(i),
                     header->sectionSizeHint(i));
        widenColumnTo(view, i, columns.at(i), needed, maxFactor);
    }
}

void widenColumnTo(QTableView *view, int col, const GridColumn &column, int needed, qreal maxFactor)
{
    // With a laid-out width of 80, a scale of 1.25 and a factor of 2.5 the limit is 250: a need of
    // 180 gives 180, a need of 400 gives 250.
    const int width = std::min(needed, qRound(scaledColumnWidth(view, column.width) * maxFactor));
    if (width > view->columnWidth(col))
        view->setColumnWidth(col, width);
}

int columnsFitWidth(const QTableView *view)
{
    // isHidden() tells whether the row header was switched off, also before the view is first
    // shown, when isVisible() would be false anyway.
    const QHeaderView *rows = view->verticalHeader();
    return 2 * view->frameWidth() + (rows->isHidden() ? 0 : rows->sizeHint().width())
           + view->horizontalHeader()->length() + view->verticalScrollBar()->sizeHint().width();
}

}   // namespace korvo
