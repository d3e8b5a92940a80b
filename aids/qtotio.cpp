/*
 * Turns the sales and purchase calendar's snapshot into a printable month page with the totals at
 * its head. The registered factory takes the snapshot from its owner window, and gives no form
 * when the owner is not a TotCalendarSource.
 */
#include "aids/qtotio.h"

#include "app/core/commproc.h"
#include "app/print/reportrun_form.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A line with an amount gets its mark, "1,000" becoming "출1,000"; a blank one gets two spaces
// instead, so no mark stands without a figure.
QString prefixed(const QString &mark, const QString &line)
{
    return (line.trimmed().isEmpty() ? u"  "_s : mark) + line;
}

}   // namespace

CalendarPrint qTotIOPrint(const TotCalendarSnapshot &month)
{
    CalendarPrint print;
    print.title = month.yearText + u" 년  "_s + month.monthText + u" 월"_s;
    print.figureLines = true;
    // The third figure is sales less purchases: 500 and 300 give 200, and it turns negative when
    // purchases are larger.
    print.headLines = {
        month.statementsBasis ? u"거래명세서/입고 기준"_s : u"세금계산서 기준"_s,
        u"매 출 계:"_s + fFormatAmountW(month.btot, 16),
        u"매 입 계:"_s + fFormatAmountW(month.gtot, 16),
        u"차 감 계:"_s + fFormatAmountW(month.btot - month.gtot, 16),
        u"(Vat 포함)"_s,
    };
    for (size_t i = 0; i < month.cells.size(); ++i) {
        const TotCalendarSnapshot::Cell &from = month.cells[i];
        CalendarPrintCell &to = print.cells[i];
        to.shown = from.shown;
        if (!from.shown)
            continue;
        to.day = from.day;
        // A shown day has two lines even when both are blank, sales first and purchases second.
        to.lines = {prefixed(u"출"_s, from.lineB), prefixed(u"입"_s, from.lineG)};
    }
    return print;
}

void registerQTotIO()
{
    PrintFormRegistry::instance().add(
        u"TfrmQTotIO"_s, u"매출/매입 달력 "_s,
        [](AppContext &, const PrintRequest &, QObject *owner) -> std::unique_ptr<PrintForm> {
            const auto *source = dynamic_cast<const TotCalendarSource *>(owner);
            if (!source)
                return nullptr;
            return std::make_unique<CalendarPrintForm>(u"qrptQnote"_s,
                                                       qTotIOPrint(source->totCalendarSnapshot()));
        });
}

}   // namespace korvo
