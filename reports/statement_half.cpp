// The half-page statement: one A4 sheet holds two copies of a statement, ten line rows each.
// A longer statement continues on further sheets; its totals print on the last one.
#include "reports/statement_half.h"
#include "platform/ui/displayformat.h"
#include "reports/statementhead.h"
#include "reports/statementprint.h"

#include "platform/report/bandoccurrence.h"
#include "platform/report/formatmask.h"
#include "platform/report/numbervalue.h"
#include "platform/report/textmeasure.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The rows must fit the copy's height. From the copy's top the titles start at 172 and the first
// row at 192, ten rows of 22 end at 412, and the sums, note and site cells below reach 490. An
// eleventh row would push that to 512, past the 503 where the second copy begins.
constexpr int kStatementHalfRows = 10;
constexpr qreal kStatementHalfPitch = 22;
constexpr qreal kStatementHalfCopy = 503;
// Column widths add up to 725, but statementCells lets neighbours overlap by 1, so the eight
// columns span 718. The position in this list is the column number used by the titles, the cells
// and the fill code, so a column added here needs changes in those places as well.
const QList<qreal> kStatementHalfWidths{36, 206, 120, 44, 70, 80, 100, 69};

// A slice of at most ten consecutive rows of the line source that print together. firstLine is an
// index into the full line source, not into the statement.
struct StatementSheet
{
    int firstLine = 0;
    int lineCount = 0;
    bool last = true;   // the statement's last sheet: the totals print
};

// Tells which statement a row belongs to. Linked rows are grouped by the invoice's date and
// number, so lines from several statements run on together; otherwise warehouse, date and number
// decide. The separator after each part keeps neighbouring values apart: "1" with "23" would
// otherwise give the same key as "12" with "3".
QString statementHalfKey(const report::RowSource &rows, int row, bool linked)
{
    const QStringList fields = linked ? QStringList{u"trtdate"_s, u"trtno"_s}
                                      : QStringList{u"site_scode"_s, u"smdate"_s, u"smno"_s};
    QString key;
    for (const QString &f : fields)
        key += rows.value(row, f).toString() + u'\x1f';
    return key;
}

// Only neighbouring rows are compared, so the source must arrive with a statement's lines
// together; a statement split by another would print as two, each with totals. Without rows the
// list is empty.
QList<StatementSheet> statementHalfSheets(const report::RowSource &rows, bool linked)
{
    QList<StatementSheet> sheets;
    int start = 0;
    while (start < rows.rowCount()) {
        const QString key = statementHalfKey(rows, start, linked);
        int end = start;
        // The row at start matches its own key, so end moves on by at least one and the outer loop
        // comes to its end.
        while (end < rows.rowCount() && statementHalfKey(rows, end, linked) == key)
            ++end;
        // Cuts the statement into tens. With 23 lines from row 0 the sheets are 0 with 10 lines,
        // 10 with 10 and 20 with 3, the third marked last. With exactly 20 lines the second sheet
        // is already last, since 10 + 10 reaches the end, and no empty sheet follows.
        for (int first = start; first < end; first += kStatementHalfRows) {
            const int count = std::min(kStatementHalfRows, end - first);
            sheets.append({first, count, first + count >= end});
        }
        start = end;
    }
    return sheets;
}

// The one place that names a line cell, such as qrlL1_3_5 for the second copy, fourth row, sixth
// column. Drawing and filling both go through it, because a cell is found again by its name alone.
QString statementHalfCell(int copy, int row, int column)
{
    return u"qrlL%1_%2_%3"_s.arg(copy).arg(row).arg(column);
}

