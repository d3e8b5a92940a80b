#pragma once

#include "aids/monthlayout.h"

#include <QWidget>

class QHBoxLayout;

#include <array>
#include <functional>

class QFrame;
class QLabel;

namespace korvo {

class SpinEdit;

// The "조회연월" year and month boxes of both calendars, added to `bar`.
void addMonthPicker(QHBoxLayout *bar, QWidget *owner, SpinEdit *&year, SpinEdit *&month);

// The month grid of the calendars: 42 day cells in 6 week rows and 7 columns (Sunday first)
// under the heads "日" to "土". Cell panels are named "pnlCal" + column + row, their day-number
// panels "pnlNal" + column + row; what a cell shows besides its number (text lines, a memo box)
// is made by the window through the content factory. layoutMonth() shows the cells of a month,
// sets their hints and day numbers, colours the day numbers and shades the server date.
class MonthGrid final : public QWidget
{
    Q_OBJECT
public:
    // Makes the content of one cell inside its panel (column 1-7, row 1-6).
    using ContentFactory = std::function<QWidget *(QFrame *cell, int column, int row)>;

    // How the day panel's hint reads: "MM/DD", or "YYYY/MM/DD".
    enum class DayHint { MonthDay, FullDate };
    // What turns the shade colour on the server date: the cell panel or its content.
    enum class ShadeTarget { Panel, Content };

    struct Cell
    {
        QFrame *pnlCal = nullptr;
        QLabel *pnlNal = nullptr;
        QWidget *content = nullptr;
        int day = 0;   // the day shown; 0 when the cell is hidden
    };

    MonthGrid(const ContentFactory &content, DayHint dayHint, ShadeTarget shade,
              QWidget *parent = nullptr);

    // Lays out the month; serverDate "yyyymmdd" is shaded.
    void layoutMonth(int year, int month, const QString &serverDate);

    Cell &cell(int column, int row) { return m_cells[index(column, row)]; }
    const Cell &cell(int column, int row) const { return m_cells[index(column, row)]; }
    // The date "yyyymmdd" a cell shows; empty for a hidden cell.
    QString cellDate(int column, int row) const;
    int year() const { return m_year; }
    int month() const { return m_month; }
    const MonthLayout &layout() const { return m_layout; }

    static const QColor &serverDateShade();

Q_SIGNALS:
    // A double click on a cell or anything inside it.
    void cellDoubleClicked(int column, int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static int index(int column, int row) { return (row - 1) * 7 + (column - 1); }
    void paintCell(Cell &c, int column, int row, const QString &serverDate);

    DayHint m_dayHint;
    ShadeTarget m_shade;
    std::array<Cell, 42> m_cells;
    MonthLayout m_layout;
    int m_year = 0;
    int m_month = 0;
};

}   // namespace korvo
