#pragma once

// What expressions, print conditions and band callbacks see while a report is laid out: the
// current row (of the sub-detail source first, then of the main rows), the sums, the page number
// and the print date. The page header sees the first row of its page, footers the last row
// printed before them.
#include "platform/data/decimal.h"
#include "platform/report/rowsource.h"

#include <QDate>
#include <QHash>

namespace korvo::report {

// The sub rows one sheet of a sub-detail section shows (SubDetailSection::sheetRows).
struct SubSheet
{
    int first = -1;   // index of its first sub row; -1 outside a sheet
    int count = 0;
    bool last = true;   // the main row's last sheet
};

class PrintContext
{
public:
    QVariant field(const QString &name) const;
    // The field as display text (a Decimal as numeric text, null as "").
    QString text(const QString &name) const;
    // Current value of a named sum ("0" before any row; null, or empty text, for an unknown name).
    Decimal sumValue(const QString &name) const;
    QString sum(const QString &name) const { return sumValue(name).toText(); }
    int pageNumber() const { return m_page; }
    QDate printDate() const { return m_printDate; }
    // Index of the current main row, -1 before the first.
    int row() const { return m_row; }
    int subRow() const { return m_subRow; }
    const RowSource *rows() const { return m_rows; }
    // The sub rows of the current main row while they print (null otherwise), and the sheet.
    const RowSource *subRowSource() const { return m_subRows; }
    const SubSheet &sheet() const { return m_sheet; }
    // While a band is placed: no band of its kind came before it on this page (a line that
    // opens a continuation page). Read by place-time expressions (Element::placeTime).
    bool firstOfKindOnPage() const { return m_firstOfKind; }

    // Set by the layout.
    void setRows(const RowSource *rows) { m_rows = rows; }
    void setRow(int row) { m_row = row; }
    void setSubRows(const RowSource *rows, int row)
    {
        m_subRows = rows;
        m_subRow = row;
    }
    void setSheet(const SubSheet &sheet) { m_sheet = sheet; }
    void setPage(int page) { m_page = page; }
    void setPrintDate(const QDate &date) { m_printDate = date; }
    void setSums(const QHash<QString, Decimal> *sums) { m_sums = sums; }
    void setFirstOfKindOnPage(bool first) { m_firstOfKind = first; }

private:
    const RowSource *m_rows = nullptr;
    int m_row = -1;
    const RowSource *m_subRows = nullptr;
    int m_subRow = -1;
    SubSheet m_sheet;
    int m_page = 0;
    QDate m_printDate;
    const QHash<QString, Decimal> *m_sums = nullptr;
    bool m_firstOfKind = false;
};

}   // namespace korvo::report
