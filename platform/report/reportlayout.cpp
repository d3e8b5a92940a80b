/*
 * Turns a report definition and its rows into pages of positioned items. run() checks each row for
 * group breaks, adds it to the sums and prints it. Every printed band goes through resolve(),
 * which settles its content and height, and then place(), which writes its items at m_y and moves
 * m_y down. startPage() and finishPage() must alternate, because the footer resolved at the start
 * of a page is printed at its end. The shared print context must stand on the right row, sub row
 * and page before a band is resolved.
 */
#include "platform/report/reportlayout.h"

#include "platform/report/numbervalue.h"
#include "platform/report/textmeasure.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo::report {

namespace {

// Whatever is neither rectangle nor ellipse becomes a line, so callers must sort out texts and
// pictures first.
PageItem shapeItem(const Element &e, const QRectF &rect)
{
    PageItem item;
    item.kind = e.kind == ElementKind::Rectangle ? ItemKind::Rectangle
                : e.kind == ElementKind::Ellipse ? ItemKind::Ellipse
                                                 : ItemKind::Line;
    item.name = e.name;
    item.rect = rect;
    item.penColor = e.penColor;
    item.penWidth = e.penWidth;
    item.penStyle = e.penStyle;
    item.brushColor = e.brushColor;
    return item;
}

// The font, smaller by tenths of a point, in which each line of the text fits the width (the
// floor at most).
FontSpec fittingFont(const QString &text, const FontSpec &font, qreal width)
{
    FontSpec fit = font;
    const qreal drawn = TextMeasure::width(text, font);
    // Half a unit of tolerance absorbs rounding in the measured width. A drawn width of zero must
    // not reach the division below.
    if (drawn <= width + 0.5 || drawn <= 0)
        return fit;
    // Scales in proportion and rounds down to a tenth: 10 points drawn 130 wide for a box of 100
    // give 7.69, so 7.6, if the floor is lower. Text widths need not shrink evenly with the size,
    // so the loop then takes off tenths until the text fits.
    fit.size = std::max(Element::kShrinkFloor, std::floor(font.size * width / drawn * 10) / 10);
    while (fit.size > Element::kShrinkFloor && TextMeasure::width(text, fit) > width + 0.5)
        fit.size = std::max(Element::kShrinkFloor, fit.size - 0.1);
    return fit;
}

// Whether the text fits the box's width on one line, shrunk to the floor at most.
bool fitsOneLine(const QString &text, const FontSpec &font, const QRectF &box)
{
    return TextMeasure::width(text, fittingFont(text, font, box.width())) <= box.width() + 0.5;
}

// The lines of a wrapped text in the largest font, not above `font` nor below the floor, whose
// lines all fit the box; `font` becomes that font.
QStringList fittingWrappedLines(const QString &text, const QSizeF &box, FontSpec &font)
{
    const auto fits = [&box](const QStringList &lines, const FontSpec &f) {
        return lines.size() * TextMeasure::lineHeight(f) <= box.height() + 0.5;
    };
    QStringList lines = TextMeasure::lines(text, font, box.width(), true);
    // The text is wrapped anew at each size, since a smaller font may need fewer lines; the lines
    // returned therefore belong to the font left in `font`. At the floor the loop ends even if the
    // lines are still too high, and place() cuts them.
    while (!fits(lines, font) && font.size > Element::kShrinkFloor) {
        font.size = std::max(Element::kShrinkFloor, font.size - 0.25);
        lines = TextMeasure::lines(text, font, box.width(), true);
    }
    return lines;
}

}   // namespace

ReportLayout::ReportLayout(const Report &report)
    : m_report(report)
{
    m_doc.title = report.title;
    m_doc.page = report.page;
    m_body = report.page.body();
    // The context gets pointers to the report's rows and to m_sums, and m_report is a reference,
    // so the report must outlive the layout.
    m_context.setRows(&report.rows);
    m_context.setPrintDate(report.printDate);
    m_context.setSums(&m_sums);
    // Each sum has an entry of 0 from the start, even if no row ever adds to it.
    for (const SumDef &s : report.sums)
        m_sums.insert(s.name, Decimal(0));
}

