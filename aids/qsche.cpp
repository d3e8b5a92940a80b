/*
 * Turns the schedule window's snapshot of a month into a printable calendar page, and registers a
 * form that takes the snapshot from its owner when the print is created.
 */
#include "aids/qsche.h"

#include "app/print/reportrun_form.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {

CalendarPrint qSchePrint(const ScheCalendarSnapshot &month)
{
    CalendarPrint print;
    print.title = month.yearText + u" 년  "_s + month.monthText + u" 월"_s;
    // Cells correspond by index; a hidden one passes on no day or memo.
    for (size_t i = 0; i < month.cells.size(); ++i) {
        const ScheCalendarSnapshot::Cell &from = month.cells[i];
        CalendarPrintCell &to = print.cells[i];
        to.shown = from.shown;
        if (!from.shown)
            continue;
        to.day = from.day;
        // Splitting an empty text would give one empty line, so a day without a memo is left with
        // no lines at all.
        if (!from.memo.isEmpty())
            to.lines = from.memo.split(u'\n');
    }
    return print;
}

void registerQSche()
{
    PrintFormRegistry::instance().add(
        u"TfrmQSche"_s, u"일정출력"_s,
        [](AppContext &, const PrintRequest &, QObject *owner) -> std::unique_ptr<PrintForm> {
            const auto *source = dynamic_cast<const ScheCalendarSource *>(owner);
            if (!source)
                return nullptr;
            return std::make_unique<CalendarPrintForm>(u"qrptQSche"_s,
                                                       qSchePrint(source->scheCalendarSnapshot()));
        });
}

}   // namespace korvo
