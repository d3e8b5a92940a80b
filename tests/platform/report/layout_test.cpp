// Layout of reports into pages, checked as data: bands and items per page.
#include "platform/report/reportlayout.h"
#include "platform/report/textmeasure.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo::report;

namespace {

// Returns pointers into the page, in page order. They are valid as long as the document lives, so
// keep it in a variable and do not call this on a temporary.
QList<const PageBand *> bandsOf(const ReportPage &page, BandKind kind)
{
    QList<const PageBand *> out;
    for (const PageBand &b : page.bands)
        if (b.kind == kind)
            out << &b;
    return out;
}

// One entry per printed item, with wrapped lines joined by a bar so that a wrap shows in the
// comparison. Shapes of the same name are left out.
QStringList textsNamed(const ReportPage &page, const QString &name)
{
    QStringList out;
    for (const PageItem &i : page.items)
        if (i.name == name && i.kind == ItemKind::Text)
            out << i.lines.join(u'|');
    return out;
}

// Gives the first item of that name or null. An element in a repeated band has many items, so use
// textsNamed() where the later ones matter.
const PageItem *item(const ReportPage &page, const QString &name)
{
    for (const PageItem &i : page.items)
        if (i.name == name)
            return &i;
    return nullptr;
}

// Compares with a stored dump; KORVO_UPDATE_FIXTURES=1 writes the file instead.
void expectFixture(const QString &name, const QString &actual)
{
    // Read at run time, so the variable has to name the source tree; unset, the path would start
    // at the root of the file system.
    const QString dir =
        qEnvironmentVariable("KORVO_SOURCE_DIR") + u"/tests/platform/report/fixtures/"_s;
    QFile file(dir + name);
    // Being set is what counts, so a value of 0 also writes the file. In that mode nothing is
    // compared and the test passes once the file could be opened.
    if (qEnvironmentVariableIsSet("KORVO_UPDATE_FIXTURES")) {
        QDir().mkpath(dir);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(actual.toUtf8());
        return;
    }
    // A fatal check in a helper leaves the helper, not the calling test; it is last in its
    // callers, so nothing runs on after it.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_EQ(actual.toStdString(), QString::fromUtf8(file.readAll()).toStdString());
}

// A list of sales rows: customer, item, quantity, amount.
RowSource salesRows(int count)
{
    // Three rows share an item and six a customer, so 12 rows give items I0 to I3 and customers C0
    // and C1. Amounts are texts ending in .5, which makes rounding and exact sums visible: 1000.5,
    // 2000.5 and so on.
    RowSource rows({u"cust"_s, u"item"_s, u"qty"_s, u"amt"_s});
    for (int i = 0; i < count; ++i)
        rows.appendRow(
            {u"C%1"_s.arg(i / 6), u"I%1"_s.arg(i / 3), i + 1, u"%1.5"_s.arg(1000 * (i + 1))});
    return rows;
}

// The base report of many tests. Its band heights are 50, 20, 20 and 30 for header, column header,
// detail row and footer, and the row counts expected further down are worked out from them, so a
// change here shifts those numbers.
Report listReport(int rowCount)
{
    Report r;
    r.title = u"판매현황"_s;
    r.page.marginsMm = QMarginsF(10, 10, 10, 10);
    r.printDate = QDate(2024, 12, 13);
    r.rows = salesRows(rowCount);
    r.pageHeader = Band(BandKind::PageHeader, u"qbndPHead"_s, 50);
    r.pageHeader.add(Element::label(u"qlblTitle"_s, u"판매현황"_s, {300, 10, 120, 20}));
    r.pageFooter = Band(BandKind::PageFooter, u"qbndPFoot"_s, 30);
    r.pageFooter.add(
        Element::systemValue(u"qsysPageNo"_s, SystemValue::PageNumber, {600, 5, 60, 15}));
    r.columnHeader = Band(BandKind::ColumnHeader, u"ColumnHeaderBand1"_s, 20);
    r.columnHeader.add(Element::label(u"lblItem"_s, u"품    명"_s, {0, 2, 200, 15}));
    r.detail = Band(BandKind::Detail, u"DetailBand1"_s, 20);
    // One unit taller than the band, so the lower edge of a row falls on the upper edge of the
    // next.
    r.detail.add(Element::rectangle(u"shpItem"_s, {0, 0, 200, 21}, Qt::white));
    r.detail.add(Element::data(u"qrdItem"_s, u"item"_s, {4, 3, 190, 15}));
    // The mask has no decimals, so the .5 of each amount is rounded away in print while the sums
    // still use it.
    r.detail.add(Element::data(u"qrdAmt"_s, u"amt"_s, {200, 3, 120, 15}, u"###,###,###,##0"_s));
    return r;
}

}   // namespace

// A one-line text that may shrink: a short one stays the one line in its own size, one that
// fits only smaller shrinks on its line, and one too long for the line even at the floor fills
// the box in lines of the largest size that shows them all, never wider or taller than the box.
TEST(ReportLayout, OneLineTextShrinksThenWrapsInsideItsBox)
{
    // Room for roughly one line at 9 points, so a longer text has to become smaller before a
    // second line fits.
    const QRectF box(4, 1, 83, 23);
    struct Case
    {
        QString text;
        int lines;   // 0: more than one
        bool smaller;
    } cases[] = {
        {u"짧은 비고"_s, 1, false},
        {u"ABCDEFGHIJKLMNOPQR"_s, 1, true},
        {QString(40, u'가'), 0, true},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ab"_s, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Report r;
        r.rows = RowSource({u"remark"_s});
        r.rows.appendRow({c.text});
        r.detail = Band(BandKind::Detail, u"DetailBand1"_s, 25);
        // The size is set explicitly, because the check for shrinking compares with this 9.
        FontSpec font;
        font.size = 9;
        r.detail.add(Element::data(u"qrdRemark"_s, u"remark"_s, box).withFont(font).shrinking());
        const ReportDocument doc = ReportLayout(r).run();
        ASSERT_EQ(doc.pageCount(), 1);
        const PageItem *item = nullptr;
        for (const PageItem &i : doc.pages[0].items)
            if (i.name == u"qrdRemark"_s)
                item = &i;
        ASSERT_TRUE(item);
        // Shrinking has to make the text fit; leaving out lines, as a fixed box does, would be the
        // wrong way here.
        EXPECT_FALSE(item->cut);
        // Joined without a separator, so a lost or doubled character would show.
        EXPECT_EQ(item->lines.join(QString()), c.text);
        if (c.lines == 1)
            EXPECT_EQ(item->lines.size(), 1);
        else
            EXPECT_GT(item->lines.size(), 1);
        EXPECT_EQ(item->font.size < 9, c.smaller);
        // The half unit allows for rounding in the font measures; the same holds for the height
        // below.
        for (const QString &line : item->lines)
            EXPECT_LE(TextMeasure::width(line, item->font), box.width() + 0.5) << qPrintable(line);
        EXPECT_LE(item->lines.size() * TextMeasure::lineHeight(item->font), box.height() + 0.5);
    }
}

