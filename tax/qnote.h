#pragma once

#include "app/host/formbase.h"
#include "app/host/formhandover.h"
#include "platform/report/report.h"
#include "platform/report/reportdocument.h"
#include "tax/settle_data.h"
#include "tax/settle_rules.h"

namespace korvo {

// What the note calendar hands its print ("frmQnote"): the month as the calendar shows it,
// the texts of its year and month boxes, its layout and its sums.
struct NoteCalendarMonth
{
    QString yearText, monthText;
    CalendarLayout layout;
    NoteMonthSums sums;
};

// What the calendar print shows: the title, the 42 cells (shown or not, day, the "B" and "G"
// texts) and the three totals, as the calendar window shows them.
struct NoteCalendarPrint
{
    QString title;   // year + " 년  " + month + " 월"
    bool shown[7][6] = {};
    QString day[7][6], b[7][6], g[7][6];
    QString btot, gtot, diff;
};
// The print of a month from the texts of its year and month boxes, its layout and its sums.
NoteCalendarPrint noteCalendarPrint(const QString &yearText, const QString &monthText,
                                    const CalendarLayout &layout, const NoteMonthSums &sums);
// The report: A4 landscape, one band with the title, the weekday heads, a frame per shown cell
// with its texts and the totals.
report::Report noteCalendarReport(const NoteCalendarPrint &print);

// "어음달력": the print of the month that the open note calendar shows (handed over by it);
// previews at once and is gone when the preview closes.
class TfrmQnote final : public DialogForm, public TakesHandOver<NoteCalendarMonth>
{
    Q_OBJECT
public:
    TfrmQnote(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    void takeHandOver(const NoteCalendarMonth &month) override { m_month = month; }
    Result<void> FormCreate() override;
    int exec() override;

    const report::ReportDocument &document() const { return m_document; }

private:
    NoteCalendarMonth m_month;
    report::ReportDocument m_document;
};

}   // namespace korvo