ReportDocument ReportLayout::run()
{
    const int rowCount = m_report.rows.rowCount();
    // The result then has its title and page setup but no pages.
    if (rowCount == 0 && !m_report.printIfEmpty)
        return m_doc;
    const int levels = int(m_report.groups.size());
    // The row is set before the first page starts, because that already resolves the page footer
    // and the headers; -1 stands for no row.
    m_context.setRow(rowCount > 0 ? 0 : -1);
    startPage(PageStart::First);

    QStringList keys(levels);
    for (int r = 0; r < rowCount; ++r) {
        m_context.setRow(r);
        QStringList newKeys;
        for (const Group &g : m_report.groups)
            newKeys << g.keyFor(m_context);
        // The outermost group whose key differs. On the first row it stays 0, so all groups open.
        // Keys A,1 followed by A,2 give 1 and end only the inner group; A,1 followed by B,1 gives
        // 0 and ends both, although the inner key is the same.
        int changed = 0;
        if (r > 0) {
            while (changed < levels && newKeys[changed] == keys[changed])
                ++changed;
            if (changed < levels) {
                // Footers belong to the group that ends, so they see its last row.
                m_context.setRow(r - 1);
                // Groups close from the innermost outwards, the reverse of the order in which
                // their headers are printed.
                for (int g = levels - 1; g >= changed; --g)
                    printBandAfterBlankRows(m_report.groups[g].footer, m_report.groups[g].blankRows,
                                            m_report.detail);
                m_context.setRow(r);
            }
        }
        if (changed < levels) {
            // Only now, after the footers, so that they still read the totals of the groups that
            // ended; the new headers see the restarted sums.
            resetSums(changed);
            for (int g = changed; g < levels; ++g)
                printGroupHeader(g);
        }
        keys = newKeys;

        // Before the detail is resolved: with values 5 and 7 the second detail reads 12, not 5.
        addSums(false);
        printBand(m_report.detail);
        if (m_report.subRows) {
            const RowSource sub = m_report.subRows(m_context);
            if (!m_report.subSection.enabled)
                printSubRows(sub);
            else if (m_report.subSection.sheetRows > 0)
                printSubSheets(sub);
            else
                printSubSection(sub);
            // The sub rows live only in this block, so the context must let go of them before they
            // are destroyed.
            m_context.setSubRows(nullptr, -1);
        }
    }
    if (rowCount > 0) {
        // The last row ends every open group, and the summary is printed with the context still on
        // that row.
        m_context.setRow(rowCount - 1);
        for (int g = levels - 1; g >= 0; --g)
            printBandAfterBlankRows(m_report.groups[g].footer, m_report.groups[g].blankRows,
                                    m_report.detail);
    }
    printBandAfterBlankRows(m_report.summary, m_report.summaryBlankRows, m_report.detail);
    finishPage();
    return std::move(m_doc);
}

void ReportLayout::startPage(PageStart how)
{
    // A page holds about as many items as the one before it; room for them is made at once.
    const qsizetype expected = m_doc.pages.isEmpty() ? 0 : m_doc.pages.last().items.size();
    m_doc.pages.append(ReportPage());
    m_doc.pages.last().items.reserve(expected);
    // The number must be right before any band is resolved, since resolve() tests it for bands of
    // the first page only.
    m_context.setPage(++m_pageNumber);
    m_y = m_body.top();
    // The footer comes before the headers because its height sets the lower limit: a body ending
    // at 1000 with a footer of 40 leaves m_bottom at 960.
    m_footer = resolve(m_report.pageFooter);
    m_bottom = m_body.bottom() - (m_footer ? m_footer->height() : 0);
    // Passing false keeps printBand() from breaking the page, so starting a page cannot start
    // another one, and headers do not count as body content.
    printBand(m_report.pageHeader, false);
    // While this is false, a band too tall for the page is placed anyway; otherwise it would leave
    // a page with nothing but headers behind.
    m_bodyContent = false;
    m_afterSection = false;
    if (m_inSection) {
        const SubDetailSection &section = m_report.subSection;
        // Only a page reached by overflow continues a section. A page started for the section
        // itself takes its full header.
        const bool continuation = how == PageStart::Overflow && section.headerContinuation;
        printBand(continuation ? *section.headerContinuation : section.header, false);
        return;
    }
    const bool continuation = how == PageStart::Overflow && m_report.columnHeaderContinuation;
    printBand(continuation ? *m_report.columnHeaderContinuation : m_report.columnHeader, false);
}