TEST(ReportLayout, BreaksPagesAndRepeatsHeadersAndFooters)
{
    const Report r = listReport(100);
    const ReportDocument doc = ReportLayout(r).run();
    // 1046.9 units of body: 50 header + 20 column header + 30 footer leave room for 47 rows.
    ASSERT_EQ(doc.pageCount(), 3);
    // 946.9 units divided by 20 give 47 rows, and two full pages leave 6 of the 100.
    const int expectedRows[] = {47, 47, 6};
    for (int p = 0; p < 3; ++p) {
        const ReportPage &page = doc.pages[p];
        EXPECT_EQ(bandsOf(page, BandKind::Detail).size(), expectedRows[p]) << p;
        ASSERT_EQ(bandsOf(page, BandKind::PageHeader).size(), 1);
        ASSERT_EQ(bandsOf(page, BandKind::ColumnHeader).size(), 1);
        const QList<const PageBand *> footer = bandsOf(page, BandKind::PageFooter);
        ASSERT_EQ(footer.size(), 1);
        // The page footer sits at the bottom margin whatever the page holds.
        EXPECT_NEAR(footer[0]->top + footer[0]->height, r.page.body().bottom(), 0.01);
        EXPECT_EQ(textsNamed(page, u"qsysPageNo"_s), QStringList{QString::number(p + 1)});
        // No row may reach into the footer, on full pages as well as on the short last one.
        for (const PageBand *d : bandsOf(page, BandKind::Detail))
            EXPECT_LE(d->top + d->height, footer[0]->top + 0.01);
    }
    // The last row has index 99, and 99 / 3 is item 33.
    EXPECT_EQ(textsNamed(doc.pages[2], u"qrdItem"_s).last(), u"I33"_s);
    EXPECT_EQ(textsNamed(doc.pages[0], u"qrdAmt"_s).first(), u"1,001"_s);   // 1000.5 rounds up
}

TEST(ReportLayout, NestedGroupSumsRestartPerGroup)
{
    Report r = listReport(12);
    // Removes the title but keeps the band's height of 50, so the positions further down stay as
    // in the other tests.
    r.pageHeader.elements.clear();
    Group &cust = r.addGroup(u"QRGroup1"_s, {u"cust"_s});
    cust.footer.height = 18;
    cust.footer.background = QColor(235, 235, 235);
    // The expression asks for the sum by name while the report runs, so the sum may be defined
    // later, as it is below.
    cust.footer.add(Element::expr(
        u"custSum"_s, [](const PrintContext &c) { return c.sum(u"custAmt"_s); }, {200, 2, 120, 15},
        u"#,##0"_s));
    // The inner group is keyed by customer and item together, so a new customer also starts a new
    // item group even if the item were the same.
    Group &item = r.addGroup(u"QRGroup2"_s, {u"cust"_s, u"item"_s});
    item.footer.height = 18;
    item.footer.add(Element::data(u"itemName"_s, u"item"_s, {4, 2, 100, 15}));
    item.footer.add(Element::expr(
        u"itemSum"_s, [](const PrintContext &c) { return c.sum(u"itemAmt"_s); }, {200, 2, 120, 15},
        u"#,##0.0"_s));
    r.summary = Band(BandKind::Summary, u"SummaryBand1"_s, 18);
    r.summary.add(Element::expr(
        u"total"_s, [](const PrintContext &c) { return c.sum(u"total"_s); }, {200, 2, 120, 15},
        u"#,##0.0"_s));
    // The last argument names the group whose change restarts the sum: 0 is the outer group, 1 the
    // inner. Without it the sum runs through the whole report.
    r.addSum(u"custAmt"_s, u"amt"_s, 0);
    r.addSum(u"itemAmt"_s, u"amt"_s, 1);
    r.addSum(u"total"_s, u"amt"_s);

    const ReportDocument doc = ReportLayout(r).run();
    ASSERT_EQ(doc.pageCount(), 1);
    const ReportPage &page = doc.pages[0];
    // Items of three rows each: 1000.5+2000.5+3000.5, ...; customers of six rows.
    EXPECT_EQ(textsNamed(page, u"itemSum"_s),
              (QStringList{u"6,001.5"_s, u"15,001.5"_s, u"24,001.5"_s, u"33,001.5"_s}));
    // The levels agree with each other: 6,001.5 + 15,001.5 is 21,003, and 21,003 + 57,003 is the
    // total of 78,006.
    EXPECT_EQ(textsNamed(page, u"custSum"_s), (QStringList{u"21,003"_s, u"57,003"_s}));
    EXPECT_EQ(textsNamed(page, u"total"_s), QStringList{u"78,006.0"_s});
    // The footer of a group sees its own last row.
    EXPECT_EQ(textsNamed(page, u"itemName"_s), (QStringList{u"I0"_s, u"I1"_s, u"I2"_s, u"I3"_s}));
    // The dump pins positions and bands that the checks above do not name.
    expectFixture(u"nested_groups.txt"_s, doc.dump());
}

