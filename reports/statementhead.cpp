/*
 * Supplies the pieces that statement forms share: the font, the buyer and supplier blocks, the
 * column grid, the sum rows and the texts for dates and amounts. The drawing functions add
 * elements with fixed names to the caller's band; bound cells take their values from the report
 * row, while the sum cells are made empty and wait for text set by name. Geometry follows one
 * convention throughout: neighbouring frames overlap by 1 so that their borders print as a single
 * line. Amounts pass through statementAmount before they are rounded, so a missing figure counts
 * as zero.
 */
#include "reports/statementhead.h"

#include "app/core/commproc.h"
#include "app/core/numcheck.h"
#include "platform/report/formatmask.h"
#include "platform/report/numbervalue.h"

using namespace Qt::StringLiterals;

namespace korvo {

report::FontSpec statementFont(qreal size, bool bold)
{
    report::FontSpec f;
    f.family = u"굴림체"_s;
    f.size = size;
    f.bold = bold;
    return f;
}

namespace {

report::Element statementCaption(const QString &name, const QString &text, const QRectF &rect)
{
    return report::Element::label(name, text, rect)
        .withFont(statementFont(9))
        .aligned(Qt::AlignCenter)
        .wrapped();
}

report::Element statementValue(const QString &name, const QString &field, const QRectF &rect,
                               qreal size = 9, bool bold = false)
{
    return report::Element::data(name, field, rect)
        .withFont(statementFont(size, bold))
        .aligned(Qt::AlignLeft | Qt::AlignVCenter)
        .wrapped();
}

// One block: its heading row and four rows of label and value cells.
void addStatementParty(report::Band &band, const QString &side, qreal left, qreal width,
                       const StatementPartyLayout &l, const QStringList &fields)
{
    const qreal top = l.top;
    // Rows are 28 tall and step by 27. Below the heading they start at 21, 48, 75 and 102 from the
    // block's top, so the block ends at 130.
    const qreal row = 28;
    const qreal labelWidth = 40;
    band.add(report::Element::rectangle(u"qrsParty"_s + side, QRectF(left, top, width, 22)));
    band.add(report::Element::label(u"qrlParty"_s + side,
                                    side == u"C"_s ? u"공  급  받  는  자"_s : u"공    급    자"_s,
                                    QRectF(left, top + 4, width, 16))
                 .withFont(statementFont(10, true))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    // Width of each value cell in the rows holding two label and value pairs. At a width of 360
    // this is 140: the first value runs from 40 to 180 and the second label starts at 179, on its
    // border.
    const qreal half = (width - 2 * labelWidth) / 2;
    for (int r = 0; r < 4; ++r) {
        const qreal y = top + 21 + r * (row - 1);
        band.add(report::Element::rectangle(u"qrsRow"_s + side + QString::number(r),
                                            QRectF(left, y, width, row)));
        band.add(report::Element::rectangle(u"qrsLbl"_s + side + QString::number(r),
                                            QRectF(left, y, labelWidth, row)));
    }
    // The same positions as in the loop above, named for the cells that follow. A change to the
    // step has to be made in both places.
    const qreal y0 = top + 21, y1 = y0 + row - 1, y2 = y1 + row - 1, y3 = y2 + row - 1;
    band.add(
        statementCaption(u"qrlNo"_s + side, u"등록\n번호"_s, QRectF(left, y0, labelWidth, row)));
    // The fields are read by position: registration number, name, owner, address, business type,
    // business item. The list must hold all six.
    band.add(statementValue(u"qrdNo"_s + side, fields[0],
                            QRectF(left + labelWidth + 4, y0, width - labelWidth - 8, row), 12,
                            true));
    band.add(statementCaption(u"qrlName"_s + side, u"상호"_s, QRectF(left, y1, labelWidth, row)));
    // Centres the name cell in its row: a height of 20 starts 4 below the row's top, a height of
    // 28 fills it. Only a cell taller than 20 wraps its text; a lower one has room for a single
    // line.
    const qreal nameTop = y1 + (row - l.nameHeight) / 2;
    band.add(statementValue(u"qrdName"_s + side, fields[1],
                            QRectF(left + labelWidth + 2, nameTop, half - 4, l.nameHeight))
                 .wrapped(l.nameHeight > 20));
    band.add(report::Element::rectangle(u"qrsOwner"_s + side,
                                        QRectF(left + labelWidth + half - 1, y1, labelWidth, row)));
    band.add(statementCaption(u"qrlOwner"_s + side, u"성명"_s,
                              QRectF(left + labelWidth + half - 1, y1, labelWidth, row)));
    band.add(statementValue(u"qrdOwner"_s + side, fields[2],
                            QRectF(left + 2 * labelWidth + half + 2, y1, half - 6, row)));
    band.add(statementCaption(u"qrlAddr"_s + side, u"주소"_s, QRectF(left, y2, labelWidth, row)));
    band.add(statementValue(u"qrdAddr"_s + side, fields[3],
                            QRectF(left + labelWidth + 2, y2, width - labelWidth - 4, row), 8));
    band.add(statementCaption(u"qrlStatus"_s + side, u"업태"_s, QRectF(left, y3, labelWidth, row)));
    band.add(statementValue(u"qrdStatus"_s + side, fields[4],
                            QRectF(left + labelWidth + 2, y3, half - 4, row), 8));
    band.add(report::Element::rectangle(u"qrsItem"_s + side,
                                        QRectF(left + labelWidth + half - 1, y3, labelWidth, row)));
    band.add(statementCaption(u"qrlItem"_s + side, u"종목"_s,
                              QRectF(left + labelWidth + half - 1, y3, labelWidth, row)));
    band.add(statementValue(u"qrdItem"_s + side, fields[5],
                            QRectF(left + 2 * labelWidth + half + 2, y3, half - 6, row), 8));
}

}   // namespace

// Cuts by position, so "20240305" becomes "2024년 03월 05일". Nothing is checked: an empty date still
// prints the three unit words.
QString statementDateText(const QString &yyyymmdd)
{
    return yyyymmdd.mid(0, 4) + u"년 "_s + yyyymmdd.mid(4, 2) + u"월 "_s + yyyymmdd.mid(6, 2)
           + u"일"_s;
}

// A null number would otherwise carry on into the totals.
Decimal statementAmount(const QVariant &value)
{
    const Decimal d = report::numberOf(value);
    return d.isNull() ? Decimal(0) : d;
}

// The total is the one wholeWon returns with the rounded parts, not a sum made here. Callers rely
// on the order supply, tax, total.
std::array<Decimal, 3> statementTotals(const QVariant &supply, const QVariant &tax)
{
    const WholeWon w = wholeWon(statementAmount(supply), statementAmount(tax));
    return {w.supply, w.tax, w.total};
}

// The words are made from the total without its fraction, while the figures keep it: 1234.5 is
// spelled out as 1234 and shown as 1,234.5. oneBlank only chooses between one and two blanks
// before the bracket.
QString statementAmountLine(const Decimal &total, bool oneBlank)
{
    const QString words = fNumToHangul(total.truncate(0));
    const QString figures = report::formatNumber(QVariant::fromValue(total), u"###,##0.#######"_s);
    return u"합계금액 :  일금 "_s + words + (oneBlank ? u"정 (￦"_s : u"정  (￦"_s) + figures
           + u")"_s;
}

void addStatementParties(report::Band &band, const StatementPartyLayout &layout, const QImage &seal)
{
    // The buyer's block takes the left half plus 1, to share the middle border with the
    // supplier's.
    const qreal half = layout.width / 2;
    addStatementParty(band, u"C"_s, 0, half + 1, layout,
                      {u"cno"_s, u"cname"_s, u"cowner"_s, u"p_caddr"_s, u"cstatus"_s, u"citem"_s});
    addStatementParty(band, u"E"_s, half, layout.width - half, layout,
                      {u"eno"_s, u"p_ename"_s, u"eowner"_s, u"p_eaddr"_s, u"estatus"_s,
                       u"eitem"_s});
    // The seal covers 34 to 94 below the block's top, from the registration number down into the
    // address row, and ends 4 short of the right edge.
    if (!seal.isNull()) {
        band.add(report::Element::image(u"qriStamp"_s, seal,
                                        QRectF(layout.width - 64, layout.top + 34, 60, 60)));
    }
}

// Each cell starts 1 before the previous one ends: widths 36, 206 and 120 give left edges 0, 35
// and 240. A row of n cells is therefore n - 1 narrower than the sum of its widths.
QList<QRectF> statementCells(const QList<qreal> &widths, qreal top, qreal height)
{
    QList<QRectF> cells;
    qreal left = 0;
    for (qreal w : widths) {
        cells.append(QRectF(left, top, w, height));
        left += w - 1;
    }
    return cells;
}

void addStatementColumnTitles(report::Band &band, const QStringList &titles,
                              const QList<qreal> &widths, qreal top, qreal height)
{
    const QList<QRectF> cells = statementCells(widths, top, height);
    // The widths decide how many titles are drawn; a title missing from the list leaves its cell
    // empty instead of failing.
    for (int c = 0; c < cells.size(); ++c) {
        band.add(report::Element::rectangle(u"qrsTitle%1"_s.arg(c), cells[c]));
        band.add(report::Element::label(u"qrlTitle%1"_s.arg(c), titles.value(c),
                                        cells[c].adjusted(1, 7, -1, 0))
                     .withFont(statementFont(9, true))
                     .aligned(Qt::AlignHCenter | Qt::AlignTop));
    }
}

// Needs at least eight widths, since the amount is taken to be column 6 and the rest column 7. The
// caption spans the six columns before them: with widths 36, 206, 120, 44, 70 and 80, column 6
// starts at 550 and the caption is 551 wide.
void addStatementSumRows(report::Band &band, const QList<qreal> &widths)
{
    const QList<QRectF> cells = statementCells(widths, 0, 22);
    const qreal labelWidth = cells[6].left() + 1;
    const QStringList captions{u"[ 소       계 ]"_s, u"[ 부 가 세 액 ]"_s, u"[ 합       계 ]"_s};
    for (int r = 0; r < 3; ++r) {
        // Rows of 22 at a step of 21 end at 64, which the band has to be tall enough to hold.
        const qreal y = r * 21;
        band.add(report::Element::rectangle(u"qrsSum%1"_s.arg(r), QRectF(0, y, labelWidth, 22)));
        band.add(report::Element::rectangle(u"qrsSumValue%1"_s.arg(r),
                                            QRectF(cells[6].left(), y, cells[6].width(), 22)));
        band.add(report::Element::rectangle(u"qrsSumRest%1"_s.arg(r),
                                            QRectF(cells[7].left(), y, cells[7].width(), 22)));
        band.add(report::Element::label(u"qrlSum%1"_s.arg(r), captions[r],
                                        QRectF(0, y + 4, labelWidth, 16))
                     .withFont(statementFont(9, true))
                     .aligned(Qt::AlignHCenter | Qt::AlignTop));
        report::Element value =
            report::Element::label(u"qrlSumValue%1"_s.arg(r), QString(),
                                   QRectF(cells[6].left() + 2, y + 4, cells[6].width() - 5, 16));
        value.withFont(statementFont(9)).aligned(Qt::AlignRight | Qt::AlignTop);
        value.shrinkToFit = true;   // the totals print whole
        band.add(value);
    }
}

// Switches the group's blank rows on and gives it the marker in one step; the marker is finished
// first and then assigned.
void setStatementBlankRows(report::Group &group)
{
    group.blankRows.enabled = true;
    report::Element marker =
        report::Element::label(u"qrlBlankMarker"_s, statementBlankMarker, QRectF(39, 5, 300, 16));
    marker.font = statementFont(9);
    marker.autoSize = true;
    group.blankRows.marker = marker;
}

}   // namespace korvo
