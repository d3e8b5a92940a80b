/*
 * Turns a page range into page indexes and paints those pages in one QPainter session on a
 * printer. The range is resolved before the printer is touched, so an empty selection starts no
 * job. The default-printer entry point only finds a device and hands over to the general one.
 * Failure is reported through the return value, and no state is kept between calls.
 */
#include "platform/report/reportprinter.h"

#include "platform/report/pagepainter.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace korvo::report {

QList<int> ReportPrinter::selectedPages(int pageCount, const PrintRange &range)
{
    int from = range.fromPage > 0 ? range.fromPage : 1;
    int to = range.toPage > 0 ? range.toPage : pageCount;
    // A reversed range shrinks to its first page: 7 to 3 in a document of 10 pages gives index 6
    // alone.
    if (range.fromPage > 0 && range.toPage > 0 && to < from)
        to = from;
    // Only the end is clamped. A start past the document, such as 12 to 15 of 10 pages, leaves the
    // loop nothing to do and returns an empty list.
    to = std::min(to, pageCount);
    QList<int> pages;
    for (int p = from; p <= to; ++p)
        pages << p - 1;
    return pages;
}

bool ReportPrinter::print(const ReportDocument &document, QPrinter &printer,
                          const PrintRange &range, QString *error)
{
    const QList<int> pages = selectedPages(document.pageCount(), range);
    if (pages.isEmpty()) {
        if (error)
            *error = u"선택한 범위에 출력할 페이지가 없습니다."_s;
        return false;
    }
    const int copies = std::max(1, range.copies);
    printer.setDocName(document.title);
    printer.setFullPage(true);
    printer.setPageLayout(document.page.pageLayout());
    printer.setCopyCount(copies);
    // When the printer cannot make copies itself, the pages are sent as often as asked.
    const int rounds = printer.supportsMultipleCopies() ? 1 : copies;
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = u"프린터를 열 수 없습니다."_s;
        return false;
    }
    PagePainter::scaleToDevice(painter);
    bool first = true;
    for (int c = 0; c < rounds; ++c) {
        for (int p : pages) {
            // begin() has already opened the first sheet, so a new one is requested only between
            // pages; asking earlier would put out a blank sheet.
            if (!first && !printer.newPage()) {
                painter.end();
                if (error)
                    *error = u"프린터가 출력을 멈추었습니다."_s;
                return false;
            }
            first = false;
            PagePainter::paint(painter, document.pages[p]);
        }
    }
    return painter.end();
}

bool ReportPrinter::printToDefaultPrinter(const ReportDocument &document, const PrintRange &range,
                                          QString *error)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        if (error)
            *error = u"설정된 프린터가 없습니다."_s;
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    return print(document, printer, range, error);
}

}   // namespace korvo::report