namespace {

// Statements: one document per number, each on a new page with a full head; lines as ruled rows;
// blank ruled rows down to the totals block; later pages of one document under a short head.
Report statementReport(const QList<int> &linesPerDocument)
{
    // Tests choose the number of lines per document, and with it where pages break. A page starts
    // with 304 units of head and ends with 13 of footer, so 21 lines of 34 fit on a first page.
    Report r;
    r.title = u"거래명세서"_s;
    r.page.marginsMm = QMarginsF(10, 10, 10, 10);
    r.rows = RowSource({u"no"_s, u"sdsno"_s, u"stname"_s, u"sdkumk"_s});
    // The document number is padded to four digits, and line l costs l * 100, so a document of n
    // lines sums to 50 * n * (n + 1).
    for (int d = 0; d < linesPerDocument.size(); ++d)
        for (int l = 1; l <= linesPerDocument[d]; ++l)
            r.rows.appendRow(
                {u"%1"_s.arg(d + 1, 4, 10, QChar(u'0')), l, u"자재 %1"_s.arg(l), l * 100});
    // Height 0, because the head of a document is the column header, which can differ between its
    // first and later pages.
    r.pageHeader = Band(BandKind::PageHeader, u"PageHeaderBand1"_s, 0);
    r.columnHeader = Band(BandKind::ColumnHeader, u"qbndHead"_s, 304);
    r.columnHeader.add(Element::data(u"qrdNo"_s, u"no"_s, {600, 10, 100, 15}));
    r.columnHeader.add(Element::label(u"qlblTitle"_s, u"거 래 명 세 서"_s, {250, 10, 200, 20}));
    auto shortHead = std::make_shared<Band>(BandKind::ColumnHeader, u"qbndHeadShort"_s, 67);
    shortHead->add(Element::label(u"qlblCols"_s, u"번호"_s, {0, 47, 40, 15}));
    // Replaces the full head on the pages where a document goes on, so these hold more lines.
    r.columnHeaderContinuation = shortHead;
    Group &doc = r.addGroup(u"QRGroup1"_s, {u"no"_s});
    // The change of number forces a page, so two documents do not share one even if both are
    // short.
    doc.newPage = true;
    doc.footer = Band(BandKind::GroupFooter, u"qbndTotal"_s, 131);
    doc.footer.add(Element::expr(
        u"qrlSum"_s, [](const PrintContext &c) { return c.sum(u"docSum"_s); }, {500, 5, 100, 15},
        u"###,##0.#######"_s));
    // The free space above the group footer is filled with empty ruled rows, and the marker is
    // printed once to show where the lines end.
    doc.blankRows.enabled = true;
    doc.blankRows.marker =
        Element::label(u"DetailBand1ChildLabel01"_s, u"====  이하여백  ===="_s, {39, 5, 30, 10});
    r.detail = Band(BandKind::Detail, u"DetailBand1"_s, 34);
    r.detail.add(Element::rectangle(u"shpNo"_s, {0, 0, 40, 35}, Qt::white));
    // Shares its name with the document number in the head. On a page the head's text comes first,
    // which is why a test takes first() to read the number.
    r.detail.add(Element::data(u"qrdNo"_s, u"sdsno"_s, {0, 5, 40, 15}));
    // Starts at 39, one unit inside the box before it, so both draw the same vertical rule.
    r.detail.add(Element::rectangle(u"shpName"_s, {39, 0, 300, 35}, Qt::white));
    r.pageFooter = Band(BandKind::PageFooter, u"PageFooterBand1"_s, 13);
    // Level 0 restarts the sum with each document.
    r.addSum(u"docSum"_s, u"sdkumk"_s, 0);
    return r;
}

}   // namespace

TEST(ReportLayout, BlankRowsFillTheLastPageDownToTheTotals)
{
    const Report r = statementReport({3, 30});
    const ReportDocument doc = ReportLayout(r).run();
    // Document 1 on page 1; document 2 (30 lines) on page 2 and runs over to page 3.
    ASSERT_EQ(doc.pageCount(), 3);
    // The lower limit for rows and totals; 13 is the height of the page footer.
    const qreal footerTop = r.page.body().bottom() - 13;

    const ReportPage &first = doc.pages[0];
    const QList<const PageBand *> blank = bandsOf(first, BandKind::Child);
    // All blank rows form one band, not one band per row; its height tells how many there are.
    ASSERT_EQ(blank.size(), 1);
    EXPECT_EQ(blank[0]->name, u"DetailBand1Child"_s);
    // 1046.9 - 13 footer - 304 head - 3 lines - 131 totals = 496.9: 14 blank rows of 34.
    EXPECT_NEAR(blank[0]->height, 14 * 34, 0.01);
    const PageBand *totals = bandsOf(first, BandKind::GroupFooter)[0];
    EXPECT_NEAR(totals->top, blank[0]->top + blank[0]->height, 0.01);
    // Less than one row may be left over: 496.9 - 14 * 34 is 20.9 units here.
    EXPECT_LT(footerTop - (totals->top + totals->height), 34);
    EXPECT_EQ(textsNamed(first, u"DetailBand1ChildLabel01"_s),
              QStringList{u"====  이하여백  ===="_s});
    // The digits are the blank row, counted from 1, and the element's place in the detail band,
    // counted from 0. So 0100 is the first shape of row 1 and 1402 the second shape, third
    // element, of row 14; there is no row 15.
    ASSERT_TRUE(item(first, u"DetailBand1ChildShape0100"_s));
    ASSERT_TRUE(item(first, u"DetailBand1ChildShape1402"_s));
    EXPECT_FALSE(item(first, u"DetailBand1ChildShape1500"_s));
    EXPECT_FALSE(item(first, u"DetailBand1ChildShape0101"_s));   // texts are not copied
    // Lines of 100, 200 and 300.
    EXPECT_EQ(textsNamed(first, u"qrlSum"_s), QStringList{u"600"_s});

    // Page 2 holds as many lines as fit; no blank rows there, the document goes on.
    EXPECT_EQ(bandsOf(doc.pages[1], BandKind::Child).size(), 0);
    // The totals wait for the end of the document, so a page that breaks in the middle shows
    // neither them nor an interim sum.
    EXPECT_EQ(bandsOf(doc.pages[1], BandKind::GroupFooter).size(), 0);
    const int onPage2 = int(bandsOf(doc.pages[1], BandKind::Detail).size());
    EXPECT_EQ(onPage2, 21);   // (1046.9 - 13 - 304) / 34
    const ReportPage &last = doc.pages[2];
    // The remaining 9 lines; the rest of this page is again filled down to the totals.
    EXPECT_EQ(bandsOf(last, BandKind::Detail).size(), 30 - onPage2);
    ASSERT_EQ(bandsOf(last, BandKind::Child).size(), 1);
    // 100 * (1 + 2 + ... + 30), so the sum runs on over the page break and does not start from the
    // first document's 600.
    EXPECT_EQ(textsNamed(last, u"qrlSum"_s), QStringList{u"46,500"_s});
}

