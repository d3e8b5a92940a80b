/*
 * Checks the planned geometry of a report's head and foot bands, and the small rules of a report
 * run, without a printer or real fonts. A test fills a HeadSpec or FootSpec, passes it with
 * fakeMetrics() to planReportHead or planReportFoot, and looks up the returned items by name to
 * compare their boxes pixel by pixel. The measurements are simple multiples, so an expected number
 * can be worked out by hand from the text length and the band size. The last test calls the rule
 * functions directly: common item names, margins, page range and date text.
 */
#include "app/print/reportrun_layout.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Stand-in measurement: 10 pixels per character of the longest line, 12 pixels per line (size 9);
// bold size 14 is 20 per character and 19 high. Hangul counts two bytes, everything else one.
HeadMetrics fakeMetrics()
{
    HeadMetrics m;
    m.textSize = [](const QString &text, int size, bool bold) {
        // Labels break their lines with \r, so it counts as a line end here. The copy is needed
        // because replace() changes the string in place. An empty text still gives one line, so it
        // measures 0 x 12.
        const QStringList lines = QString(text).replace(u"\r"_s, u"\n"_s).split(u'\n');
        qsizetype longest = 0;
        for (const QString &line : lines)
            longest = std::max(longest, line.size());
        // Both conditions must hold: only bold text of size 14 gets the larger measure. A bold
        // title of four characters is 80 x 19, and the same text at size 9 is 40 x 12.
        const int perChar = (size == 14 && bold) ? 20 : 10;
        const int lineHeight = (size == 14 && bold) ? 19 : 12;
        return QSize(int(longest) * perChar, int(lines.size()) * lineHeight);
    };
    m.byteLength = [](const QString &text) {
        int bytes = 0;
        // Runs over UTF-16 units: "대표이사" gives 8 and "ABCDEFG" gives 7, the two sides of the limit
        // that the approver title test relies on.
        for (QChar c : text)
            bytes += c.unicode() < 0x80 ? 1 : 2;
        return bytes;
    };
    return m;
}

