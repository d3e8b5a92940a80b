#pragma once

#include <array>

// Pieces of the transaction-statement layout that the statement prints share (and the later
// document prints with a statement head): the texts of the date, number and amount lines, the
// buyer and supplier blocks, the row of column titles and the ruled blank rows that fill a
// document's last page down to its totals block. Positions are layout units (1/96 inch).
#include "platform/data/decimal.h"
#include "platform/report/report.h"

#include <QImage>
#include <QList>
#include <QStringList>

namespace korvo {

// The statement prints' font, "굴림체", of that size.
report::FontSpec statementFont(qreal size, bool bold = false);

// "2026년 12월 14일" from "20261214".
QString statementDateText(const QString &yyyymmdd);
// "합계금액 :  일금 " words "정  (￦" figures ")": the words are those of the whole part of the
// amount (a fraction has none of its own), the figures show the amount exactly. `oneBlank` puts
// one blank before "(￦" instead of two.
QString statementAmountLine(const Decimal &total, bool oneBlank = false);
// The amount of a row field that may be null or text.
Decimal statementAmount(const QVariant &value);
// A document's supply, tax and total as the prints show them: whole won, the total the sum of
// the other two (wholeWon).
std::array<Decimal, 3> statementTotals(const QVariant &supply, const QVariant &tax);

// The buyer's (left) and supplier's (right) blocks between `top` and top + 133: registration
// number, name and owner, address, business and item, from the row fields cno, cname, cowner,
// p_caddr, cstatus, citem and eno, p_ename, eowner, p_eaddr, estatus, eitem. The seal lies over
// the supplier's owner cell when it is not null. `nameHeight` is the height of the two company
// name boxes (two lines at 24, one at 13).
struct StatementPartyLayout
{
    qreal top = 0;
    qreal width = 0;
    qreal nameHeight = 24;
};
void addStatementParties(report::Band &band, const StatementPartyLayout &layout,
                         const QImage &seal);

// A framed row of column titles at `top`, `height` high; cells of the given widths, each
// overlapping the previous one by a unit. Answers the cells' boxes.
QList<QRectF> statementCells(const QList<qreal> &widths, qreal top, qreal height);
void addStatementColumnTitles(report::Band &band, const QStringList &titles,
                              const QList<qreal> &widths, qreal top, qreal height);

// The three framed sum rows at the top of a totals block, 21 units apart: "[ 소       계 ]",
// "[ 부 가 세 액 ]" and "[ 합       계 ]" across the columns before the amount, the amount column
// with its label qrlSumValue0, 1, 2 (right-aligned, set when printed) and the remark column
// blank. The columns are those of statementCells(widths, 0, 22): amount 6, remark 7.
void addStatementSumRows(report::Band &band, const QList<qreal> &widths);

// Ruled blank rows after a document's last line, down to its totals block (the group footer);
// the first carries "====  이하여백  ====".
void setStatementBlankRows(report::Group &group);

inline const QString statementBlankMarker = QStringLiteral("====  이하여백  ====");

}   // namespace korvo