TEST(ReportLayout, ContinuationHeaderOnLaterPagesOfOneDocument)
{
    // The 30 lines need two pages, so the third document lands on page 4. It shows that the full
    // head returns after a short one.
    const ReportDocument doc = ReportLayout(statementReport({3, 30, 2})).run();
    ASSERT_EQ(doc.pageCount(), 4);
    QStringList heads;
    for (const ReportPage &page : doc.pages)
        heads << bandsOf(page, BandKind::ColumnHeader)[0]->name;
    EXPECT_EQ(heads,
              (QStringList{u"qbndHead"_s, u"qbndHead"_s, u"qbndHeadShort"_s, u"qbndHead"_s}));
    // The full head of each document shows that document's number.
    EXPECT_EQ(textsNamed(doc.pages[3], u"qrdNo"_s).first(), u"0003"_s);
    // The short head starts the body 67 units down.
    EXPECT_NEAR(bandsOf(doc.pages[2], BandKind::Detail)[0]->top, doc.pages[2].bands[0].top + 67,
                0.01);
}

TEST(ReportLayout, StatementFixture)
{
    // A single document of two lines keeps the stored dump short while it still covers head,
    // lines, blank rows and totals.
    expectFixture(u"statement.txt"_s, ReportLayout(statementReport({2})).run().dump());
}

TEST(ReportLayout, FirstPageOnlyBlocks)
{
    Report r = listReport(100);
    // Its 40 units fit inside the header's 50, so leaving it out later does not change the band's
    // height.
    Element box = Element::rectangle(u"shpSign01"_s, {600, 0, 20, 40}, Qt::white);
    box.firstPageOnly = true;
    r.pageHeader.add(box);
    // The child band follows its parent and has a height of its own, so unlike the box it costs
    // the first page room for rows.
    r.pageHeader.childBand(u"qbndFirstOnly"_s).height = 15;
    r.pageHeader.child->firstPageOnly = true;
    const ReportDocument doc = ReportLayout(r).run();
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_TRUE(item(doc.pages[0], u"shpSign01"_s));
    // Index 0 is the page header, so its child comes directly after it and before the column
    // header.
    EXPECT_EQ(doc.pages[0].bands[1].name, u"qbndFirstOnly"_s);
    for (int p = 1; p < 3; ++p) {
        EXPECT_FALSE(item(doc.pages[p], u"shpSign01"_s));
        // On later pages the column header moves up into the child's place; no gap is left.
        EXPECT_EQ(doc.pages[p].bands[1].kind, BandKind::ColumnHeader);
    }
    // The first page lost 15 units to the block: 46 rows instead of 47.
    EXPECT_EQ(bandsOf(doc.pages[0], BandKind::Detail).size(), 46);
}

TEST(ReportLayout, CallbacksChangeOneOccurrenceOnly)
{
    Report r = listReport(5);
    // Called for each printing of the band, with a zero-based row. Changes made through the
    // occurrence must not reach the band itself, or later rows would show them too.
    r.detail.beforePrint = [](BandOccurrence &o) {
        switch (o.context().row()) {
        case 1:
            o.setText(u"qrdItem"_s, u"바뀜"_s);
            break;
        case 2:
            o.setElementVisible(u"qrdAmt"_s, false);
            break;
        case 3:
            o.setHeight(60);
            break;
        case 4:
            // The row is dropped as a whole: four detail bands remain of five.
            o.setVisible(false);
            break;
        default:
            break;
        }
    };
    const ReportDocument doc = ReportLayout(r).run();
    const ReportPage &page = doc.pages[0];
    // Rows 0 to 2 belong to I0 and row 3 to I1. Row 2 has its own text again, so the replacement
    // for row 1 did not stick.
    EXPECT_EQ(textsNamed(page, u"qrdItem"_s), (QStringList{u"I0"_s, u"바뀜"_s, u"I0"_s, u"I1"_s}));
    // Row 2 hides the amount and row 4 is not printed, which leaves three of five.
    EXPECT_EQ(textsNamed(page, u"qrdAmt"_s).size(), 3);
    const QList<const PageBand *> details = bandsOf(page, BandKind::Detail);
    ASSERT_EQ(details.size(), 4);
    // The row before the tall one keeps the standard height.
    EXPECT_EQ(details[2]->height, 20);
    EXPECT_EQ(details[3]->height, 60);
}