void ReportLayout::printSubRows(const RowSource &sub)
{
    for (int s = 0; s < sub.rowCount(); ++s) {
        m_context.setSubRows(&sub, s);
        addSums(true);
        printBand(m_report.subDetail);
    }
}

// The section's first page: a new one, unless nothing has been placed on this one yet.
void ReportLayout::newSectionPage()
{
    // Set before startPage(), which chooses between the section's header and the report's column
    // header by it.
    m_inSection = true;
    if (m_bodyContent) {
        finishPage();
        startPage(PageStart::Section);
    } else {
        printBand(m_report.subSection.header, false);
    }
}

void ReportLayout::printSubSection(const RowSource &sub)
{
    if (sub.rowCount() == 0)
        return;
    const SubDetailSection &section = m_report.subSection;
    // The first sub row is made current before the page starts, so the header printed there can
    // read it.
    m_context.setSubRows(&sub, 0);
    newSectionPage();
    for (int s = 0; s < sub.rowCount(); ++s) {
        m_context.setSubRows(&sub, s);
        addSums(true);
        printBand(m_report.subDetail);
    }
    printBandAfterBlankRows(section.footer, section.blankRows, m_report.subDetail);
    // Section mode ends only after the footer, which may itself overflow to a further page that
    // needs the section's header.
    m_inSection = false;
    // Read by printBand(), which then moves the next body band to a new page; startPage() clears
    // it.
    m_afterSection = true;
}

void ReportLayout::printSubSheets(const RowSource &sub)
{
    // run() comes here only with sheetRows above 0; with 0 the loop would never advance.
    const int perSheet = m_report.subSection.sheetRows;
    for (int first = 0; first < sub.rowCount(); first += perSheet) {
        // The last sheet may be shorter: 25 sub rows at 10 a sheet give runs of 10, 10 and 5.
        const int count = std::min(perSheet, sub.rowCount() - first);
        m_context.setSubRows(&sub, first);
        m_context.setSheet({first, count, first + count >= sub.rowCount()});
        // All rows of the run are added before its page is printed, so the header band reads sums
        // that include the whole sheet. Afterwards the context goes back to the first row of the
        // run.
        for (int s = first; s < first + count; ++s) {
            m_context.setSubRows(&sub, s);
            addSums(true);
        }
        m_context.setSubRows(&sub, first);
        newSectionPage();
        // The header band is placed as non-body and would not set this. Without it the next run
        // would be printed on the same page.
        m_bodyContent = true;   // the sheet fills its page
        m_inSection = false;
        m_afterSection = true;
    }
    // Bands printed after the sheets must not see the last run.
    m_context.setSheet({});
}

void ReportLayout::finishPage()
{
    if (!m_footer)
        return;
    // The footer is pinned to the bottom of the body, however far down the content reached;
    // startPage() sets m_y anew.
    m_y = m_body.bottom() - m_footer->height();
    place(*m_footer, false);
    // Emptied so that a second call for the same page prints nothing.
    m_footer.reset();
}

