#pragma once

// Prints a laid-out report through QPrinter: a page range (1-based, 0 for "all"; a last page
// below the first prints the first page only) and a number of copies. The default printer of the
// system (CUPS) is used unless a printer is given.
#include "platform/report/reportdocument.h"

class QPrinter;

namespace korvo::report {

struct PrintRange
{
    int fromPage = 0;   // 0: from the first page
    int toPage = 0;     // 0: to the last page
    int copies = 1;
};

class ReportPrinter
{
public:
    // Pages (0-based indexes) that a range selects in a document of pageCount pages.
    static QList<int> selectedPages(int pageCount, const PrintRange &range);
    static bool print(const ReportDocument &document, QPrinter &printer, const PrintRange &range,
                      QString *error = nullptr);
    static bool printToDefaultPrinter(const ReportDocument &document, const PrintRange &range,
                                      QString *error = nullptr);
};

}   // namespace korvo::report
