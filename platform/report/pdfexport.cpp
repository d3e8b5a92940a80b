#include "platform/report/pdfexport.h"

#include "platform/report/pagepainter.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

namespace korvo::report {

bool PdfExport::write(const ReportDocument &document, const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const bool ok = write(document, &file, error);
    file.close();
    if (!ok)
        file.remove();
    return ok;
}

bool PdfExport::write(const ReportDocument &document, QIODevice *device, QString *error)
{
    if (document.isEmpty()) {
        if (error)
            *error = u"The report has no pages."_s;
        return false;
    }
    QPdfWriter writer(device);
    writer.setTitle(document.title);
    writer.setCreator(u"korvo"_s);
    writer.setPageLayout(document.page.pageLayout());
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = u"The PDF file cannot be written."_s;
        return false;
    }
    PagePainter::scaleToDevice(painter);
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        PagePainter::paint(painter, document.pages[i]);
    }
    return painter.end();
}

} // namespace korvo::report