TEST(ReportLayout, SubDetailRowsPerMasterRow)
{
    Report r = listReport(3);
    // Called per master row and gives row + 1 lines, so three masters have 1, 2 and 3.
    r.subRows = [](const PrintContext &c) {
        // The field amt exists in the master rows too, which lets the sum below show which of the
        // two is read.
        RowSource sub({u"line"_s, u"amt"_s});
        for (int i = 0; i <= c.row(); ++i)
            sub.appendRow({u"%1-%2"_s.arg(c.text(u"qty"_s)).arg(i + 1), u"0.25"_s});
        return sub;
    };
    r.subDetail = Band(BandKind::SubDetail, u"SubDetailBand1"_s, 16);
    r.subDetail.add(Element::data(u"qrdLine"_s, u"line"_s, {20, 1, 100, 14}));
    r.subDetail.add(Element::data(u"qrdMasterItem"_s, u"item"_s, {200, 1, 100, 14}));
    // Level -1 means no group, so the sum covers the whole report; the last flag makes it add sub
    // rows. Six lines of 0.25 give 1.50, where the master's amt would give 6,001.5.
    SumDef lines{u"lineSum"_s, u"amt"_s, {}, -1, true};
    r.sums.append(lines);
    r.summary = Band(BandKind::Summary, u"SummaryBand1"_s, 18);
    r.summary.add(Element::expr(u"lineTotal"_s,
                                [](const PrintContext &c) { return c.sum(u"lineSum"_s); },
                                {200, 2, 120, 15}));
    const ReportDocument doc = ReportLayout(r).run();
    const ReportPage &page = doc.pages[0];
    EXPECT_EQ(textsNamed(page, u"qrdLine"_s),
              (QStringList{u"1-1"_s, u"2-1"_s, u"2-2"_s, u"3-1"_s, u"3-2"_s, u"3-3"_s}));
    // A field the sub row lacks comes from the master row.
    EXPECT_EQ(textsNamed(page, u"qrdMasterItem"_s).last(), u"I0"_s);
    EXPECT_EQ(textsNamed(page, u"lineTotal"_s), QStringList{u"1.50"_s});
    QStringList order;
    for (const PageBand &b : page.bands)
        if (b.kind == BandKind::Detail || b.kind == BandKind::SubDetail)
            order << (b.kind == BandKind::Detail ? u"D"_s : u"s"_s);
    // Each master is followed by its own lines before the next master begins.
    EXPECT_EQ(order.join(QString()), u"DsDssDsss"_s);
}

TEST(ReportLayout, PrintConditionsAndRunningValues)
{
    Report r = listReport(12);
    Group &cust = r.addGroup(u"QRGroup1"_s, {u"cust"_s});
    cust.footer.height = 18;
    cust.footer.add(Element::label(u"big"_s, u"큰 거래처"_s, {0, 0, 100, 15}));
    // Only customers whose amounts pass 30,000 get the footer.
    cust.footer.printIf = [](const PrintContext &c) {
        // Judged when the footer is due, with the group's sum complete: 21,003 for the first
        // customer and 57,003 for the second.
        return c.sum(u"custAmt"_s).toDouble() > 30000;
    };
    r.addSum(u"custAmt"_s, u"amt"_s, 0);
    r.addSum(u"stock"_s, u"qty"_s, 0);
    // Printed in the detail band, so it shows the sum up to and including the row itself. The
    // value falls from 21 to 7 where the second customer starts.
    r.detail.add(Element::expr(u"running"_s,
                               [](const PrintContext &c) { return c.sum(u"stock"_s); },
                               {330, 3, 60, 15}));
    const ReportDocument doc = ReportLayout(r).run();
    const ReportPage &page = doc.pages[0];
    // One footer for two customers; the one that fails the condition is not printed.
    EXPECT_EQ(textsNamed(page, u"big"_s).size(), 1);
    EXPECT_EQ(textsNamed(page, u"running"_s),
              (QStringList{u"1"_s, u"3"_s, u"6"_s, u"10"_s, u"15"_s, u"21"_s, u"7"_s, u"15"_s,
                           u"24"_s, u"34"_s, u"45"_s, u"57"_s}));
}

TEST(ReportLayout, SumsAreExactAndSkipValuesThatAreNoNumber)
{
    // Takes the bands of the list report without its rows, which are replaced by rows with a
    // single field.
    Report r = listReport(0);
    r.rows = RowSource({u"amt"_s});
    // 0.10 has no exact binary form, so a thousand additions in doubles would drift away from 100.
    for (int i = 0; i < 1000; ++i)
        r.rows.appendRow({QVariant::fromValue(korvo::Decimal::fromText(u"0.10"))});
    r.rows.appendRow({QVariant()});
    r.rows.appendRow({u""_s});
    // Together with the 100 this needs 20 digits, more than a double can hold. The null and the
    // empty text before it must add nothing and must not void the sum.
    r.rows.appendRow({u"99999999999999999.99"_s});
    r.addSum(u"total"_s, u"amt"_s);
    r.summary = Band(BandKind::Summary, u"SummaryBand1"_s, 18);
    r.summary.add(Element::expr(u"total"_s, [](const PrintContext &c) { return c.sum(u"total"_s); },
                                {200, 2, 200, 15}));
    // The detail elements are not needed, and with a height of 1 the 1003 rows take few pages.
    r.detail.elements.clear();
    r.detail.height = 1;
    const ReportDocument doc = ReportLayout(r).run();
    // The summary follows the last row, so it stands on the last page.
    EXPECT_EQ(textsNamed(doc.pages.last(), u"total"_s), QStringList{u"100000000000000099.99"_s});
}

TEST(ReportLayout, EmptyReports)
{
    Report r = listReport(0);
    // No rows give no pages at all unless the report asks for them, so callers have to expect an
    // empty document.
    EXPECT_EQ(ReportLayout(r).run().pageCount(), 0);
    r.printIfEmpty = true;
    r.summary = Band(BandKind::Summary, u"SummaryBand1"_s, 18);
    r.summary.add(Element::label(u"none"_s, u"자료 없음"_s, {0, 0, 100, 15}));
    const ReportDocument doc = ReportLayout(r).run();
    ASSERT_EQ(doc.pageCount(), 1);
    // The page comes with its frame and summary but without an invented empty row.
    EXPECT_EQ(bandsOf(doc.pages[0], BandKind::Detail).size(), 0);
    EXPECT_EQ(textsNamed(doc.pages[0], u"none"_s).size(), 1);
    EXPECT_EQ(bandsOf(doc.pages[0], BandKind::PageFooter).size(), 1);
}

