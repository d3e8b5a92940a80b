#pragma once

// The half-page statement sheet (two copies of ten line rows), for the statement prints and for
// the statements that follow a tax invoice in its range print.
#include "platform/data/decimal.h"
#include "platform/report/band.h"

#include <QImage>

#include <array>
#include <optional>

namespace korvo {

namespace report {
class BandOccurrence;
class RowSource;
}

struct StatementHalfParts
{
    bool linked = false;   // lines dated by their statement, under the invoice's date
    bool old = false;      // company names on one line
    QImage seal;
};

// Both copies on the band, which becomes the sheet's height.
void addStatementHalfSheet(report::Band &band, qreal width, const StatementHalfParts &parts);

struct StatementHalfSheetText
{
    QString date, number, site;
    std::optional<QString> refer;    // "참고/사항"; none: the first line's smrefer1
    std::array<Decimal, 3> totals;   // supply amount, tax, total: on the last sheet only
    bool last = true;
};
// Fills a sheet with `count` lines from `first`.
void fillStatementHalfSheet(report::BandOccurrence &o, const report::RowSource &lines, int first,
                            int count, const StatementHalfParts &parts,
                            const StatementHalfSheetText &text);

}   // namespace korvo
