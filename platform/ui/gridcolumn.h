#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

class QFont;
class QTableView;
class QWidget;

namespace korvo {

// One column of a grid as the windows build it in code.
struct GridColumn
{
    GridColumn() = default;
    GridColumn(QString fieldName, QString columnCaption, int columnWidth = 80,
               Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, QString format = {})
        : field(std::move(fieldName))
        , caption(std::move(columnCaption))
        , width(columnWidth)
        , alignment(align)
        , displayFormat(std::move(format))
    { }

    QString field;   // dataset field (data grid); a name for the column (string grid)
    QString caption;
    int width = 80;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString displayFormat;   // number mask ("###,###,###,##0"); empty shows the text as it is
    bool readOnly = false;
    bool hidden = false;
    bool dateMask = false;   // "yyyymmdd" text shown and typed as "yyyy.mm.dd" (the date mask)
    QColor color;            // background of the column's cells; invalid = the grid's
    // The figure a data grid shows (and exports) for a row instead of the field's value, as
    // numeric text under the mask (a line's whole-won share of its document's total); empty:
    // the field's value. Editing still edits the field.
    std::function<QString(int row)> shownFigure;
};

// A quantity column: right-aligned, showing the decimals the quantity holds (kQuantityFormat,
// zero blank), never rounded to whole units.
GridColumn quantityColumn(const QString &field, const QString &caption, int width);

// Role under which grid models give a cell's raw value (a number stays a number) for export.
inline constexpr int RawValueRole = Qt::UserRole + 1;
// Role under which a grid's horizontal header gives a column's number mask.
inline constexpr int DisplayFormatRole = Qt::UserRole + 2;
// Role under which a grid model tells that a cell holds a number (true) or not.
inline constexpr int NumericFieldRole = Qt::UserRole + 3;

// Draws and edits cells by their column: alignment, colour, read-only columns get no editor,
// date columns an editor with the date mask, number cells an editor that takes only what a
// number may hold (digits, one sign, one decimal point, thousands commas), and (for grids whose model gives plain text) the
// column's number mask. Columns are read
// through the callback, so the grid can change them at any time.
class GridDelegate : public QStyledItemDelegate
{
public:
    GridDelegate(std::function<const GridColumn *(int column)> columnAt, bool formatNumbers,
                 QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    std::function<const GridColumn *(int)> m_columnAt;
    bool m_formatNumbers;
};

// Enter inside a grid: the next visible cell to the right, then the first of the next row;
// read-only columns are passed over when `skipReadOnly`. Answers false at the grid's last cell
// (the caller moves the focus on).
bool moveToNextCell(QTableView *view, const std::function<const GridColumn *(int)> &columnAt,
                    bool skipReadOnly);

// Column widths are given in pixels of the font the windows were first laid out in (a 9-point
// Korean system font at 96 dpi: Latin letters and digits 6 pixels wide, Hangul 12). A view
// shows them scaled by how much wider its own font writes the same text, never narrower.
qreal columnWidthScale(const QFont &font);
int scaledColumnWidth(const QWidget *view, int width);

// Sets widths (scaled for the view's font) and hidden columns of a view from its columns.
void applyColumnLayout(QTableView *view, const QList<GridColumn> &columns);

inline constexpr qreal widenLimitFactor = 2.5;
// Widens column `col` of `view` to `needed` pixels, never narrower than it is and never wider
// than `maxFactor` times its laid-out width.
void widenColumnTo(QTableView *view, int col, const GridColumn &column, int needed,
                   qreal maxFactor = widenLimitFactor);
// Widens each visible column whose title or values (as the view shows them; of a long list the
// rows the header's precision samples) do not fit its laid-out width, up to `maxFactor` times
// that width: short codes, numbers and units show whole. A column is never narrowed.
void widenColumnsToContents(QTableView *view, const QList<GridColumn> &columns,
                            qreal maxFactor = widenLimitFactor);

// The width at which a view shows each of its visible columns whole: its frame, row header,
// columns and room for a vertical scroll bar (the rows may outgrow the view).
int columnsFitWidth(const QTableView *view);

}   // namespace korvo