// The checks that need no callback come first. A band that yields nothing here also drops its
// child bands, because only place() goes on to the child.
std::optional<BandOccurrence> ReportLayout::resolve(const Band &band)
{
    if (!band.enabled || (band.firstPageOnly && m_pageNumber != 1))
        return std::nullopt;
    if (band.printIf && !band.printIf(m_context))
        return std::nullopt;
    // A band without height or elements still counts if it has a callback, which may fill it, or a
    // child, which is printed through it.
    if (band.height <= 0 && band.elements.isEmpty() && !band.beforePrint && !band.child)
        return std::nullopt;
    BandOccurrence occurrence(band, m_context);
    // The callback runs before measuring, as it may change the content or the height that
    // measure() starts from.
    if (band.beforePrint)
        band.beforePrint(occurrence);
    if (!occurrence.isVisible())
        return std::nullopt;
    occurrence.setHeight(measure(occurrence));
    return occurrence;
}

// Fits the elements' boxes to their content and returns the height the band needs. Only stretching
// texts raise it, and it never falls: a box at top 5 that needs three lines of 12 grows to 36 and
// ends at 41, so a band of 20 becomes 41. Automatic sizes change the element alone.
qreal ReportLayout::measure(BandOccurrence &occurrence) const
{
    qreal height = occurrence.height();
    for (ResolvedElement &r : occurrence.elements()) {
        const Element &e = *r.element;
        if (!r.visible)
            continue;
        // One picture pixel counts as one layout unit.
        if (e.kind == ElementKind::Picture && e.autoSize && !e.picture.isNull()) {
            r.rect.setSize(e.picture.size());
        } else if (e.isText() && e.autoSize) {
            const int lines = int(TextMeasure::lines(r.text, e.font, 0, false).size());
            r.rect.setSize(QSizeF(TextMeasure::width(r.text, e.font),
                                  lines * TextMeasure::lineHeight(e.font)));
        } else if (e.isText() && e.stretch) {
            const qreal needed = TextMeasure::lineCount(r.text, e.font, r.rect.width())
                                 * TextMeasure::lineHeight(e.font);
            if (needed > r.rect.height()) {
                r.rect.setHeight(needed);
                height = std::max(height, r.rect.bottom());
            }
        }
    }
    return height;
}

