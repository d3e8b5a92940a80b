#pragma once

// The slip-print head ("pPrintSlip"): a print form that prints from an entry window names the
// member's option row of its report (rptoptions), and the head shows that row's approval lines
// on every page, its title, the print date and page number, the ISO text, paper text and company
// name at their positions in the page foot, and its margins. The geometry is the report
// runner's (app/print/reportrun_layout.h).
#include "platform/data/result.h"

#include <QString>
#include <QStringList>

namespace korvo {

class Connection;

namespace report {
class Report;
}

// The option row of one report for the member, with the approvers of its two lines.
struct SlipPrintOptions
{
    bool found = false;   // the member has an option row; else the catalogue's defaults
    QString rotitle;      // without an option row: the catalogue's riname
    QString rosicode1, rosicode2;
    QString roisono, ropsize;
    QString roposiso, ropospsize, roposename;
    QString rotmargin, rolmargin, robmargin;
    QStringList approvers1;   // sdname of the lines in use, in sdseq order
    QStringList approvers2;
};

// Reads the member's option row of the report id and its approval lines (vw_signc, in sdseq
// order). A failed query is an error.
Result<SlipPrintOptions> readSlipPrintOptions(Connection &conn, const QString &memberId,
                                              const QString &reportId);

// Adds the slip-print head to the report: approval boxes and title into the band `headBand`
// (which grows when two approval lines need room; the band's own items move down), print date
// ("yyyymmdd" of the server) and page number; ISO text, paper text and company name into
// `footBand` by their positions; the option row's margins (10 mm when empty). Sets the title.
void pPrintSlip(report::Report &rpt, const QString &headBand, const QString &footBand,
                const SlipPrintOptions &options, const QString &serverDate,
                const QString &companyName);

}   // namespace korvo
