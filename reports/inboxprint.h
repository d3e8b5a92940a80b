#pragma once

// The prints of received documents that the inboxes run by code through the report runner:
// the member's confirmed copy of an order request as a slip (TfrmQ307005), the builder's order
// as sent (TfrmQ307002) and the builder's request for quotation on one or two lines per
// material (TfrmQ302001, TfrmQ302002). Each builds its page head itself with the slip-print
// head of its option row ("301000", "302000") and prints on the hand-over's print date
// (gsPrtDate; empty: the server date). The builder's rows are read through the server's
// functions that check that the document is addressed to the member.
#include "app/print/handover.h"
#include "app/print/reportrun_form.h"
#include "platform/data/result.h"
#include "platform/report/report.h"

#include <QRectF>
#include <QString>

namespace korvo {

class AppContext;
class Connection;

// A print form of the inbox prints: one report under its own slip-print head.
class InboxPrintForm : public PrintForm
{
public:
    explicit InboxPrintForm(const QString &reportName)
        : m_reportName(reportName)
    { }

    report::Report *findReport(const QString &name) override
    {
        return name.compare(m_reportName, Qt::CaseInsensitive) == 0 ? &m_report : nullptr;
    }
    Data printData() const override { return m_data; }
    QString emptyMessage() const override { return m_emptyMessage; }
    bool hasOwnHead() const override { return true; }

    report::Report &report() { return m_report; }

protected:
    // Reads the option row, adds the slip-print head; false (and the error kept) on failure.
    bool addSlipHead(AppContext &ctx, const QString &reportId, const QString &printDate);
    void fail(const QString &error) { m_data.error = error; }
    void opened(int rows)
    {
        m_data.opened = true;
        m_data.rows = rows;
    }

    QString m_reportName;
    report::Report m_report;
    Data m_data;
    QString m_emptyMessage;
};

// The print date of an inbox print: the hand-over's gsPrtDate, else the server date.
QString inboxPrintDate(const PrintRequest &request, const QString &serverDate);

// The member's own company row as the prints show it.
struct InboxCompany
{
    QString ename, eowner, eno, eman, addr, tel, fax;
};
Result<InboxCompany> readInboxCompany(Connection &conn, const QString &memberId);

// The information grid of the order and request prints: four columns 95, 255, 95 and 254
// wide, captions in grey cells.
QRectF inboxGridCell(int column, qreal top, qreal height);
void addInboxGridCaption(report::Band &band, const QString &name, int column, qreal top,
                         qreal height, const QString &caption);
void addInboxGridValueCell(report::Band &band, const QString &name, int column, qreal top,
                           qreal height);

// One row of a company block: a caption and either a row field or a fixed text.
struct InboxBlockRow
{
    QString caption;
    QString field;
    QString text;
};
// A company block: the title in a cell at the left, then one 20-high row per entry.
void addInboxCompanyBlock(report::Band &band, const QString &prefix, const QRectF &area,
                          const QString &title, const QList<InboxBlockRow> &rows);

// The "특기사항" row of a header remark at `top` of the band: a frame as wide as `width` with
// the caption and the label `labelName` 593 wide, which prints the row field `field` 12 high per
// wrapped line; the frame and the band grow with it.
void addInboxRemarkRow(report::Band &band, qreal top, qreal width, const QString &labelName,
                       const QString &field);

// The lines a remark wraps into in a box of that width (at least one).
int inboxRemarkLines(const QString &remark, const report::FontSpec &font, qreal width);

report::FontSpec inboxPrintFont(qreal size, bool bold = false);

// A line's text that prints at 9 pt in `shortRect` while shorter than `longFrom` characters,
// else wrapped at 8 pt in `longRect`, in a smaller font when that does not hold it whole: two
// elements (`name`, `name` + "Long") of which the band shows one per line.
void addInboxShortLongText(report::Band &band, const QString &name, const QString &field,
                           const QRectF &shortRect, const QRectF &longRect, int longFrom);

// Adds TfrmQ307005, TfrmQ307002, TfrmQ302001 and TfrmQ302002 to the print-form registry.
void registerInboxPrints();
void registerOrderPrint();
void registerOrderSlipPrint();
void registerRfqPrints();

}   // namespace korvo