void ReportLayout::place(BandOccurrence &occurrence, bool body)
{
    const Band &band = occurrence.band();
    // Printing the child at the end may append a page and move the list's elements, so pg must not
    // be used after that.
    ReportPage &pg = page();
    // Asked before endBand() files this band's own record, which would otherwise be found here,
    // and before the texts that are worked out at placing time.
    m_context.setFirstOfKindOnPage(
        std::none_of(pg.bands.cbegin(), pg.bands.cend(),
                     [&band](const PageBand &b) { return b.kind == band.kind; }));
    PageBand record = beginBand(band.name, band.kind, occurrence.height());
    const QPointF origin(m_body.left(), m_y);

    // The fill is added before the elements so that they are drawn over it. It counts among the
    // band's items, so it must follow beginBand().
    if (band.background.isValid()) {
        PageItem fill;
        fill.kind = ItemKind::Rectangle;
        fill.name = band.name;
        fill.rect = QRectF(origin, QSizeF(m_body.width(), occurrence.height()));
        fill.penStyle = Qt::NoPen;
        fill.brushColor = band.background;
        pg.items.append(std::move(fill));
    }
    for (const ResolvedElement &r : occurrence.elements()) {
        const Element &e = *r.element;
        // The page is tested again here because the band may have moved to a later page since it
        // was resolved.
        if (!r.visible || (e.firstPageOnly && m_pageNumber != 1))
            continue;
        PageItem item;
        item.name = e.name;
        item.rect = r.rect.translated(origin);
        if (e.isText()) {
            QString text = r.text;
            // The page may have changed since the texts were resolved.
            if (e.kind == ElementKind::System && e.system == SystemValue::PageNumber && !r.textSet)
                text = QString::number(m_pageNumber);
            if (e.kind == ElementKind::Expression && e.placeTime && !r.textSet)
                text = elementText(e, m_context);
            // An empty text is dropped unless its background still has to be painted.
            if (text.isEmpty() && !e.background.isValid())
                continue;
            item.kind = ItemKind::Text;
            item.lines =
                TextMeasure::lines(text, e.font, r.rect.width(), e.wordWrap && !e.autoSize);
            item.font = e.font;
            // A wrapped text that may shrink takes a smaller font until its lines fit the box;
            // so does a one-line text (not a figure) too long for its box even at the floor.
            const bool wrapsToFit =
                e.shrinkToFit && !e.autoSize
                && (e.wordWrap || (e.numberMask.isEmpty() && !fitsOneLine(text, e.font, r.rect)));
            if (wrapsToFit)
                item.lines = fittingWrappedLines(text, r.rect.size(), item.font);
            // A box of fixed height keeps its text: lines below it are left out, not run into
            // the next row. The first line always shows.
            if (!e.autoSize) {
                const qreal lineHeight = TextMeasure::lineHeight(item.font);
                // A box 30 high with lines of 12 gives 30.5 / 12 = 2.54, so two lines stay and a
                // third is left out. A box lower than one line still keeps one.
                const int fits = std::max(1, int(std::floor((r.rect.height() + 0.5) / lineHeight)));
                if (item.lines.size() > fits) {
                    item.lines.resize(fits);
                    item.cut = true;
                }
            }
            // A figure (a text under a number mask) never loses a digit or its sign.
            if ((e.shrinkToFit || !e.numberMask.isEmpty()) && !e.wordWrap && !wrapsToFit)
                item.font = fittingFont(item.lines.join(u'\n'), e.font, r.rect.width());
            item.color = r.color;
            item.alignment = e.alignment;
            item.background = e.background;
        } else if (e.kind == ElementKind::Picture) {
            if (e.picture.isNull())
                continue;
            item.kind = ItemKind::Picture;
            item.picture = e.picture;
        } else {
            item = shapeItem(e, item.rect);
        }
        pg.items.append(std::move(item));
    }
    // Filed before the child is printed, so the child starts below this band and gets a record and
    // items of its own.
    endBand(record, body);
    // The child is checked for room by itself, so in the body it may land on the page after its
    // parent.
    if (band.child)
        printBand(*band.child, body);
}

void ReportLayout::printBand(const Band &band, bool body)
{
    // Resolved first, since the page break depends on the height. It is not resolved again after a
    // break, so texts keep what they read before it, except those that place() works out anew.
    std::optional<BandOccurrence> occurrence = resolve(band);
    if (!occurrence)
        return;
    // The break after a section comes before the test for room, since it applies even when the
    // band would fit. In both cases a page without body content is used as it is.
    if (body && m_bodyContent && m_afterSection) {
        finishPage();
        startPage(PageStart::NewDocument);
    } else if (body && m_bodyContent && occurrence->height() > room() + layoutEpsilon) {
        finishPage();
        startPage(PageStart::Overflow);
    }
    place(*occurrence, body);
}

void ReportLayout::printBandAfterBlankRows(const Band &band, const BlankRows &blankRows,
                                           const Band &rowBand)
{
    if (!blankRows.enabled) {
        printBand(band);
        return;
    }
    // Resolved here and placed directly below, so that the band's callback runs once and its
    // measured height can be kept free.
    std::optional<BandOccurrence> occurrence = resolve(band);
    // The room the blank rows must leave free. The heights of the children are those of their
    // definitions, as the children are resolved only when they are printed.
    qreal keep = occurrence ? occurrence->height() : 0;
    for (const Band *c = band.child.get(); c; c = c->child.get())
        if (c->enabled)
            keep += c->height;
    if (m_bodyContent && keep > room() + layoutEpsilon) {
        finishPage();
        startPage(PageStart::Overflow);
    }
    // A row band without height gives no blank rows and must not reach the division. With room
    // 200, 50 kept free and rows of 20, 150 / 20 = 7.5 gives seven rows.
    const qreal rowHeight = rowBand.height;
    if (rowHeight > 0)
        placeBlankRows(int(std::floor((room() - keep + layoutEpsilon) / rowHeight)), blankRows,
                       rowBand);
    if (occurrence)
        place(*occurrence, true);
}

