#pragma once

// Writes a laid-out report to a PDF file: A4 pages of the report's orientation, one per page of
// the document, its title as the PDF title.
#include "platform/report/reportdocument.h"

class QIODevice;

namespace korvo::report {

class PdfExport
{
public:
    // False with a message when the file cannot be written or the report has no pages.
    static bool write(const ReportDocument &document, const QString &fileName,
                      QString *error = nullptr);
    static bool write(const ReportDocument &document, QIODevice *device, QString *error = nullptr);
};

}   // namespace korvo::report