// The result points into the caller's list, so the plan must stay alive and unchanged while the
// pointer is used. Null means that the item was not planned at all, which is how the tests see
// that a box is not drawn.
const HeadItem *find(const QList<HeadItem> &items, const QString &name)
{
    for (const HeadItem &item : items) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

// The prefix "shpSign00" picks the approver boxes shpSign000, shpSign001 and so on, but not the
// narrow box shpSign01, so the size of the result is the number of approvers drawn in that row.
QStringList names(const QList<HeadItem> &items, const QString &prefix)
{
    QStringList out;
    for (const HeadItem &item : items) {
        if (item.name.startsWith(prefix))
            out << item.name;
    }
    return out;
}

// The tick and the number of titles are independent, so a ticked line without approvers can be
// built. mid() stops at the end of the list, so ten titles are the upper limit.
ApprovalLine line(bool ticked, int count)
{
    ApprovalLine l;
    l.ticked = ticked;
    const QStringList titles{u"담당"_s, u"과장"_s, u"부장"_s, u"이사"_s, u"사장"_s,
                             u"상무"_s, u"전무"_s, u"회장"_s, u"감사"_s, u"고문"_s};
    l.titles = titles.mid(0, count);
    return l;
}

// A plain request from the report centre with no approval line. Tests override only the fields
// that their case is about.
HeadSpec centreSpec(int width, int height)
{
    HeadSpec req;
    req.bandWidth = width;
    req.bandHeight = height;
    req.fromCentre = true;
    req.title = u"거래처별 납품집계"_s;
    req.printDate = u"20241213"_s;
    return req;
}

TEST(ReportHead, ApprovalBlocksShareTheirLeftEdgeAndGrowTheBand)
{
    HeadSpec req = centreSpec(1000, 100);
    req.line1 = line(true, 3);
    req.line2 = line(true, 5);
    const HeadPlan plan = planReportHead(req, fakeMetrics());

    const int x = 1000 - 44 * 5 - 21;
    const HeadItem *narrow1 = find(plan.items, u"shpSign01"_s);
    const HeadItem *narrow2 = find(plan.items, u"shpSign21"_s);
    ASSERT_TRUE(narrow1 && narrow2);
    // The narrow box is 20 wide and the first approver box starts 19 to its right, so they share
    // one pixel of border. The second block starts at 73, which leaves 9 pixels below the first
    // one (0 to 64).
    EXPECT_EQ(narrow1->box, (LayoutBox{x, 0, 20, 64}));
    EXPECT_EQ(narrow2->box, (LayoutBox{x, 73, 20, 64}));

    // Line 2 ends one pixel inside the band; line 1 two boxes earlier.
    EXPECT_EQ(find(plan.items, u"shpSign104"_s)->box.right(), 999);
    EXPECT_EQ(find(plan.items, u"shpSign002"_s)->box.right(), 999 - 2 * 44);
    // Approver boxes are 45 wide at a pitch of 44, so neighbours share a border as well. The last
    // one starts at 759 + 19 + 176 = 954 and ends at 999; its bottom, 92 + 45 = 137, meets that of
    // the narrow box, 73 + 64.
    EXPECT_EQ(find(plan.items, u"shpSign114"_s)->box, (LayoutBox{x + 19 + 4 * 44, 92, 45, 45}));
    EXPECT_EQ(find(plan.items, u"qlblSign010"_s)->box, (LayoutBox{x + 19, 4, 45, 17}));
    // The shared left edge does not pad the shorter line with empty boxes.
    EXPECT_EQ(names(plan.items, u"shpSign00"_s).size(), 3);
    EXPECT_EQ(names(plan.items, u"shpSign10"_s).size(), 5);

    // Side label of the narrow box: auto-sized width, height 40.
    EXPECT_EQ(find(plan.items, u"qlblSign21"_s)->box, (LayoutBox{x + 4, 73 + 14, 10, 40}));
    // The doubled \r leaves an empty line between the two syllables. The longest line is one
    // character, hence the width of 10 above.
    EXPECT_EQ(find(plan.items, u"qlblSign21"_s)->text, u"결\r\r재"_s);

    // 26 pixels must stay below the lower block (tops 73 to 137).
    EXPECT_EQ(plan.bandHeight, 163);
    // 137 + 26 = 163 is needed and the band had 100, so it grows by 63.
    EXPECT_EQ(plan.growth, 63);
    // The date hangs 13 pixels above the bottom of the grown band, 163 - 13 = 150, so it must be
    // placed after the growth is known.
    EXPECT_EQ(find(plan.items, u"qlblDate"_s)->box, (LayoutBox{1000 - 135, 150, 70, 12}));
}

TEST(ReportHead, WhichLinesAreDrawn)
{
    struct Case
    {
        const char *what;
        ApprovalLine one, two;
        int narrow1Top, narrow2Top;   // -1: not drawn
        int growth;
    } cases[] = {
        {"only line 2 starts at the top", line(false, 3), line(true, 2), -1, 0, 0},
        {"line without approvers draws nothing", line(true, 0), line(true, 4), -1, 0, 0},
        {"line 1 alone", line(true, 2), line(false, 6), 0, -1, 0},
        {"nothing ticked", line(false, 2), line(false, 2), -1, -1, 0},
        {"ten approvers print eight", line(true, 10), line(false, 0), 0, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // With one block the band needs 64 + 26 = 90 pixels, which fits in 95, so no case here
        // grows it.
        HeadSpec req = centreSpec(1000, 95);
        req.line1 = c.one;
        req.line2 = c.two;
        const HeadPlan plan = planReportHead(req, fakeMetrics());
        const HeadItem *n1 = find(plan.items, u"shpSign01"_s);
        const HeadItem *n2 = find(plan.items, u"shpSign21"_s);
        EXPECT_EQ(n1 ? n1->box.top : -1, c.narrow1Top);
        EXPECT_EQ(n2 ? n2->box.top : -1, c.narrow2Top);
        EXPECT_EQ(plan.growth, c.growth);
        EXPECT_LE(names(plan.items, u"shpSign00"_s).size(), kMaxApprovers);
    }
    HeadSpec req = centreSpec(1000, 95);
    req.line1 = line(true, 10);
    const HeadPlan plan = planReportHead(req, fakeMetrics());
    // The cap applies before the left edge is worked out. If all ten were counted, the block would
    // start 88 pixels further left and the eighth box would end at 911 instead of 999.
    EXPECT_EQ(find(plan.items, u"shpSign007"_s)->box.right(), 999);
    EXPECT_EQ(find(plan.items, u"shpSign008"_s), nullptr);
}

// The font drops from 9 to 7 once the title reaches eight bytes. Bytes decide, not characters:
// "대표이사" has four characters but eight bytes and shrinks, while "ABCDEFG" has seven of both and
// does not.
TEST(ReportHead, ApproverTitleFontByByteLength)
{
    struct Case
    {
        QString title;
        int size;
    } cases[] = {
        {u"담당"_s, 9}, {u"대표이사"_s, 7}, {u"ABCDEFG"_s, 9}, {u"ABCDEFGH"_s, 7}, {u"부사장"_s, 9},
    };
    for (const Case &c : cases) {
        HeadSpec req = centreSpec(900, 95);
        req.line1.ticked = true;
        req.line1.titles = {c.title};
        const HeadPlan plan = planReportHead(req, fakeMetrics());
        EXPECT_EQ(find(plan.items, u"qlblSign010"_s)->fontSize, c.size) << c.title.toStdString();
    }
}

// The box is the measured text plus 80 in width and 15 in height. It is centred first, and moved
// left only when its right edge plus a gap of 9 would pass the left edge of the approval block.
TEST(ReportHead, TitleBoxCentredOrMovedLeftOfTheApprovals)
{
    struct Case
    {
        const char *what;
        bool centre;
        int approvers;
        QString title;
        int expectedLeft;
    } cases[] = {
        // title 4 chars: 80 x 19 -> box 160 x 34, centred: (1000 - 160) / 2 - 1 = 419
        {"window print is centred", false, 5, u"견적서요"_s, 419},
        {"short title clears the block", true, 2, u"견적서요"_s, 419},
        // 20 chars: 400 -> box 480; centred left 259, right 739; block x = 1000-220-21 = 759
        // 739 + 9 = 748 <= 759: stays
        {"title just clear", true, 5, QString(20, u'가'), 259},
        // 22 chars: box 520, left 239, right 759; 759 + 9 > 759: moves to 759 - 9 - 520
        {"long title moves left", true, 5, QString(22, u'가'), 230},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HeadSpec req = centreSpec(1000, 95);
        req.fromCentre = c.centre;
        // The left edge of the block depends on the number of approvers: two put it at 1000 - 88 -
        // 21 = 891, five at 759.
        req.line1 = line(true, c.approvers);
        req.title = c.title;
        const HeadPlan plan = planReportHead(req, fakeMetrics());
        const HeadItem *box = find(plan.items, u"shpTitle1"_s);
        const HeadItem *shadow = find(plan.items, u"shpTitle2"_s);
        const HeadItem *title = find(plan.items, u"qlblTitle"_s);
        ASSERT_TRUE(box && shadow && title);
        EXPECT_EQ(box->box.left, c.expectedLeft);
        EXPECT_EQ(box->box.top, 0);
        EXPECT_EQ(box->brush, 0xc0c0c0u);
        EXPECT_EQ(shadow->box, (LayoutBox{box->box.left + 5, 5, box->box.width, box->box.height}));
        EXPECT_EQ(shadow->brush, 0u);
        EXPECT_TRUE(title->bold);
        EXPECT_EQ(title->fontSize, 14);
        // The text is centred inside the box, not in the band, so it follows when the box moves.
        // For a box of 160 at 419 this is (160 - 80) / 2 - 1 + 419 = 458.
        EXPECT_EQ(title->box.left, (box->box.width - title->box.width) / 2 - 1 + box->box.left);
        EXPECT_EQ(title->box.top, (box->box.height - title->box.height) / 2);
        // the shadow lies under the box, the title on top
        EXPECT_LT(shadow, box);
        // The pointers can be compared because all three point into the same contiguous list; a
        // lower address means an earlier item, which is drawn first.
        EXPECT_LT(box, title);
    }
}

TEST(ReportHead, DateAndPageNumber)
{
    struct Case
    {
        const char *what;
        // A window print ignores both switches: the first case leaves them off and still expects
        // date and page number.
        bool centre, dateSwitch, pageSwitch;
        bool datePrinted, pagePrinted;
    } cases[] = {
        {"window prints both", false, false, false, true, true},
        {"centre, both ticked", true, true, true, true, true},
        {"centre, no date", true, false, true, false, true},
        {"centre, no page", true, true, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HeadSpec req = centreSpec(1000, 95);
        req.fromCentre = c.centre;
        req.showPrintDate = c.dateSwitch;
        req.showPageNumber = c.pageSwitch;
        const HeadPlan plan = planReportHead(req, fakeMetrics());
        const HeadItem *date = find(plan.items, u"qlblDate"_s);
        const HeadItem *date2 = find(plan.items, u"qlblDate2"_s);
        const HeadItem *page = find(plan.items, u"qlblPageNo"_s);
        const HeadItem *pageNo = find(plan.items, u"qsysPageNo"_s);
        // Measured from the right and bottom edges: 1000 - 135 = 865 and 95 - 13 = 82. The page
        // line sits 13 higher, and the values start where the 70 wide captions end, at 935.
        EXPECT_EQ(date->box, (LayoutBox{865, 82, 70, 12}));
        EXPECT_EQ(page->box, (LayoutBox{865, 69, 70, 12}));
        EXPECT_EQ(date2->box, (LayoutBox{935, 82, 65, 17}));
        EXPECT_EQ(pageNo->box, (LayoutBox{935, 69, 65, 17}));
        EXPECT_EQ(date->text, u"출력일자 : "_s);
        EXPECT_EQ(date2->text, u"2024.12.13"_s);
        EXPECT_EQ(page->text, u"페 이 지 : "_s);
        // The number differs from page to page, so the plan marks the item by its kind rather than
        // by a ready text.
        EXPECT_EQ(pageNo->kind, HeadItemKind::PageNumber);
        EXPECT_TRUE(pageNo->rightAligned);
        // A switched-off date or page number stays in the plan with printed set to false, unlike
        // approval boxes, which are left out.
        EXPECT_EQ(date->printed && date2->printed, c.datePrinted);
        EXPECT_EQ(page->printed && pageNo->printed, c.pagePrinted);
    }
}

// The three texts have different widths, so a position worked out from the wrong text shows up in
// the result. Position codes are "0" left, "1" centre and "2" right.
FootSpec centreFoot()
{
    FootSpec req;
    req.bandWidth = 1000;
    req.bandHeight = 40;
    req.fromCentre = true;
    req.companyName = u"대한자재"_s;   // 40 wide
    req.isoText = u"ISO-9001"_s;       // 80 wide
    req.paperText = u"A4"_s;           // 20 wide
    req.posIso = u"0"_s;
    req.posName = u"1"_s;
    req.posPaper = u"2"_s;
    return req;
}

TEST(ReportFoot, WindowPrintShowsTheCompanyRightAligned)
{
    // fromCentre is left at its default. Such a print gets the company name alone, with no ISO
    // text, paper text or logo.
    FootSpec req;
    req.bandWidth = 700;
    req.bandHeight = 30;
    req.companyName = u"대한자재"_s;
    const QList<HeadItem> items = planReportFoot(req, fakeMetrics());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].name, u"qlblCompany"_s);
    EXPECT_EQ(items[0].box, (LayoutBox{700 - 40 - 1, 0, 40, 12}));
}

TEST(ReportFoot, Positions)
{
    struct Case
    {
        const char *what;
        QString posIso, posName, posPaper;
        bool logo;
        int isoLeft, nameLeft, paperLeft, logoLeft;
    } cases[] = {
        {"defaults", u"0"_s, u"1"_s, u"2"_s, false, 0, 479, 979, -1},
        {"empty counts as left", u""_s, u""_s, u""_s, false, 0, 0, 0, -1},
        {"iso centre, paper left", u"1"_s, u"2"_s, u"0"_s, false, 459, 959, 0, -1},
        // logo 30 wide: left puts logo at 0 and the name 3 right of it
        {"logo left", u"0"_s, u"0"_s, u"2"_s, true, 0, 33, 979, 0},
        {"logo centre", u"0"_s, u"1"_s, u"2"_s, true, 0, 479 + 33, 979, 479},
        {"logo right", u"0"_s, u"2"_s, u"2"_s, true, 0, 959, 979, 1000 - 40 - 30 - 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FootSpec req = centreFoot();
        req.posIso = c.posIso;
        req.posName = c.posName;
        req.posPaper = c.posPaper;
        if (c.logo) {
            // The logo's size is handed in beside its file name; the test creates no image.
            req.logoFile = u"/tmp/logo.png"_s;
            req.logoSize = QSize(30, 20);
        }
        const QList<HeadItem> items = planReportFoot(req, fakeMetrics());
        EXPECT_EQ(find(items, u"qlblIso"_s)->box.left, c.isoLeft);
        EXPECT_EQ(find(items, u"qlblCompany"_s)->box.left, c.nameLeft);
        EXPECT_EQ(find(items, u"qlblPaper"_s)->box.left, c.paperLeft);
        const HeadItem *logo = find(items, u"qimgCompany"_s);
        // The logo and the name move as a pair. Centred, the logo takes the place the name would
        // have had, 479, and the name follows at 479 + 30 + 3 = 512.
        EXPECT_EQ(logo ? logo->box.left : -1, c.logoLeft);
        for (const HeadItem &item : items)
            EXPECT_EQ(item.box.top, 18) << item.name.toStdString();
        if (logo) {
            EXPECT_EQ(logo->box.width, 30);
        }
    }
}

TEST(ReportFoot, SlotsShowAndHideTheirItems)
{
    struct Case
    {
        const char *what;
        // Each slot holds a tick and the item it rules: 0 ISO text, 1 company, 2 paper text. Slots
        // apply in order, so with {false, 1} before {true, 1} the company prints. An item that no
        // slot names stays printed, as the ISO text does in that case.
        std::array<FooterSlot, 3> slots;
        bool iso, company, paper;
    } cases[] = {
        {"all ticked", {{{true, 0}, {true, 1}, {true, 2}}}, true, true, true},
        {"right unticked hides paper", {{{true, 0}, {true, 1}, {false, 2}}}, true, true, false},
        {"later slot wins", {{{false, 1}, {true, 1}, {true, 2}}}, true, true, true},
        {"later slot hides", {{{true, 0}, {true, 0}, {false, 0}}}, false, true, true},
        {"left unticked with company", {{{false, 1}, {true, 0}, {true, 2}}}, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FootSpec req = centreFoot();
        req.logoFile = u"/tmp/logo.png"_s;
        req.logoSize = QSize(30, 20);
        req.slots = c.slots;
        const QList<HeadItem> items = planReportFoot(req, fakeMetrics());
        EXPECT_EQ(find(items, u"qlblIso"_s)->printed, c.iso);
        EXPECT_EQ(find(items, u"qlblCompany"_s)->printed, c.company);
        // The logo has no slot number of its own and follows the company name.
        EXPECT_EQ(find(items, u"qimgCompany"_s)->printed, c.company);
        EXPECT_EQ(find(items, u"qlblPaper"_s)->printed, c.paper);
    }
}

TEST(ReportRunRules, CommonItemsMarginsAndPageRange)
{
    // The capitals in "QLBLSIGN010" show that case is ignored.
    for (const char *name : {"shpSign01", "QLBLSIGN010", "shpTitle2", "qlblTitle", "qlblDate2",
                             "qlblPageNo", "qlblIso", "qlblPaper", "qlblCompany", "qsysPageNo"})
        EXPECT_TRUE(isCommonHeadItem(QString::fromLatin1(name))) << name;
    // A similar start is not enough: "qlblSname" differs from the "qlblSign" labels. The logo,
    // qimgCompany, does not count as a common item although the foot planner makes it.
    for (const char *name : {"qlblSname", "QRLabel1", "qimgCompany", "qlblYYYYMMDD", "shpBox"})
        EXPECT_FALSE(isCommonHeadItem(QString::fromLatin1(name))) << name;

    // Only the empty text falls back to 10. Zero and negative values are kept as typed.
    EXPECT_EQ(marginOrDefault(u""_s), 10);
    EXPECT_EQ(marginOrDefault(u"15"_s), 15);
    EXPECT_EQ(marginOrDefault(u"0"_s), 0);
    EXPECT_EQ(marginOrDefault(u"-3"_s), -3);

    // {0, 0} stands for no limit and results when "all" is set or neither choice is. A selected
    // range rounds to whole pages, 2.4 to 7.6 becoming 2 to 8, and an end before the start
    // collapses to the start, 5 to 3 becoming 5 to 5.
    struct Case
    {
        bool all, sel;
        double from, to;
        PageRange range;
    } cases[] = {
        {true, false, 5, 3, {0, 0}}, {false, true, 5, 3, {5, 5}},  {false, true, 2.4, 7.6, {2, 8}},
        {false, true, 1, 1, {1, 1}}, {false, false, 4, 9, {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pageRangeFor(c.all, c.sel, c.from, c.to), c.range);

    EXPECT_EQ(printDateText(u"20241213"_s), u"2024.12.13"_s);
}

}   // namespace
}   // namespace korvo
