/*
 * Turns the planner's head and foot items into report elements and adds them to a band.
 * addPlannedHead and addPlannedFoot copy the band's size into the spec, let the planner compute
 * the boxes with the measurements from reportEngineMetrics, and convert each item through
 * headElement. Measuring and drawing share reportHeadFont, which keeps the computed boxes in step
 * with the printed text.
 */
#include "app/print/reportrun_head.h"

#include "platform/os/cp949.h"
#include "platform/report/band.h"
#include "platform/report/textmeasure.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

report::FontSpec reportHeadFont(int size, bool bold)
{
    report::FontSpec font;
    font.family = u"굴림체"_s;
    font.size = size;
    font.bold = bold;
    return font;
}

bool isApprovalHeadItem(const QString &name)
{
    // Matches the names given in addApprovalBlock, case included. The title, date and page items
    // have other prefixes and so print on every page.
    return name.startsWith(u"shpSign"_s) || name.startsWith(u"qlblSign"_s);
}

report::Element headElement(const HeadItem &item, bool firstPageOnly)
{
    const QRectF rect(item.box.left, item.box.top, item.box.width, item.box.height);
    report::Element e;
    switch (item.kind) {
    case HeadItemKind::Shape:
        e = report::Element::rectangle(item.name, rect, QColor::fromRgb(item.brush));
        break;
    case HeadItemKind::Label:
        e = report::Element::label(item.name, item.text, rect)
                .withFont(reportHeadFont(item.fontSize, item.bold))
                .aligned(Qt::AlignHCenter | Qt::AlignTop)
                .wrapped(item.wordWrap);
        break;
    case HeadItemKind::PageNumber:
        e = report::Element::systemValue(item.name, report::SystemValue::PageNumber, rect)
                .withFont(reportHeadFont(item.fontSize, item.bold))
                .aligned(Qt::AlignRight | Qt::AlignTop);
        break;
    // For a picture, the item's text holds the file path.
    case HeadItemKind::Picture:
        e = report::Element::image(item.name, report::Element::pictureFromFile(item.text), rect);
        break;
    }
    // An item that is switched off is still added to the band, just invisible.
    e.visible = item.printed;
    e.firstPageOnly = firstPageOnly && isApprovalHeadItem(item.name);
    return e;
}

}   // namespace

HeadMetrics reportEngineMetrics()
{
    HeadMetrics metrics;
    metrics.textSize = [](const QString &text, int size, bool bold) {
        const report::FontSpec font = reportHeadFont(size, bold);
        // One line more than there are breaks, so text without a break, even empty text, counts as
        // one line. Sizes are rounded up to whole pixels so the box is not smaller than the
        // measured text.
        const int lines = int(report::TextMeasure::normalizedBreaks(text).count(u'\n')) + 1;
        return QSize(int(std::ceil(report::TextMeasure::width(text, font))),
                     int(std::ceil(lines * report::TextMeasure::lineHeight(font))));
    };
    metrics.byteLength = [](const QString &text) { return cp949::byteLength(text); };
    return metrics;
}

void addPlannedHead(report::Band &band, HeadSpec wanted, qreal bodyWidth,
                    bool approvalsFirstPageOnly)
{
    wanted.bandWidth = int(bodyWidth);
    wanted.bandHeight = int(band.height);
    const HeadPlan plan = planReportHead(wanted, reportEngineMetrics());
    // Grow before adding: the planned positions already refer to the taller band, so the new items
    // must not be shifted. The filter also keeps common head items that the form brought along
    // where they are.
    if (plan.growth > 0) {
        band.grow(plan.growth, [](const report::Element &e) { return !isCommonHeadItem(e.name); });
    }
    for (const HeadItem &item : plan.items)
        band.add(headElement(item, approvalsFirstPageOnly));
}

void addPlannedFoot(report::Band &band, FootSpec wanted, qreal bodyWidth)
{
    // The foot band keeps its height; the planner places the items within it.
    wanted.bandWidth = int(bodyWidth);
    wanted.bandHeight = int(band.height);
    for (const HeadItem &item : planReportFoot(wanted, reportEngineMetrics()))
        band.add(headElement(item, false));
}

}   // namespace korvo
