#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvo {

// Whether the supplier's rows name a received statement line's material and cost item.
struct ReceivedLineMark
{
    QString seq;           // the line's sequence, as the list shows it
    bool stknown = true;   // the supplier's material is there
    bool iknown = true;    // the supplier's cost item is there (or the line names none)
};

// Empty when every line is complete; otherwise the refusal that names the incomplete lines:
// "거래처의 자재 또는 비용항목이 없는 내역이 있어 입고전표를 작성할 수 없습니다." and, after an
// empty line, one "순서 n: 자재" / "순서 n: 비용항목" / "순서 n: 자재, 비용항목" per line.
QString missingLinesText(const QList<ReceivedLineMark> &lines);

// The field the statement list is searched by, after the choice of cbxFind: 0 the supplier
// ("ename"), 1 the contact ("smcman"), 2 the statement date ("smdate").
QString statementSearchField(int choice);

// What is looked for: the typed text; for the date only its digits ("2026.12.10" finds
// "20261210").
QString statementSearchKey(int choice, const QString &typed);

// The row nearest to `key` when the rows are ordered by `values` (ties keep the given order):
// the first row whose value is at or after the key, else the last in that order; -1 without
// rows.
int nearestRow(const QStringList &values, const QString &key);

}   // namespace korvo
