#pragma once

#include "platform/ui/gridcolumn.h"

#include <QIdentityProxyModel>
#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

namespace korvo {

class ClientDataSet;
class DataSetModel;

// Colours of one grid row; invalid colours keep the grid's own.
struct RowColor
{
    QColor background;
    QColor foreground;
};

// What a data grid shows of a client dataset: the dataset's table model (one row per visible
// record in the current order, one column per grid column's field) dressed with the grid
// columns. Display text carries the column's number mask; EditRole is the plain text, so
// editors get text; RawValueRole the value as shown, for export: a number for numeric fields
// (rounded as the mask shows it), a date for date-mask columns. Read-only columns
// and the read-only switch take editing away. A cell written through setData is stored through
// the dataset (posted at once when the record was browsing). Bad input is refused with a
// message. The dataset is not owned.
class DataGridModel : public QIdentityProxyModel
{
public:
    explicit DataGridModel(QObject *parent = nullptr);

    void setDataSet(ClientDataSet *dataSet);
    ClientDataSet *dataSet() const;   // out of line: QPointer needs the complete class
    DataSetModel *dataSetModel() const { return m_source; }
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    const GridColumn *columnAt(int col) const;
    int fieldIndex(int col) const;   // -1 when the dataset has no such field
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    void setRowColor(std::function<RowColor(int row)> callback)
    {
        m_rowColor = std::move(callback);
    }
    // The figures shown (and exported) for the cells of columns without a shownFigure of
    // their own, whatever columns are set later: a row's figure of a field as numeric text, or
    // nothing for the field's value.
    using ShownFigures = std::function<std::optional<QString>(int row, const QString &field)>;
    void setShownFigures(ShownFigures figures) { m_shownFigures = std::move(figures); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The last cell value refused by setData (after its message) and the text it was given;
    // taking it clears it. A value the dataset did not keep (a hook refused it and said why,
    // or the record took it back once posted) is refused without its text to type again: the
    // cell shows the stored value.
    struct Refused
    {
        QPersistentModelIndex index;
        QString text;
        bool retype = true;
    };
    std::optional<Refused> takeRefused() { return std::exchange(m_refused, std::nullopt); }

private:
    bool refuse(const QModelIndex &index, const QVariant &value, const QString &message);
    // The cell's value as numeric or plain text, before its mask: the column's shown figure
    // when it has one, else the grid's shown figure of the field, else the field's value.
    QString shownText(const QModelIndex &index, const GridColumn &column) const;

    void applyColumns();

    QPointer<ClientDataSet> m_ds;
    DataSetModel *m_source = nullptr;
    QList<GridColumn> m_columns;
    bool m_readOnly = false;
    std::function<RowColor(int)> m_rowColor;
    ShownFigures m_shownFigures;
    std::optional<Refused> m_refused;
    bool m_refusing = false;
    bool m_committing = false;   // setData is writing through the dataset
    bool m_takenBack = false;    // ... and the dataset took the change back meanwhile
};

}   // namespace korvo