TEST(ReportLayout, PageFooterHeightAndGrowingHeader)
{
    Report r = listReport(100);
    // The footer's height has to be known before the page is filled, since it decides how many
    // rows fit above it.
    r.pageFooter.beforePrint = [](BandOccurrence &o) {
        if (o.context().pageNumber() == 1)
            o.setHeight(130);
    };
    // Starts from the band's own height on each page. If the 20 units piled up, page 2 would hold
    // fewer than its 45 rows.
    r.pageHeader.beforePrint = [](BandOccurrence &o) { o.setHeight(o.height() + 20); };
    r.pageHeader.add(Element::label(u"qlblSname"_s, u"창    고 : 전 체"_s, {4, 30, 200, 15}));
    // Adds 19 units to the band and moves down the elements the condition picks. The title is left
    // out and stays at 10, while the other label goes from 30 to 49.
    r.pageHeader.grow(19, [](const Element &e) { return !e.name.startsWith(u"qlblTitle"_s); });
    const ReportDocument doc = ReportLayout(r).run();
    // Header 50 + 19 + 20 = 89: page 1 keeps 130 for its footer, the others 30.
    EXPECT_EQ(bandsOf(doc.pages[0], BandKind::Detail).size(), 40);
    // Page 1 has 1046.9 - 89 - 20 - 130 = 807.9 units for rows, page 2 has 907.9; divided by 20
    // that is 40 and 45.
    EXPECT_EQ(bandsOf(doc.pages[1], BandKind::Detail).size(), 45);
    const PageBand *head = bandsOf(doc.pages[0], BandKind::PageHeader)[0];
    EXPECT_NEAR(head->height, 89, 0.01);
    EXPECT_NEAR(item(doc.pages[0], u"qlblSname"_s)->rect.top(), head->top + 49, 0.01);
    EXPECT_NEAR(item(doc.pages[0], u"qlblTitle"_s)->rect.top(), head->top + 10, 0.01);
    // What follows the header starts below its final height, not below the 50 it was defined with.
    EXPECT_NEAR(bandsOf(doc.pages[0], BandKind::ColumnHeader)[0]->top, head->top + 89, 0.01);
}

TEST(TextMeasure, WrapsAndMeasures)
{
    FontSpec font;   // 굴림체 9 pt, drawn with NanumGothicCoding
    EXPECT_EQ(font.drawingFamily(), u"NanumGothicCoding"_s);
    // Another family name leads to the proportional face, so the requested name decides which font
    // is drawn.
    EXPECT_EQ(FontSpec{u"신그래픽"_s}.drawingFamily(), u"NanumGothic"_s);
    const qreal lineHeight = TextMeasure::lineHeight(font);
    // A range and not a fixed value, because font measures may differ a little between machines.
    EXPECT_GT(lineHeight, 11);
    EXPECT_LT(lineHeight, 17);
    const QString text = u"서울특별시 강남구 테헤란로 123 제림빌딩 5층"_s;
    const qreal full = TextMeasure::width(text, font);
    EXPECT_EQ(TextMeasure::lineCount(text, font, full + 1), 1);
    // At 60 percent of the full width the text needs exactly two lines.
    const QStringList two = TextMeasure::lines(text, font, full * 0.6);
    ASSERT_EQ(two.size(), 2);
    // The blank at the break belongs to neither line, so joining with one restores the text.
    EXPECT_EQ(two.join(u' '), text);   // wrapped at a blank
    // A word wider than the line is broken inside.
    EXPECT_GT(TextMeasure::lineCount(u"가나다라마바사아자차카타파하"_s, font, 40), 2);
    // Each carriage return ends a line, so two in a row leave an empty line between them, which
    // must not be dropped.
    EXPECT_EQ(TextMeasure::lines(u"결\r\r재"_s, font, 100), (QStringList{u"결"_s, u""_s, u"재"_s}));
    // A fixed-pitch face: a Hangul syllable is as wide as two Latin letters.
    EXPECT_NEAR(TextMeasure::width(u"가"_s, font), TextMeasure::width(u"ab"_s, font), 0.5);
}

TEST(ReportLayout, StretchAndAutoSize)
{
    // The detail band is 20 high in this report, so a memo of three or more lines has to make it
    // grow.
    Report r = listReport(1);
    Element memo = Element::data(u"memo"_s, u"cust"_s, {400, 2, 40, 15});
    // Stretching needs wrapping to have an effect here: at 40 units wide the text breaks into
    // several lines, and the box follows them down.
    memo.stretch = true;
    memo.wordWrap = true;
    r.rows = RowSource({u"cust"_s});
    r.rows.appendRow({u"가나다라 마바사아 자차카타 파하"_s});
    r.detail.add(memo);
    Element title = Element::label(u"auto"_s, u"출력일자 : "_s, {10, 10, 5, 5});
    // The box starts at 5 by 5, far too small, so the measured width must come from the text.
    title.autoSize = true;
    r.pageHeader.add(title);
    const ReportDocument doc = ReportLayout(r).run();
    const PageItem *m = item(doc.pages[0], u"memo"_s);
    ASSERT_TRUE(m);
    EXPECT_GE(m->lines.size(), 3);
    const PageBand *detail = bandsOf(doc.pages[0], BandKind::Detail)[0];
    // The memo starts 2 units down and is the lowest element, so its last line sets the height of
    // the band.
    EXPECT_NEAR(detail->height, 2 + m->lines.size() * TextMeasure::lineHeight(memo.font), 0.01);
    const PageItem *a = item(doc.pages[0], u"auto"_s);
    EXPECT_NEAR(a->rect.width(), TextMeasure::width(u"출력일자 : "_s, title.font), 0.01);
}

