/*
 * Computes where each item of the common page head and foot goes, as plain boxes without touching
 * the report engine. Text sizes and byte lengths come in through HeadMetrics, and the results go
 * out as HeadItem lists that the caller turns into elements. planReportHead works in a fixed
 * order: approval blocks, title, band growth, then date and page number, since each step depends
 * on positions settled before it. The small functions at the end interpret the centre's margin and
 * page range settings and recognise common head items by name.
 */
#include "app/print/reportrun_layout.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr unsigned int kWhite = 0xffffffu;
constexpr unsigned int kSilver = 0xc0c0c0u;
constexpr unsigned int kBlack = 0x000000u;

HeadItem shape(const QString &name, LayoutBox box, unsigned int brush)
{
    HeadItem item;
    item.name = name;
    item.kind = HeadItemKind::Shape;
    item.box = box;
    item.brush = brush;
    return item;
}

HeadItem label(const QString &name, const QString &text, int fontSize, bool bold, LayoutBox box)
{
    HeadItem item;
    item.name = name;
    item.kind = HeadItemKind::Label;
    item.text = text;
    item.fontSize = fontSize;
    item.bold = bold;
    item.box = box;
    return item;
}

// An auto-sized label: its size comes from its text.
HeadItem autoLabel(const QString &name, const QString &text, int fontSize, bool bold, int left,
                   int top, const HeadMetrics &metrics)
{
    const QSize size = metrics.textSize(text, fontSize, bold);
    return label(name, text, fontSize, bold, {left, top, size.width(), size.height()});
}

int approverCount(const ApprovalLine &line)
{
    // An unticked line counts as zero approvers, which makes the planner leave out its whole
    // block; titles beyond kMaxApprovers are dropped.
    return line.ticked ? int(std::min<qsizetype>(line.titles.size(), kMaxApprovers)) : 0;
}

// One approval block: the narrow box with "결\r\r재", then a title box, a signing box and the
// title label per approver, each box overlapping the previous one by a pixel.
void addApprovalBlock(QList<HeadItem> &items, const ApprovalLine &line, bool second, int x, int y,
                      const HeadMetrics &metrics)
{
    const QString narrow = second ? u"Sign21"_s : u"Sign01"_s;
    const QString titleBox = second ? u"shpSign10"_s : u"shpSign00"_s;
    const QString signBox = second ? u"shpSign11"_s : u"shpSign01"_s;
    const QString titleLabel = second ? u"qlblSign11"_s : u"qlblSign01"_s;

    const LayoutBox head{x, y, 20, 64};
    items.append(shape(u"shp"_s + narrow, head, kWhite));
    HeadItem side = autoLabel(u"qlbl"_s + narrow, u"결\r\r재"_s, 9, false, x + 4, y + 14, metrics);
    // The measured height is replaced by a fixed 40, which fits the 64-pixel box from y + 14 to y
    // + 54.
    side.box.height = 40;
    items.append(side);

    LayoutBox previous = head;
    const int count = approverCount(line);
    for (int n = 0; n < count; ++n) {
        // Each approver adds 44 pixels: 45 for the box less the shared border. With x = 547 the
        // boxes start at 566, 610 and 654.
        const int left = previous.right() - 1;
        const QString title = line.titles.at(n);
        const LayoutBox top{left, y, 45, 20};
        items.append(shape(titleBox + QString::number(n), top, kWhite));
        // Starts on the last pixel row of the title box and ends at y + 64, level with the narrow
        // box on the left.
        items.append(shape(signBox + QString::number(n), {left, y + 19, 45, 45}, kWhite));
        // Long titles get the smaller font so they fit the 45-pixel box. Hangul takes two bytes
        // each, so three syllables (6 bytes) stay at size 9 and four (8 bytes) drop to 7.
        const int size = metrics.byteLength(title) < 8 ? 9 : 7;
        items.append(
            label(titleLabel + QString::number(n), title, size, false, {left, y + 4, 45, 17}));
        previous = top;
    }
}

// Left edge of an item of the given width at footer position "0", "1" or "2".
int footLeft(const QString &position, int bandWidth, int width)
{
    // In a band of 700, an item 100 wide lands at 299 for "1" and at 599 for "2"; any other value,
    // including an empty one, puts it at the left edge.
    if (position == u"1")
        return (bandWidth - width) / 2 - 1;
    if (position == u"2")
        return bandWidth - width - 1;
    return 0;
}

}   // namespace

