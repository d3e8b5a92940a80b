/*
 * Holds the rules of the statement list that need no window or database: the refusal text for
 * incomplete lines, and the search, which picks a field, prepares the typed key and finds the
 * nearest row.
 */
#include "exchange/viwsup1_rules.h"

#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace korvo {

QString missingLinesText(const QList<ReceivedLineMark> &lines)
{
    QStringList named;
    for (const ReceivedLineMark &line : lines) {
        QStringList what;
        if (!line.stknown)
            what << u"자재"_s;
        if (!line.iknown)
            what << u"비용항목"_s;
        if (!what.isEmpty())
            named << u"순서 "_s + line.seq + u": "_s + what.join(u", "_s);
    }
    if (named.isEmpty())
        return {};
    return u"거래처의 자재 또는 비용항목이 없는 내역이 있어 입고전표를 작성할 수 없습니다.\r\r"_s
           + named.join(u"\r"_s);
}

QString statementSearchField(int choice)
{
    switch (choice) {
    case 1:
        return u"smcman"_s;
    case 2:
        return u"smdate"_s;
    // Also covers an index of -1, which a combo box gives when nothing is chosen.
    default:
        return u"ename"_s;
    }
}

QString statementSearchKey(int choice, const QString &typed)
{
    if (choice != 2)
        return typed;
    QString digits;
    for (const QChar c : typed) {
        if (c.isDigit())
            digits += c;
    }
    return digits;
}

int nearestRow(const QStringList &values, const QString &key)
{
    if (values.isEmpty())
        return -1;
    // Sorts row numbers rather than values, so the result still points into the caller's order.
    // With "20261210", "20261105", "20261020" and key "202611", the sorted rows are 2, 1, 0 and
    // row 1 is returned.
    std::vector<int> order(size_t(values.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return values[a] < values[b]; });
    for (int row : order) {
        if (values[row] >= key)
            return row;
    }
    return order.back();
}

}   // namespace korvo
