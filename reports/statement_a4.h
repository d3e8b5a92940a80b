#pragma once

// The bands of the A4 statement, for the statement prints and for the statements that follow
// a tax invoice in its range print: the full head (with its short form of later pages), the
// ruled line band and the totals block.
#include "platform/data/decimal.h"
#include "platform/report/band.h"

#include <QImage>

#include <array>
#include <functional>

namespace korvo {

namespace report {
class PrintContext;
}

struct StatementA4Parts
{
    bool linked = false;   // the statements of an invoice, under its date and number
    bool old = false;      // company names on one line
    QString copyCaption;
    QImage seal;
    // Supply amount, tax and total of the document the context is on (the head shows the total).
    std::function<std::array<Decimal, 3>(const report::PrintContext &)> totals;
    // The site cell beside "비    고".
    std::function<QString(const report::PrintContext &)> site;
    // The "참고/사항" text; none: the line's smrefer1.
    std::function<QString(const report::PrintContext &)> refer;
};

void addStatementA4Head(report::Band &head, report::Band &shortHead, qreal width,
                        const StatementA4Parts &parts);
void addStatementA4Line(report::Band &band, const StatementA4Parts &parts);
void addStatementA4Totals(report::Band &band, qreal width, const StatementA4Parts &parts);

}   // namespace korvo