// One copy of the statement at `top` of the band.
void addStatementHalfCopy(report::Band &band, int copy, qreal top, qreal width,
                          const StatementHalfParts &source)
{
    // Both copies live on the same band, so the copy number goes into the element names to keep
    // them distinct.
    const QString n = QString::number(copy);
    band.add(
        report::Element::label(u"qrlTitle"_s + n, u"거 래 명 세 서"_s, QRectF(0, top, width, 26))
            .withFont(report::FontSpec{u"굴림체"_s, 16, true, false, true})
            .aligned(Qt::AlignHCenter | Qt::AlignTop));
    band.add(report::Element::label(u"qrlCopy"_s + n,
                                    copy == 0 ? u"(공급받는자 보관용)"_s : u"(공급자 보관용)"_s,
                                    QRectF(0, top + 27, width, 14))
                 .withFont(statementFont(9))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    // Date, number, site, line cells and sums are drawn as empty labels; fillStatementHalfSheet
    // sets their text by name for each sheet. Renaming one here means renaming it there.
    band.add(report::Element::label(u"qrlDate"_s + n, QString(), QRectF(0, top + 44, 300, 14))
                 .withFont(statementFont(9)));
    band.add(report::Element::label(u"qrlNumber"_s + n, QString(),
                                    QRectF(width - 300, top + 44, 300, 14))
                 .withFont(statementFont(9))
                 .aligned(Qt::AlignRight | Qt::AlignTop));

    // Buyer and supplier blocks, marked by their letters down the left edge. The company name
    // may take two lines: its row is as tall as two lines of its font, the other five rows share
    // the rest, and every value stays inside its row.
    const qreal blockTop = top + 60;
    // Six rows of 18 make 108, so the block ends at 168, just above the column titles at 172. The
    // total stays the same in both layouts; only its division between the rows changes.
    const qreal blockHeight = 6 * 18;
    const qreal half = width / 2;
    const bool old = source.old;
    const report::FontSpec nameFont = statementFont(old ? 9 : 8);
    // In the old layout the six rows are 18 each. Otherwise the name row is measured from its
    // font: with a line height of 11, say, it takes 24, and the other five share the remaining 84
    // at 16.8 each. A larger name font therefore squeezes the other rows instead of moving the
    // table down.
    const qreal nameRow =
        old ? blockHeight / 6 : std::ceil(2 * report::TextMeasure::lineHeight(nameFont)) + 2;
    const qreal otherRow = (blockHeight - nameRow) / 5;
    QList<qreal> rowTops;
    // Row 0 starts at the top and the name row one ordinary row below it. From row 2 on, the tall
    // name row counts once and the r - 1 other rows above are added, so row 2 starts at nameRow +
    // otherRow.
    for (int r = 0; r < 6; ++r)
        rowTops << blockTop + (r < 2 ? r * otherRow : nameRow + (r - 1) * otherRow);
    // Draws one party's block. The six fields must come in the order of the captions below, as
    // both are read with the same index. Side letter, copy number and row together make the
    // element names unique, as in qrsHeadC01.
    auto block = [&](const QString &side, qreal left, qreal w, const QString &letters,
                     const QStringList &fields) {
        band.add(report::Element::rectangle(u"qrsSide"_s + side + n,
                                            QRectF(left, blockTop, 20, blockHeight)));
        band.add(report::Element::label(u"qrlSide"_s + side + n, letters,
                                        QRectF(left, blockTop + 8, 20, blockHeight - 16))
                     .withFont(statementFont(9))
                     .aligned(Qt::AlignHCenter | Qt::AlignVCenter));
        const QStringList captions{u"등록번호"_s, u"상호"_s, u"성명"_s,
                                   u"주소"_s,     u"업태"_s, u"종목"_s};
        for (int r = 0; r < 6; ++r) {
            const qreal y = rowTops[r];
            const bool name = r == 1;
            const qreal h = name ? nameRow : otherRow;
            // Frames are 1 larger than their row and start 1 inside the cell to their left, so
            // that adjoining borders fall on each other and print as one line.
            band.add(report::Element::rectangle(u"qrsHead%1%2%3"_s.arg(side, n).arg(r),
                                                QRectF(left + 19, y, 56, h + 1)));
            band.add(report::Element::rectangle(u"qrsValue%1%2%3"_s.arg(side, n).arg(r),
                                                QRectF(left + 74, y, w - 74, h + 1)));
            band.add(report::Element::label(u"qrlHead%1%2%3"_s.arg(side, n).arg(r), captions[r],
                                            QRectF(left + 19, y + 1, 56, h - 1))
                         .withFont(statementFont(8))
                         .aligned(Qt::AlignHCenter | Qt::AlignVCenter));
            // These cells are bound to fields and need no text from the fill code: they read the
            // sheet's report row, which carries the values of its first line. Only the company
            // name wraps, and only where its row was made two lines tall.
            band.add(report::Element::data(u"qrdValue%1%2%3"_s.arg(side, n).arg(r), fields[r],
                                           QRectF(left + 78, y + 1, w - 82, h - 1))
                         .withFont(name ? nameFont : statementFont(9))
                         .aligned(Qt::AlignLeft | Qt::AlignVCenter)
                         .wrapped(name && !old));
        }
    };
    // The buyer's block is 1 wider than half the page, so its right border lies on the supplier's
    // left one.
    block(u"C"_s, 0, half + 1, u"공\n급\n받\n는\n자"_s,
          {u"cno"_s, u"cname"_s, u"cowner"_s, u"p_caddr"_s, u"cstatus"_s, u"citem"_s});
    block(u"E"_s, half, width - half, u"공\n\n급\n\n자"_s,
          {u"eno"_s, u"p_ename"_s, u"eowner"_s, u"p_eaddr"_s, u"estatus"_s, u"eitem"_s});
    // A null picture means no seal is to print, so no element is made for it. Otherwise it sits on
    // the right end of the supplier's block, 4 in from the edge, in both copies.
    if (!source.seal.isNull()) {
        band.add(report::Element::image(u"qriStamp"_s + n, source.seal,
                                        QRectF(width - 64, blockTop + 4, 60, 60)));
    }

    QStringList titles{u"번호"_s, u"품     명"_s, u"규 격"_s, u"단위"_s,
                       u"수량"_s, u"단가"_s,      u"금액"_s,  u"비 고"_s};
    // Linked lines come from statements of different days, so the first column shows the day
    // instead of the line number. fillStatementHalfSheet makes the same choice from the same flag.
    if (source.linked)
        titles[0] = u"일자"_s;
    const qreal titleTop = top + 172;
    const QList<QRectF> cells = statementCells(kStatementHalfWidths, titleTop, 21);
    for (int c = 0; c < cells.size(); ++c) {
        band.add(report::Element::rectangle(u"qrsTitle%1_%2"_s.arg(n).arg(c), cells[c]));
        band.add(report::Element::label(u"qrlTitle%1_%2"_s.arg(n).arg(c), titles[c],
                                        cells[c].adjusted(1, 4, -1, 0))
                     .withFont(statementFont(9, true))
                     .aligned(Qt::AlignHCenter | Qt::AlignTop));
    }
    for (int r = 0; r < kStatementHalfRows; ++r) {
        // Rows are 23 tall at a pitch of 22, again sharing a border; the first one overlaps the
        // title row by 1 in the same way.
        const qreal y = titleTop + 20 + r * kStatementHalfPitch;
        const QList<QRectF> row = statementCells(kStatementHalfWidths, y, kStatementHalfPitch + 1);
        for (int c = 0; c < row.size(); ++c) {
            band.add(report::Element::rectangle(u"qrsL%1_%2_%3"_s.arg(n).arg(r).arg(c), row[c]));
            // Columns 4 to 6 are quantity, price and amount: right-aligned and shrunk to fit,
            // while the text columns keep their font size.
            const bool right = c >= 4 && c <= 6;
            report::Element cell = report::Element::label(statementHalfCell(copy, r, c), QString(),
                                                          row[c].adjusted(3, 4, -3, 0));
            cell.withFont(statementFont(c == 7 ? 8 : 9))
                .aligned((right    ? Qt::AlignRight
                          : c == 0 ? Qt::AlignHCenter
                                   : Qt::AlignLeft)
                         | Qt::AlignTop);
            cell.shrinkToFit = right;   // figures print whole
            band.add(cell);
        }
    }

    const qreal sumTop = titleTop + 20 + kStatementHalfRows * kStatementHalfPitch;
    // Each third holds a caption of 70 and a value frame from 69 to third + 1, which meets the
    // border of the next caption.
    const qreal third = width / 3;
    const QStringList sums{u"공급가액"_s, u"부가세액"_s, u"합    계"_s};
    const QStringList sumNames{u"qrlKumk"_s, u"qrlVat"_s, u"qrlTkumk"_s};
    for (int i = 0; i < 3; ++i) {
        const qreal left = i * third;
        band.add(report::Element::rectangle(u"qrsSum%1_%2"_s.arg(n).arg(i),
                                            QRectF(left, sumTop, 70, 23)));
        band.add(report::Element::rectangle(u"qrsSumValue%1_%2"_s.arg(n).arg(i),
                                            QRectF(left + 69, sumTop, third - 68, 23)));
        band.add(report::Element::label(u"qrlSumHead%1_%2"_s.arg(n).arg(i), sums[i],
                                        QRectF(left, sumTop + 5, 70, 14))
                     .withFont(statementFont(9))
                     .aligned(Qt::AlignHCenter | Qt::AlignTop));
        // The sums do not follow the naming of the other elements: the first copy has qrlKumk, the
        // second qrlKumk1. The fill code builds the names by the same rule.
        report::Element sum =
            report::Element::label(sumNames[i] + (copy == 0 ? QString() : u"1"_s), QString(),
                                   QRectF(left + 72, sumTop + 5, third - 78, 14));
        sum.withFont(statementFont(9, true)).aligned(Qt::AlignRight | Qt::AlignTop);
        sum.shrinkToFit = true;
        band.add(sum);
    }
    const qreal noteTop = sumTop + 22;
    band.add(report::Element::rectangle(u"qrsNoteHead"_s + n, QRectF(0, noteTop, 40, 33)));
    band.add(report::Element::rectangle(u"qrsNote"_s + n, QRectF(39, noteTop, width - 39, 33)));
    band.add(report::Element::label(u"qrlNoteHead"_s + n, u"참고\n사항"_s,
                                    QRectF(0, noteTop + 2, 40, 30))
                 .withFont(statementFont(9))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    // Shows the first line's smrefer1 unless the fill code is given a text to put in its place.
    band.add(report::Element::data(u"qrdRefer"_s + n, u"smrefer1"_s,
                                   QRectF(44, noteTop + 2, width - 50, 30))
                 .withFont(statementFont(9))
                 .wrapped());
    // The last row of the copy starts at 466 and ends at 490, which leaves 13 free before the
    // second copy. The site frame ends at width - 271, 1 past the start of the receiver's frame.
    const qreal siteTop = noteTop + 32;
    band.add(report::Element::rectangle(u"qrsSiteHead"_s + n, QRectF(0, siteTop, 70, 24)));
    band.add(report::Element::rectangle(u"qrsSite"_s + n, QRectF(69, siteTop, width - 340, 24)));
    band.add(report::Element::rectangle(u"qrsTaker"_s + n, QRectF(width - 272, siteTop, 272, 24)));
    band.add(
        report::Element::label(u"qrlSiteHead"_s + n, u"비    고"_s, QRectF(0, siteTop + 5, 70, 14))
            .withFont(statementFont(9))
            .aligned(Qt::AlignHCenter | Qt::AlignTop));
    band.add(report::Element::label(u"qrlSite"_s + n, QString(),
                                    QRectF(74, siteTop + 5, width - 350, 14))
                 .withFont(statementFont(9)));
    band.add(report::Element::label(u"qrlTaker"_s + n, u"인 수 자                    (인)"_s,
                                    QRectF(width - 268, siteTop + 5, 260, 14))
                 .withFont(statementFont(9)));
}

class StatementHalfForm final : public StatementForm
{
public:
    StatementHalfForm(StatementSource source, const QString &reportName)
        : StatementForm(std::move(source), reportName)
    {
        // The base class has been constructed by now, so build() can rely on m_source.
        build();
    }

private:
    void build();
};

// Lays the form out once and prints it once per sheet. The lines are first cut into sheets, each
// sheet becomes one report row, and the callback set at the end fills the ten line rows from the
// original line source when that sheet prints.
void StatementHalfForm::build()
{
    m_report.page.orientation = QPageLayout::Portrait;
    m_report.page.marginsMm = QMarginsF(10, 15, 10, 15);
    const bool linked = m_source->style.linked;
    // Shared because the print callback still needs the list after build() has returned.
    auto sheets =
        std::make_shared<const QList<StatementSheet>>(statementHalfSheets(m_source->lines, linked));

    // A report row per sheet: the values of its first line.
    const report::RowSource &lines = m_source->lines;
    // The columns stay those of the line source, so the bound cells of the header find their
    // fields by the same names. Rows are appended in sheet order, which lets the row number serve
    // as an index into the sheets later.
    report::RowSource rows(lines.columns());
    for (const StatementSheet &s : *sheets) {
        QVariantList values;
        for (int c = 0; c < lines.columns().size(); ++c)
            values.append(lines.value(s.firstLine, c));
        rows.appendRow(values);
    }
    m_report.rows = rows;

    const qreal width = m_report.page.body().width();
    report::Band &band = m_report.detail;
    band.name = u"DetailBand1"_s;
    const StatementHalfParts parts{linked, m_source->style.old, m_source->seal};
    addStatementHalfSheet(band, width, parts);

    // The callback holds its own reference to the source rather than the form, so the lines stay
    // alive as long as the callback does.
    std::shared_ptr<const StatementSource> source = m_source;
    band.beforePrint = [source, sheets, linked, parts](report::BandOccurrence &o) {
        const report::PrintContext &c = o.context();
        // QList::value returns a copy, and binding it to a const reference keeps that copy alive
        // until the callback ends. A row outside the list would give a sheet with no lines.
        const StatementSheet &sheet = sheets->value(c.row());
        StatementHalfSheetText text;
        text.date = c.text(linked ? u"trtdate"_s : u"smdate"_s);
        text.number = c.text(linked ? u"trtno"_s : u"smno"_s);
        // A linked print covers lines of several statements, so no single header holds its totals;
        // they come from the invoice read for the run. Otherwise the header amounts repeated on
        // the sheet's first line are used.
        if (linked) {
            text.totals = statementTotals(QVariant::fromValue(source->invoice.kumk),
                                          QVariant::fromValue(source->invoice.vat));
        } else {
            text.totals = statementTotals(c.field(u"smkumk"_s), c.field(u"smvat"_s));
        }
        text.site = statementSiteText(*source, sheet.firstLine);
        text.last = sheet.last;
        fillStatementHalfSheet(o, source->lines, sheet.firstLine, sheet.lineCount, parts, text);
    };
}

}   // namespace

void addStatementHalfSheet(report::Band &band, qreal width, const StatementHalfParts &parts)
{
    // The band is as tall as both copies, 1006, so one detail row yields one full sheet.
    band.height = 2 * kStatementHalfCopy;
    addStatementHalfCopy(band, 0, 0, width, parts);
    addStatementHalfCopy(band, 1, kStatementHalfCopy, width, parts);
}

void fillStatementHalfSheet(report::BandOccurrence &o, const report::RowSource &lines, int first,
                            int count, const StatementHalfParts &parts,
                            const StatementHalfSheetText &text)
{
    // Must be the value the sheet was drawn with, or day and line number would land under the
    // wrong title.
    const bool linked = parts.linked;
    // Starts empty for each sheet, so a day that runs over from the previous sheet is printed
    // again at the top of the next.
    QString previousDay;
    for (int r = 0; r < kStatementHalfRows; ++r) {
        // Eight empty texts. Rows past count are still written with them, which leaves the grid of
        // a short sheet blank.
        QStringList cells(8);
        if (r < count) {
            const int line = first + r;
            if (linked) {
                const QString day = lines.value(line, u"trdate"_s).toString();
                // The day prints only where it changes: 20240305, 20240305, 20240307 give 03/05, a
                // blank and 03/07.
                if (r == 0 || day != previousDay)
                    cells[0] = day.mid(4, 2) + u'/' + day.mid(6, 2);
                previousDay = day;
            } else {
                // The number is the stored sdsno, not the row on the sheet, so a continuation
                // sheet does not start again at 1.
                cells[0] = report::numberOf(lines.value(line, u"sdsno"_s)).toText();
            }
            cells[1] = lines.value(line, u"stname"_s).toString();
            cells[2] = lines.value(line, u"stsize"_s).toString();
            cells[3] = lines.value(line, u"stunit"_s).toString();
            cells[4] = report::formatNumber(lines.value(line, u"sdqty"_s),
                                            QString::fromUtf16(kQuantityFormat));
            // The price and the line's share of the supply amount print whole.
            cells[5] = report::formatNumber(lines.value(line, u"sdupr"_s), u"#,###"_s);
            cells[6] = report::formatNumber(lines.value(line, u"sdkumkwon"_s), u"#,###"_s);
            cells[7] = lines.value(line, u"sdremark"_s).toString();
        }
        for (int copy = 0; copy < 2; ++copy)
            for (int col = 0; col < 8; ++col)
                o.setText(statementHalfCell(copy, r, col), cells[col]);
    }
    const QStringList names{u"qrlKumk"_s, u"qrlVat"_s, u"qrlTkumk"_s};
    for (int copy = 0; copy < 2; ++copy) {
        const QString n = QString::number(copy);
        o.setText(u"qrlDate"_s + n, u"일자 : "_s + statementDateText(text.date));
        o.setText(u"qrlNumber"_s + n, u"번호 : "_s + text.number);
        o.setText(u"qrlSite"_s + n, text.site);
        // Without a value the bound smrefer1 stays. A value that is present but empty still
        // replaces it and leaves the cell blank.
        if (text.refer)
            o.setText(u"qrdRefer"_s + n, *text.refer);
        // Sheets before the last get empty sums, so a 23-line statement shows its totals on the
        // third sheet only. The order of names is that of statementTotals: supply, tax, total.
        for (int i = 0; i < 3; ++i) {
            o.setText(names[i] + (copy == 0 ? QString() : u"1"_s),
                      text.last ? report::formatNumber(QVariant::fromValue(text.totals[i]),
                                                       u"###,##0.#######"_s)
                                : QString());
        }
    }
}

// The form class is private to this file; callers get it through this function as a PrintForm.
std::unique_ptr<PrintForm> makeStatementHalf(StatementSource source, const QString &reportName)
{
    return std::make_unique<StatementHalfForm>(std::move(source), reportName);
}

}   // namespace korvo