void ReportLayout::placeBlankRows(int count, const BlankRows &blankRows, const Band &detail)
{
    // The count is negative when the band to keep is higher than the room that is left.
    if (count <= 0)
        return;
    const qreal rowHeight = detail.height;
    const QString name = detail.name + u"Child"_s;
    ReportPage &pg = page();
    // All blank rows share one band record: seven rows of 20 are filed as a single band 140 high.
    PageBand record = beginBand(name, BandKind::Child, rowHeight * count);
    for (int r = 0; r < count; ++r) {
        const QPointF origin(m_body.left(), m_y + r * rowHeight);
        for (int c = 0; c < detail.elements.size(); ++c) {
            const Element &e = detail.elements[c];
            // Only the ruling is copied. The row band is read as defined, without being resolved,
            // so its callback has no say here.
            if (!e.visible || e.isText() || e.kind == ElementKind::Picture)
                continue;
            PageItem item = shapeItem(e, e.rect.translated(origin));
            // Rows count from 1 and elements from 0, two digits each: element 1 of the third row
            // ends in 0301. Skipped elements keep their number, so the names may have gaps.
            item.name = name + u"Shape"_s
                        + u"%1%2"_s.arg(r + 1, 2, 10, QChar(u'0')).arg(c, 2, 10, QChar(u'0'));
            pg.items.append(std::move(item));
        }
        if (r == 0 && blankRows.marker) {
            const Element &m = *blankRows.marker;
            PageItem item;
            item.kind = ItemKind::Text;
            item.name = m.name;
            item.rect = m.rect.translated(origin);
            if (m.autoSize)
                item.rect.setSize(
                    QSizeF(TextMeasure::width(m.text, m.font), TextMeasure::lineHeight(m.font)));
            item.lines = TextMeasure::lines(m.text, m.font, item.rect.width(), m.wordWrap);
            item.font = m.font;
            item.color = m.color;
            item.alignment = m.alignment;
            pg.items.append(std::move(item));
        }
    }
    endBand(record, true);
}

PageBand ReportLayout::beginBand(const QString &name, BandKind kind, qreal height)
{
    PageBand record;
    record.name = name;
    record.kind = kind;
    record.top = m_y;
    record.height = height;
    // What is appended to the page from here until endBand() counts as this band's items.
    record.firstItem = int(page().items.size());
    return record;
}

void ReportLayout::endBand(PageBand &record, bool body)
{
    record.itemCount = int(page().items.size()) - record.firstItem;
    page().bands.append(record);
    m_y += record.height;
    // Headers and footers leave the flag alone, so a page holding only these still counts as
    // empty.
    if (body)
        m_bodyContent = true;
}

void ReportLayout::printGroupHeader(int level)
{
    const Group &group = m_report.groups[level];
    // A page without body content already serves as the new one, so the first group does not leave
    // an empty page behind. The new page gets the full column header, not the continuation.
    if (group.newPage && m_bodyContent) {
        finishPage();
        startPage(PageStart::NewDocument);
    }
    printBand(group.header);
}

void ReportLayout::addSums(bool subDetail)
{
    for (const SumDef &s : m_report.sums) {
        // A sum takes part in one of the two calls only, so a main row with three sub rows is
        // added once, not four times.
        if (s.overSubDetail != subDetail)
            continue;
        // Values that are no number (null, empty text) add nothing.
        const Decimal n = numberOf(s.value ? s.value(m_context) : m_context.field(s.field));
        if (!n.isNull())
            m_sums[s.name] += n;
    }
}

void ReportLayout::resetSums(int fromLevel)
{
    // A break at level 1 restarts the sums of groups 1 and deeper, while those of group 0 run on.
    // The -1 of a whole-report sum is below every level, so it never restarts.
    for (const SumDef &s : m_report.sums)
        if (s.resetGroup >= fromLevel)
            m_sums[s.name] = Decimal(0);
}

}   // namespace korvo::report