QString printDateText(const QString &yyyymmdd)
{
    // "20240315" becomes "2024.03.15". The input is not checked; an empty date gives just the two
    // dots.
    return yyyymmdd.mid(0, 4) + u'.' + yyyymmdd.mid(4, 2) + u'.' + yyyymmdd.mid(6, 2);
}

HeadPlan planReportHead(const HeadSpec &req, const HeadMetrics &metrics)
{
    HeadPlan plan;
    plan.bandHeight = req.bandHeight;
    const int width = req.bandWidth;

    // Approval lines: both blocks start at the same x, right-aligned for the longer line.
    int t = 0;
    int x = 0;
    int blockBottom = 0;
    if (req.fromCentre) {
        t = std::max(approverCount(req.line1), approverCount(req.line2));
        // Leaves room for the narrow box and t approver boxes, ending one pixel short of the
        // band's edge: width 700 with three approvers gives x = 547 and a right end at 699.
        x = width - 44 * t - 21;
        const bool firstDrawn = approverCount(req.line1) > 0;
        if (firstDrawn) {
            addApprovalBlock(plan.items, req.line1, false, x, 0, metrics);
            blockBottom = 64;
        }
        if (approverCount(req.line2) > 0) {
            // The second block sits 9 pixels below the first, or moves up to the top when the
            // first is not drawn. With both, the bottom is at 73 + 64 = 137.
            const int y = firstDrawn ? 64 + 9 : 0;
            addApprovalBlock(plan.items, req.line2, true, x, y, metrics);
            blockBottom = y + 64;
        }
    }

    // Title box centred in the band, moved left of the approval block when it would touch it.
    const QSize titleSize = metrics.textSize(req.title, 14, true);
    LayoutBox box{0, 0, titleSize.width() + 80, titleSize.height() + 15};
    box.left = (width - box.width) / 2 - 1;
    // Keeps 9 pixels between title and approvals. With width 700 and x = 547, a box 380 wide
    // starts at 159 and ends at 539; 548 is past 547, so it moves to 158.
    if (req.fromCentre && t >= 1 && box.right() + 9 > x)
        box.left = x - 9 - box.width;
    // The black box, offset by 5 pixels, is the title's shadow and goes in ahead of the silver box
    // and the text.
    plan.items.append(
        shape(u"shpTitle2"_s, {box.left + 5, box.top + 5, box.width, box.height}, kBlack));
    plan.items.append(shape(u"shpTitle1"_s, box, kSilver));
    plan.items.append(label(u"qlblTitle"_s, req.title, 14, true,
                            {(box.width - titleSize.width()) / 2 - 1 + box.left,
                             (box.height - titleSize.height()) / 2 + box.top, titleSize.width(),
                             titleSize.height()}));

    // Keep at least 26 pixels under the approval block.
    if (req.fromCentre && blockBottom > 0 && blockBottom - (plan.bandHeight - 26) > 0) {
        // Those 26 pixels hold the two 13-pixel rows for page number and date. A block bottom of
        // 64 in a band 80 high gives 64 - 54 = 10, so the band becomes 90 high; a band with enough
        // room is not shrunk.
        plan.growth = blockBottom - (plan.bandHeight - 26);
        plan.bandHeight += plan.growth;
    }

    // Print date and page number in the band's lower right corner.
    const LayoutBox date{width - 135, plan.bandHeight - 13, 70, 12};
    const LayoutBox page{date.left, date.top - 13, 70, 12};
    const bool showDate = !req.fromCentre || req.showPrintDate;
    const bool showPage = !req.fromCentre || req.showPageNumber;
    HeadItem dateLabel = label(u"qlblDate"_s, u"출력일자 : "_s, 9, false, date);
    HeadItem dateValue = label(u"qlblDate2"_s, printDateText(req.printDate), 9, false,
                               {date.right(), date.top, 65, 17});
    HeadItem pageLabel = label(u"qlblPageNo"_s, u"페 이 지 : "_s, 9, false, page);
    HeadItem pageValue;
    pageValue.name = u"qsysPageNo"_s;
    pageValue.kind = HeadItemKind::PageNumber;
    pageValue.box = {dateValue.box.left, page.top, 65, 17};
    pageValue.rightAligned = true;
    // Label and value are switched together; hidden ones stay in the plan with printed off.
    dateLabel.printed = dateValue.printed = showDate;
    pageLabel.printed = pageValue.printed = showPage;
    plan.items << dateLabel << dateValue << pageLabel << pageValue;
    return plan;
}