// A box of fixed height keeps its text: the lines below it are left out and the item says so;
// an auto-sized or stretched box shows every line.
TEST(ReportLayout, FixedBoxesKeepTheirText)
{
    Report r = listReport(1);
    r.rows = RowSource({u"cust"_s});
    const QString text = u"가나다라 마바사아 자차카타 파하 거너더러 머버서어"_s;
    r.rows.appendRow({text});
    // The box heights are multiples of the measured line height, so the table holds for whatever
    // height the font has.
    const qreal lineHeight = TextMeasure::lineHeight(FontSpec());
    // A line count of -1 stands for all lines the text has. A box lower than one line still shows
    // the first, so a text does not vanish altogether.
    struct Case
    {
        const char *name;
        qreal height;
        int lines;
        bool cut;
    } cases[] = {
        {"one", lineHeight, 1, true},
        {"two", 2 * lineHeight + 1, 2, true},
        {"less than one", lineHeight / 2, 1, true},
        {"all", 40 * lineHeight, -1, false},
    };
    // The four boxes lie on top of each other in one row; they are told apart by name, and their
    // places do not matter.
    for (const Case &c : cases)
        r.detail.add(Element::data(QString::fromLatin1(c.name), u"cust"_s, {400, 2, 40, c.height})
                         .wrapped());
    const ReportDocument doc = ReportLayout(r).run();
    const int all = TextMeasure::lineCount(text, FontSpec(), 40);
    // Makes sure that the cases with one and two lines really have something to leave out.
    ASSERT_GT(all, 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PageItem *i = item(doc.pages[0], QString::fromLatin1(c.name));
        ASSERT_TRUE(i);
        EXPECT_EQ(i->lines.size(), c.lines < 0 ? all : c.lines);
        EXPECT_EQ(i->cut, c.cut);
        // Cutting must take lines from the end and leave the wrapping as it is.
        EXPECT_EQ(i->lines.first(), TextMeasure::lines(text, FontSpec(), 40).first());
    }
}

// The fixed-pitch face lacks some Hanja ("外"); NanumGothic stands in for them by name.
TEST(TextMeasure, FixedPitchFaceFallsBackToNanumGothic)
{
    const QFont f = FontSpec().font();
    // The order matters: Qt looks for a glyph in the first family and turns to the next when it is
    // missing.
    EXPECT_EQ(f.families(), (QStringList{u"NanumGothicCoding"_s, u"NanumGothic"_s}));
    EXPECT_EQ(FontSpec{u"굴림"_s}.font().families().value(0), u"NanumGothic"_s);
}

namespace {

// Invoices as main rows (a detail band of almost a page), each followed by a section of its
// statement lines; `lines` gives the number of sub rows per invoice.
Report sectionReport(const QList<int> &lines, int sheetRows = 0)
{
    // Without sheetRows the section prints its sub rows as bands; with it, each run of that many
    // rows becomes a page drawn by the head band alone.
    Report r;
    r.page.marginsMm = QMarginsF(10, 10, 10, 10);
    r.rows = RowSource({u"inv"_s, u"lines"_s});
    for (int i = 0; i < lines.size(); ++i)
        r.rows.appendRow({u"T%1"_s.arg(i + 1), lines[i]});
    r.columnHeader = Band(BandKind::ColumnHeader, u"qbndReportHead"_s, 20);
    // With the report head 1020 of 1046.9 units are used, so nothing of the section could share
    // the page with its invoice.
    r.detail = Band(BandKind::Detail, u"QRBand1"_s, 1000);
    r.detail.add(Element::data(u"qrdInv"_s, u"inv"_s, {0, 0, 100, 15}));
    r.subRows = [](const PrintContext &c) {
        RowSource sub({u"line"_s, u"amt"_s});
        // The main row itself says how many lines it has, so 0 gives an empty source and with it
        // no section.
        const int n = c.field(u"lines"_s).toInt();
        for (int i = 1; i <= n; ++i)
            sub.appendRow({u"%1-%2"_s.arg(c.text(u"inv"_s)).arg(i), 10});
        return sub;
    };
    r.subDetail = Band(BandKind::SubDetail, u"QRSubDetail1"_s, 34);
    r.subDetail.add(Element::rectangle(u"shpLine"_s, {0, 0, 300, 35}));
    r.subDetail.add(Element::data(u"qrdLine"_s, u"line"_s, {4, 5, 200, 15}));
    SubDetailSection &s = r.subSection;
    s.enabled = true;
    s.sheetRows = sheetRows;
    s.header = Band(BandKind::ColumnHeader, u"qbndSubHead"_s, 304);
    s.header.add(Element::data(u"qrdHeadInv"_s, u"inv"_s, {0, 0, 100, 15}));
    s.header.add(Element::data(u"qrdHeadLine"_s, u"line"_s, {200, 0, 100, 15}));
    s.header.beforePrint = [](BandOccurrence &o) {
        const SubSheet &sheet = o.context().sheet();
        // Only sheets set a run; a negative start leaves the head with the text of the section's
        // first row.
        if (sheet.first >= 0)
            o.setText(u"qrdHeadLine"_s, u"%1+%2%3"_s.arg(sheet.first)
                                            .arg(sheet.count)
                                            .arg(sheet.last ? u"!"_s : QString()));
    };
    // 67 units instead of 304, so later pages of a section hold more lines than the first.
    s.headerContinuation =
        std::make_shared<Band>(BandKind::ColumnHeader, u"qbndSubHeadShort"_s, 67);
    s.footer = Band(BandKind::GroupFooter, u"qbndSubFoot"_s, 131);
    s.footer.add(Element::expr(u"qrlSubSum"_s,
                               [](const PrintContext &c) { return c.sum(u"subSum"_s); },
                               {0, 5, 100, 15}));
    s.blankRows.enabled = true;
    s.blankRows.marker = Element::label(u"qrlMarker"_s, u"====  이하여백  ===="_s, {4, 5, 200, 15});
    // Adds the sub rows' 10 each and belongs to no group, so a single invoice with n lines shows n
    // * 10.
    r.sums.append(SumDef{u"subSum"_s, u"amt"_s, {}, -1, true});
    return r;
}

// One entry per page, with several column headers joined by a plus sign, so a head printed twice
// or missing would show.
QStringList headsOf(const ReportDocument &doc)
{
    QStringList heads;
    for (const ReportPage &page : doc.pages) {
        QStringList names;
        for (const PageBand *b : bandsOf(page, BandKind::ColumnHeader))
            names << b->name;
        heads << names.join(u'+');
    }
    return heads;
}

}   // namespace

