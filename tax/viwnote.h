#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"
#include "tax/settle_data.h"
#include "tax/settle_rules.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvo {

class DataGrid;
class SpinEdit;
class SumFooter;
struct NoteCalendarMonth;

// "어음달력보기": one month as a calendar of the promissory notes falling due, receivable (kind
// "1") and payable (every other kind) per day, with the month's totals; a double click on a day
// lists that day's notes of both kinds. "달력출력" prints the month as shown (frmQnote). Changes
// no data.
class TfrmViwNote final : public WindowForm
{
    Q_OBJECT
public:
    TfrmViwNote(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmViwNote() override;
    Result<void> FormCreate() override;

    // Lays out the month of the year and month boxes and reads its note sums.
    void buildMonth();
    // Fills the two day lists for day dd ("07") of the shown month.
    void pShowDay(const QString &dd);

    // What the calendar shows, for its print.
    const CalendarLayout &layout() const { return m_layout; }
    const NoteMonthSums &sums() const { return m_sums; }
    // The month as the print gets it.
    NoteCalendarMonth calendarMonth() const;

    // Cells by column (0 Sunday .. 6) and week row (0 .. 5).
    QFrame *cell(int column, int row) const { return m_cells[column][row]; }
    QLabel *dayLabel(int column, int row) const { return m_days[column][row]; }
    QLabel *receivableLabel(int column, int row) const { return m_b[column][row]; }
    QLabel *payableLabel(int column, int row) const { return m_g[column][row]; }

    ClientDataSet cdsB, cdsG;
    SpinEdit *speYear = nullptr, *speMonth = nullptr;
    QPushButton *btnPrint = nullptr, *bbtnExit = nullptr;
    QLineEdit *edtBtot = nullptr, *edtGtot = nullptr, *edtTot = nullptr;
    QLabel *lblDay = nullptr;
    DataGrid *dgrdB = nullptr, *dgrdG = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildCalendar();
    QWidget *buildDayLists();
    void clearCells();
    void printCalendar();

    CalendarLayout m_layout;
    NoteMonthSums m_sums;
    QFrame *m_cells[7][6] = {};
    QLabel *m_days[7][6] = {};
    QLabel *m_b[7][6] = {};
    QLabel *m_g[7][6] = {};
};

}   // namespace korvo