QList<HeadItem> planReportFoot(const FootSpec &req, const HeadMetrics &metrics)
{
    const int width = req.bandWidth;
    QList<HeadItem> items;
    if (!req.fromCentre) {
        // Outside the centre the foot is just the company name, right-aligned at the top of the
        // band; the left edge can be set only after the text has been measured.
        HeadItem company = autoLabel(u"qlblCompany"_s, req.companyName, 9, false, 0, 0, metrics);
        company.box.left = width - company.box.width - 1;
        items.append(company);
        return items;
    }

    const int top = req.bandHeight - 22;
    HeadItem iso = autoLabel(u"qlblIso"_s, req.isoText, 9, false, 0, top, metrics);
    HeadItem paper = autoLabel(u"qlblPaper"_s, req.paperText, 9, false, 0, top, metrics);
    HeadItem company = autoLabel(u"qlblCompany"_s, req.companyName, 9, false, 0, top, metrics);
    iso.box.left = footLeft(req.posIso, width, iso.box.width);
    paper.box.left = footLeft(req.posPaper, width, paper.box.width);

    const bool withLogo = !req.logoFile.isEmpty();
    HeadItem logo;
    if (withLogo) {
        logo.name = u"qimgCompany"_s;
        logo.kind = HeadItemKind::Picture;
        logo.text = req.logoFile;
        logo.box = {0, top, req.logoSize.width(), req.logoSize.height()};
        // Logo and name are placed as a pair, 3 pixels apart. With width 700, name 100 and logo
        // 40, position "2" puts the logo at 556 and the name at 599. In position "1" the logo
        // starts where the name alone would have started, and the name follows it.
        const int nameWidth = company.box.width;
        if (req.posName == u"1")
            logo.box.left = (width - nameWidth) / 2 - 1;
        else if (req.posName == u"2")
            logo.box.left = width - nameWidth - logo.box.width - 4;
        company.box.left = logo.box.right() + 3;
    } else {
        company.box.left = footLeft(req.posName, width, company.box.width);
    }

    // Each ticked or unticked slot shows or hides the item it names; a later slot wins.
    for (const FooterSlot &slot : req.slots) {
        // Item 1 switches the logo along with the company name. Other numbers are ignored, and an
        // item that no slot mentions keeps HeadItem's default.
        if (slot.item == 0)
            iso.printed = slot.ticked;
        else if (slot.item == 1)
            company.printed = logo.printed = slot.ticked;
        else if (slot.item == 2)
            paper.printed = slot.ticked;
    }
    items << iso << paper;
    if (withLogo)
        items << logo;
    items << company;
    return items;
}

bool isCommonHeadItem(const QString &name)
{
    // The prefixes must be lower case because the name is lowered before comparing. Numbered names
    // are covered too: "qlblDate2" matches "qlbldate".
    static const QStringList prefixes{u"shpsign"_s,   u"qlblsign"_s,  u"shptitle"_s,
                                      u"qlbltitle"_s, u"qlbldate"_s,  u"qlblpageno"_s,
                                      u"qlbliso"_s,   u"qlblpaper"_s, u"qlblcompany"_s,
                                      u"qsyspageno"_s};
    const QString lower = name.toLower();
    for (const QString &prefix : prefixes) {
        if (lower.startsWith(prefix))
            return true;
    }
    return false;
}

int marginOrDefault(const QString &column)
{
    bool ok = false;
    const int value = column.trimmed().toInt(&ok);
    // Empty text, words and fractions such as "12.5" fall back to 10, while a valid "0" is kept as
    // 0.
    return ok ? value : 10;
}

PageRange pageRangeFor(bool all, bool selected, double fromPage, double toPage)
{
    // "All" wins when both flags are set, and the default range is also returned when neither is.
    if (all || !selected)
        return {};
    PageRange range{int(std::lround(fromPage)), int(std::lround(toPage))};
    // A reversed range collapses to its first page: 5 to 3 becomes 5 to 5.
    if (range.last < range.first)
        range.last = range.first;
    return range;
}

}   // namespace korvo
