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
            *error = u"PDF 파일을 만들 수 없습니다: %1 (%2)"_s.arg(fileName, file.errorString());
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
            *error = u"출력할 페이지가 없습니다."_s;
        return false;
    }
    QPdfWriter writer(device);
    writer.setTitle(document.title);
    writer.setCreator(u"korvo"_s);
    writer.setPageLayout(document.page.pageLayout());
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = u"PDF 파일을 만들 수 없습니다."_s;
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

}   // namespace korvo::report
