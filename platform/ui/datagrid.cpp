#include "platform/ui/datagrid.h"

#include "platform/data/clientdataset.h"
#include "platform/data/datasetmodel.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace korvo {

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new DataGridModel(this))
{
    setModel(m_model);
    setItemDelegate(
        new GridDelegate([this](int col) { return m_model->columnAt(col); }, false, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    // Fixed row heights keep scrolling through 100,000 rows cheap.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
}

void DataGrid::setDataSet(ClientDataSet *dataSet)
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_model->setDataSet(dataSet);
    applyColumnLayout(this, m_model->columns());
    if (DataSetModel *source = m_model->dataSetModel()) {
        m_connections
            << connect(source, &DataSetModel::currentRowChanged, this, [this] { followDataSet(); })
            << connect(source, &QAbstractItemModel::modelReset, this, [this] { followDataSet(); })
            << connect(dataSet, &QObject::destroyed, this, [this] { setDataSet(nullptr); })
            // The first rows of a long list are shown; say that the rest is missing.
            << connect(dataSet, &ClientDataSet::restFailed, this, [dataSet] {
                   showError(u"목록의 나머지를 읽지 못했습니다. 보이는 목록은 일부입니다. "
                             "창을 다시 열어 주십시오.\n"_s
                             + dataSet->lastError().message);
               });
    }
    followDataSet();
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
    applyColumnLayout(this, columns);
    // The laid-out widths replace the ones widened to the values: widen them again.
    if (!m_widening.isEmpty())
        widenColumnsToContents();
    followDataSet();
}

void DataGrid::addColumn(const GridColumn &column)
{
    QList<GridColumn> all = m_model->columns();
    all.append(column);
    setColumns(all);
}

void DataGrid::widenColumnsToContents()
{
    korvo::widenColumnsToContents(this, m_model->columns());
}

void DataGrid::setWidenToValues(bool on)
{
    for (const QMetaObject::Connection &c : std::as_const(m_widening))
        disconnect(c);
    m_widening.clear();
    if (!on)
        return;
    m_widening << connect(m_model, &QAbstractItemModel::modelReset, this,
                          [this] { widenColumnsToContents(); })
               << connect(m_model, &QAbstractItemModel::rowsInserted, this,
                          [this](const QModelIndex &, int first, int last) {
                              widenForRows(first, last);
                          })
               << connect(m_model, &QAbstractItemModel::dataChanged, this,
                          [this](const QModelIndex &from, const QModelIndex &to) {
                              widenForRows(from.row(), to.row());
                          });
    widenColumnsToContents();
}

void DataGrid::moveToFirstColumn()
{
    int col = 0;
    while (col < m_model->columnCount() - 1 && isColumnHidden(col))
        ++col;
    const int row = currentIndex().isValid() ? currentIndex().row() : dataSet()->recNo() - 1;
    if (row < 0 || row >= m_model->rowCount())
        return;
    setCurrentIndex(m_model->index(row, col));
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

// Widens the visible columns whose values in rows first..last do not fit, up to the limit of
// widenColumnsToContents.
void DataGrid::widenForRows(int first, int last)
{
    const QList<GridColumn> &columns = m_model->columns();
    for (int col = 0; col < columns.size() && col < m_model->columnCount(); ++col) {
        if (isColumnHidden(col))
            continue;
        int needed = 0;
        for (int row = std::max(0, first); row <= last && row < m_model->rowCount(); ++row)
            needed = std::max(needed, sizeHintForIndex(m_model->index(row, col)).width()
                                          + (showGrid() ? 1 : 0));
        widenColumnTo(this, col, columns.at(col), needed);
    }
}

int DataGrid::columnIndex(const QString &field) const
{
    const QList<GridColumn> &all = m_model->columns();
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DataGrid::setReadOnly(bool readOnly)
{
    if (readOnly && state() == QAbstractItemView::EditingState) {
        QWidget *editor = QApplication::focusWidget();
        if (editor && viewport()->isAncestorOf(editor))
            QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
    m_model->setReadOnly(readOnly);
    viewport()->update();
}

void DataGrid::setRowColor(std::function<RowColor(int)> callback)
{
    m_model->setRowColor(std::move(callback));
    viewport()->update();
}

void DataGrid::setSortIndex(const QString &indexFieldNames)
{
    if (ClientDataSet *ds = dataSet())
        ds->setIndexFieldNames(indexFieldNames);
}

// The view follows the dataset's cursor.
void DataGrid::followDataSet()
{
    if (m_syncing)
        return;
    ClientDataSet *ds = dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    const int row = ds->recNo() - 1;
    if (row < 0 || row >= m_model->rowCount())
        return;
    int col = currentIndex().isValid() ? currentIndex().column() : m_column;
    col = std::clamp(col, 0, std::max(0, m_model->columnCount() - 1));
    while (col < m_model->columnCount() - 1 && isColumnHidden(col))
        ++col;
    if (currentIndex().row() == row && currentIndex().column() == col)
        return;
    m_syncing = true;
    setCurrentIndex(m_model->index(row, col));
    m_syncing = false;
}

// The dataset follows the view: moving the cursor posts a record being edited; when that is
// refused the cursor (and so the view) stays.
bool DataGrid::moveDataSetTo(int row)
{
    DataSetModel *source = m_model->dataSetModel();
    if (!source || !dataSet()->isActive())
        return false;
    m_syncing = true;
    source->setCurrentRow(row);
    m_syncing = false;
    return source->currentRow() == row;
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // A cell left with a value it refuses (its message said why) keeps the cursor: its row is not
    // left, so nothing else of the row is checked, and the cell opens again with the text.
    if (!m_syncing && previous.isValid() && state() == QAbstractItemView::EditingState) {
        if (QWidget *editor = indexWidget(previous)) {
            commitData(editor);
            if (m_refusedEdit.editor == editor)
                closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_column = current.column();
    if (m_syncing || !current.isValid() || current.row() == previous.row() || m_reopening.isValid())
        return;
    if (!moveDataSetTo(current.row())) {
        // Refused (the record being typed could not be stored; a message said why): the view
        // goes back to the record. A mouse press marks the cell it pressed after this, and its
        // release went to the message: once the press is done, the mark goes back to the record
        // too and the press ends, so that one row looks chosen and the keys go to its cell.
        QMetaObject::invokeMethod(
            this, [this] { backToRecord(); }, Qt::QueuedConnection);
    }
    followDataSet();
}

void DataGrid::backToRecord()
{
    if (state() != QAbstractItemView::EditingState)
        setState(QAbstractItemView::NoState);
    followDataSet();
    const QModelIndex at = currentIndex();
    if (!at.isValid() || !selectionModel())
        return;
    QItemSelectionModel::SelectionFlags mark = QItemSelectionModel::ClearAndSelect;
    if (selectionBehavior() == QAbstractItemView::SelectRows)
        mark |= QItemSelectionModel::Rows;
    selectionModel()->select(at, mark);
}

void DataGrid::enterPressed()
{
    if (moveToNextCell(
            this, [this](int col) { return m_model->columnAt(col); }, !isReadOnly()))
        return;
    // The keys leave the grid at its last cell: a row being typed is stored first, as a move to
    // another row would store it (the next control is often the close button). A row refused
    // keeps the keys here; a new row left untouched stays the new row.
    ClientDataSet *ds = dataSet();
    if (ds && ds->isActive() && !isReadOnly() && ds->state() != ClientDataSet::State::Browse
        && (ds->state() != ClientDataSet::State::Insert || ds->isModified()) && !ds->post().ok())
        return;
    if (QWidget *next = nextFocusWidget(window(), this))
        focusAsTab(next);
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    ClientDataSet *ds = dataSet();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && mods == Qt::NoModifier) {
        // From an open editor the key arrives here too; closing the editor moves on then.
        if (state() != QAbstractItemView::EditingState)
            enterPressed();
        return;
    }
    if (ds && ds->isActive()) {
        const bool writable = !isReadOnly() && !ds->isReadOnly();
        if (event->key() == Qt::Key_Escape && ds->state() != ClientDataSet::State::Browse) {
            const bool wasNew = ds->state() == ClientDataSet::State::Insert;
            ds->cancel();
            // A new row given up leaves the cursor on the row it came from, at its first
            // column, with the grid scrolled back to it.
            if (wasNew && ds->recordCount() > 0)
                moveToFirstColumn();
            return;
        }
        if (event->key() == Qt::Key_Delete && mods == Qt::ControlModifier && writable) {
            if (ds->recordCount() > 0)
                (void)ds->deleteRecord();
            return;
        }
        // Down on the last row, or Insert anywhere, makes a new row at the end. A new row the
        // user filled is posted first (and stays when that is refused); an untouched one is
        // the new row already.
        // The last row of a list whose rest is still to come is not the last one.
        if (event->key() == Qt::Key_Down && ds->hasRowsToCome())
            (void)ds->readRest();
        const bool down =
            event->key() == Qt::Key_Down
            && (ds->recordCount() == 0 || currentIndex().row() == m_model->rowCount() - 1);
        if ((down || event->key() == Qt::Key_Insert) && mods == Qt::NoModifier && writable
            && m_append) {
            // A cell being typed in keeps its text: it is written first, and one the cell
            // refuses (its message said why) stays open in its row for correction.
            if (QWidget *editor = indexWidget(currentIndex())) {
                commitData(editor);
                const bool refused = m_refusedEdit.editor == editor;
                closeEditor(editor, QAbstractItemDelegate::NoHint);
                if (refused)
                    return;
            }
            if (ds->state() != ClientDataSet::State::Insert || ds->isModified())
                ds->append();
            return;
        }
        const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint()
                           && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // Typing into a grid without rows starts its first row, so the key is not lost.
        if (writable && m_append && ds->recordCount() == 0 && typed) {
            if (!ds->append())
                return;
            if (!currentIndex().isValid() && m_model->rowCount() > 0 && m_model->columnCount() > 0)
                setCurrentIndex(
                    m_model->index(0, std::clamp(m_column, 0, m_model->columnCount() - 1)));
        }
        // A key typed on a cell that takes no typing (the cursor rests on a read-only column
        // until a cell is clicked) goes to the row's next cell that does, not to a search of
        // the rows.
        if (writable && typed && state() != QAbstractItemView::EditingState)
            moveToTypedCell();
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPointer<DataGrid> self(this);
    QTableView::mouseDoubleClickEvent(event);
    // The double click's handler may have run a modal window (a picker) before the cell's
    // editor opened. Once it is closed no widget may hold the keyboard until the window system
    // activates a window again, and the keys typed meanwhile would be lost: they go to this
    // grid's window and its current cell (the editor, when one opened). A handler that opened
    // another window, which holds the keyboard now, keeps it.
    if (!self || !isVisible() || QApplication::focusWidget())
        return;
    activateWindow();
    if (QWidget *editor = indexWidget(currentIndex()))
        editor->setFocus(Qt::ActiveWindowFocusReason);
    else
        setFocus(Qt::ActiveWindowFocusReason);
}

void DataGrid::moveToTypedCell()
{
    const QModelIndex at = currentIndex();
    if (!at.isValid() || (m_model->flags(at) & Qt::ItemIsEditable))
        return;
    // The cells after the current one first, then those before it, in the same row.
    const int columns = m_model->columnCount();
    for (int step = 1; step < columns; ++step) {
        const QModelIndex cell = m_model->index(at.row(), (at.column() + step) % columns);
        if (!isColumnHidden(cell.column()) && (m_model->flags(cell) & Qt::ItemIsEditable)) {
            setCurrentIndex(cell);
            return;
        }
    }
}

bool DataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The guard is asked only when an editor would really open on an editable cell.
    if (m_editGuard && index.isValid() && trigger != QAbstractItemView::NoEditTriggers
        && state() != QAbstractItemView::EditingState && (editTriggers() & trigger)
        && (model()->flags(index) & Qt::ItemIsEditable)) {
        const GridColumn *column = m_model->columnAt(index.column());
        if (column && !m_editGuard(index.row(), column->field))
            return false;
    }
    return QTableView::edit(index, trigger, event);
}

void DataGrid::commitData(QWidget *editor)
{
    (void)m_model->takeRefused();
    QTableView::commitData(editor);
    if (auto refused = m_model->takeRefused())
        m_refusedEdit = {editor, refused->index, refused->text, refused->retype};
}

void DataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint == QAbstractItemDelegate::SubmitModelCache
                                        ? QAbstractItemDelegate::NoHint
                                        : hint);
    // A refused value (the message said why) comes back into its cell for correction, and
    // Enter does not move on; Escape in the reopened editor gives it up. A value the record did
    // not keep leaves its cell current with the stored value, taking the next keys.
    if (editor && m_refusedEdit.editor == editor) {
        const RefusedEdit refused = std::exchange(m_refusedEdit, RefusedEdit{});
        m_reopening = refused.index;
        QMetaObject::invokeMethod(
            this, [this, refused] { reopenRefused(refused.index, refused.text, refused.retype); },
            Qt::QueuedConnection);
        return;
    }
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        enterPressed();
}

void DataGrid::reopenRefused(const QPersistentModelIndex &index, const QString &text, bool retype)
{
    m_reopening = QPersistentModelIndex();
    if (!index.isValid() || (retype && isReadOnly()))
        return;
    setCurrentIndex(index);
    if (!retype) {
        setFocus();
        return;
    }
    if (!edit(index, QAbstractItemView::AllEditTriggers, nullptr))
        return;
    // The refused text is marked, so that the keys typed next replace it.
    if (auto *box = qobject_cast<QLineEdit *>(indexWidget(index))) {
        box->setText(text);
        box->selectAll();
        box->setFocus();
    }
}

}   // namespace korvo

namespace korvo {

void setupListGrid(DataGrid *grid, const QList<GridColumn> &columns, ClientDataSet *rows,
                   ListSelection selection)
{
    grid->setReadOnly(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(selection == ListSelection::Extended
                               ? QAbstractItemView::ExtendedSelection
                               : QAbstractItemView::SingleSelection);
    grid->setColumns(columns);
    grid->setDataSet(rows);
}

}   // namespace korvo
