#pragma once

// The tax-invoice page "(별지 제11호 서식)": one A4 band of 190 x 277 mm holding the invoice twice,
// the supplier's copy above with red captions and frames, the buyer's copy below in blue, the
// data black. The one-invoice print and the range prints build and fill the same page. Element
// names end in the copy (0 upper, 1 lower); the item cells are qr11..qr47 (upper) and qb11..qb47.
#include "platform/report/band.h"
#include "reports/taxinvoice_text.h"

#include <QImage>

namespace korvo {

namespace report {
class BandOccurrence;
class RowSource;
}

inline constexpr qreal taxInvoicePageHeight = 1047;   // 277 mm in layout units
inline constexpr qreal taxInvoiceCopyPitch = 529;     // the lower copy's offset

struct TaxInvoicePageLayout
{
    bool sales = true;   // sales: the member in the left block, seal at 308; purchase: at 626
    QImage seal;         // null: no seal
};

// Draws one copy with its top at `top`, captions and frames in `colour`.
void addTaxInvoiceCopy(report::Band &band, int copy, qreal top, const QColor &colour,
                       const TaxInvoicePageLayout &layout);
// Sets up the band as the whole page: both copies.
void addTaxInvoicePage(report::Band &band, const TaxInvoicePageLayout &layout);

// What one invoice shows on its page.
struct TaxInvoicePageData
{
    std::array<QString, 6> left, right;   // registration number, name, owner, address, type, item
    QString book, volume;
    QStringList serial;   // four boxes
    QString year, month, day;
    int blankCount = 0;
    QStringList kumk, vat;   // ten and nine boxes
    QString site;
    QList<TaxItemRow> rows;
    QString total, cash, cheque, note, credit;
    bool receipt = true;   // circle "영수", else "청구"
};

// The page's data of an invoice row (party columns eno, p_ename, ... and cno, cname, ..., the
// header's tm* columns) and its lines. An amount with more digits than its boxes gives an error
// text instead.
struct TaxInvoicePageInput
{
    bool sales = true;
    bool receipt = true;
    QString site;
    QList<TaxInvoiceLine> lines;
};
TaxInvoicePageData taxInvoicePageData(const report::RowSource &rows, int row,
                                      const TaxInvoicePageInput &input, QString *error);

// Fills both copies of one occurrence of the page.
void fillTaxInvoicePage(report::BandOccurrence &o, const TaxInvoicePageData &d);

}   // namespace korvo
