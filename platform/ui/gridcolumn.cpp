#include "platform/ui/gridcolumn.h"

#include "platform/ui/displayformat.h"

#include <QHeaderView>
#include <QTableView>

namespace korvo {

GridDelegate::GridDelegate(std::function<const GridColumn *(int)> columnAt, bool formatNumbers,
                           QObject *parent)
    : QStyledItemDelegate(parent), m_columnAt(std::move(columnAt)), m_formatNumbers(formatNumbers)
{
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const GridColumn *column = m_columnAt(index.column());
    if (column && column->readOnly)
        return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const GridColumn *column = m_columnAt(index.column());
    if (!column)
        return;
    option->displayAlignment = column->alignment;
    if (column->color.isValid() && !index.data(Qt::BackgroundRole).isValid())
        option->backgroundBrush = column->color;
    if (m_formatNumbers && !column->displayFormat.isEmpty())
        option->text = formatNumber(index.data(Qt::EditRole).toString(), column->displayFormat);
}

bool moveToNextCell(QTableView *view, const std::function<const GridColumn *(int)> &columnAt,
                    bool skipReadOnly)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return false;
    const QModelIndex current = view->currentIndex();
    int row = current.isValid() ? current.row() : 0;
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
        col = -1;
        ++row;
    }
    return false;
}

void applyColumnLayout(QTableView *view, const QList<GridColumn> &columns)
{
    for (int i = 0; i < columns.size(); ++i) {
        view->setColumnHidden(i, columns.at(i).hidden);
        if (!columns.at(i).hidden)
            view->setColumnWidth(i, columns.at(i).width);
    }
}

} // namespace korvo