// The section of sub rows: its own pages, full head first, short head after, blank rows
// counted from the sub-detail band, footer; nothing of it for a row without sub rows.
TEST(ReportLayout, SubDetailSectionTakesItsOwnPages)
{
    struct Case
    {
        int lines;
        QStringList heads;        // per page: the column-header bands
        QList<int> rowsPerPage;   // sub-detail bands per page
    };
    // The first page belongs to the main row, so sub rows are counted from the second entry on.
    const QList<Case> cases{
        {0, {u"qbndReportHead"_s}, {0}},
        {5, {u"qbndReportHead"_s, u"qbndSubHead"_s}, {0, 5}},
        // (1046.9 - 304) / 34 = 21 on the first page; 19 more under the short head, then the
        // footer of 131 still fits: (1046.9 - 67 - 19 * 34) = 333.9.
        {40, {u"qbndReportHead"_s, u"qbndSubHead"_s, u"qbndSubHeadShort"_s}, {0, 21, 19}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        const Report r = sectionReport({c.lines});
        const ReportDocument doc = ReportLayout(r).run();
        EXPECT_EQ(headsOf(doc), c.heads);
        QList<int> rows;
        for (const ReportPage &page : doc.pages)
            rows << int(bandsOf(page, BandKind::SubDetail).size());
        EXPECT_EQ(rows, c.rowsPerPage);
        const ReportPage &last = doc.pages.last();
        if (c.lines == 0) {
            // Without sub rows even the section's footer is left out; the page holds just the main
            // row.
            EXPECT_TRUE(bandsOf(last, BandKind::GroupFooter).isEmpty());
            continue;
        }
        // Blank rows of the sub-detail's height fill the last page down to the footer.
        const QList<const PageBand *> blank = bandsOf(last, BandKind::Child);
        // Five lines leave 1046.9 - 304 - 170 - 131 = 441.9 units, which is 12 blank rows. Forty
        // lines leave 202.9 on the last page, which is 5.
        ASSERT_EQ(blank.size(), 1);
        EXPECT_EQ(blank[0]->name, u"QRSubDetail1Child"_s);
        EXPECT_NEAR(std::fmod(blank[0]->height, 34), 0, 0.01);
        const PageBand *foot = bandsOf(last, BandKind::GroupFooter)[0];
        EXPECT_NEAR(foot->top, blank[0]->top + blank[0]->height, 0.01);
        // There is no page footer in this report, so the footer of the section may reach down to
        // the body's edge, less than one row short of it.
        EXPECT_LT(r.page.body().bottom() - (foot->top + foot->height), 34);
        EXPECT_EQ(textsNamed(last, u"qrlMarker"_s), QStringList{u"====  이하여백  ===="_s});
        EXPECT_EQ(textsNamed(last, u"qrlSubSum"_s), QStringList{QString::number(c.lines * 10)});
        // The head reads the invoice and the section's first row.
        EXPECT_EQ(textsNamed(doc.pages[1], u"qrdHeadLine"_s), QStringList{u"T1-1"_s});
    }
}

// After a section the next main row starts a new page under the report's own head; a
// section of two invoices in a row keeps each one to its pages.
TEST(ReportLayout, SubDetailSectionBetweenMainRows)
{
    Report r = sectionReport({2, 0, 3});
    r.detail.height = 100;   // small enough to share a page, were it not for the section
    const ReportDocument doc = ReportLayout(r).run();
    // The second invoice has no lines and therefore no section, so four pages are enough for three
    // invoices.
    EXPECT_EQ(headsOf(doc), (QStringList{u"qbndReportHead"_s, u"qbndSubHead"_s, u"qbndReportHead"_s,
                                         u"qbndSubHead"_s}));
    // Nothing separates T2 from T3, so with rows of 100 units both fit on one page; T1 is kept
    // apart by its section.
    EXPECT_EQ(textsNamed(doc.pages[2], u"qrdInv"_s), (QStringList{u"T2"_s, u"T3"_s}));
    EXPECT_EQ(textsNamed(doc.pages[3], u"qrdLine"_s),
              (QStringList{u"T3-1"_s, u"T3-2"_s, u"T3-3"_s}));
}

// Sheets: a page per run of ten sub rows, the head band reading its run; none for no rows.
TEST(ReportLayout, SubDetailSectionAsSheets)
{
    // The table gives the text of each sheet's head. Twelve rows make a full run and a rest of
    // two, and forty divide evenly without an empty fifth sheet.
    for (const auto &[lines, sheets] :
         {std::pair{0, QStringList{}}, std::pair{5, QStringList{u"0+5!"_s}},
          std::pair{12, QStringList{u"0+10"_s, u"10+2!"_s}},
          std::pair{40, QStringList{u"0+10"_s, u"10+10"_s, u"20+10"_s, u"30+10!"_s}}}) {
        SCOPED_TRACE(lines);
        const ReportDocument doc = ReportLayout(sectionReport({lines}, 10)).run();
        // The main row's page comes first, then one page per sheet.
        ASSERT_EQ(doc.pageCount(), 1 + sheets.size());
        QStringList seen;
        for (int p = 1; p < doc.pageCount(); ++p) {
            seen << textsNamed(doc.pages[p], u"qrdHeadLine"_s);
            // The rows of a run are left for the head band to draw, so none is printed as a band
            // of its own.
            EXPECT_TRUE(bandsOf(doc.pages[p], BandKind::SubDetail).isEmpty());
        }
        EXPECT_EQ(seen, sheets);
    }
}
