#pragma once

// Writes a laid-out report to a PDF file: A4 pages of the report's orientation, one per page of
// the document, its title as the PDF title.
#include "platform/report/reportdocument.h"

#include <QByteArray>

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

// A font shows a hanja such as 日 and its radical form ⽇ with one glyph; the PDF's map from
// glyphs back to text names the lowest code, the radical, so copied or searched text reads
// radicals. The PDF as written, with every radical of those maps replaced by the unified
// ideograph it stands for (its compatibility form) and the stream lengths and cross-reference
// offsets moved to match. A PDF without such a map comes back as it is.
QByteArray unifyRadicalsInTextMaps(const QByteArray &pdf);

}   // namespace korvo::report
