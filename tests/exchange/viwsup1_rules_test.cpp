// The received-statements inbox: the search over its list and the refusal of incomplete lines.
#include "exchange/viwsup1_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::ReceivedLineMark;

namespace {

// Pins the pure rules behind the inbox: finding a row for a typed key, turning the typed text into
// a field and a key, and wording the refusal of incomplete lines. The rules take plain strings and
// marks, so no window or database is needed. The row returned is an index into the list as given,
// while nearness is judged by the sorted values.
TEST(ViwSup1Rules, NearestRowInTheFieldsOrder)
{
    // The list's own order is newest first; the search orders by the field.
    const QStringList names{u"한빛자재"_s, u"가나상사"_s, u"다온건재"_s, u"가나상사"_s};
    struct Case
    {
        const char *what;
        QString key;
        int row;
    };
    // Sorted, the names run rows 1, 3, 2, 0. The key takes the first value not below it: 나 falls
    // past both 가나상사 and lands on 다온건재, row 2.
    const Case cases[] = {
        {"exact, first of equal values", u"가나상사"_s, 1},
        {"prefix", u"다"_s, 2},
        {"between two values", u"나"_s, 2},
        {"after every value: the last in order", u"힣"_s, 0},
        {"before every value", u"A"_s, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(korvo::nearestRow(names, c.key), c.row) << c.what;
    // An empty list has no last row to fall back on, so the answer is -1.
    EXPECT_EQ(korvo::nearestRow({}, u"x"_s), -1);
}

TEST(ViwSup1Rules, TheDateIsSearchedByItsDigits)
{
    EXPECT_EQ(korvo::statementSearchField(0), u"ename"_s);
    EXPECT_EQ(korvo::statementSearchField(1), u"smcman"_s);
    EXPECT_EQ(korvo::statementSearchField(2), u"smdate"_s);
    // Only the date field drops the dots; the name key below keeps its dot and space.
    EXPECT_EQ(korvo::statementSearchKey(2, u"2026.12.1"_s), u"2026121"_s);
    EXPECT_EQ(korvo::statementSearchKey(1, u"김 1."_s), u"김 1."_s);
    const QStringList dates{u"20261212"_s, u"20261210"_s, u"20261130"_s};
    // The key 202612 sorts before 20261210, the smallest December date, so row 1 wins over the
    // newer row 0.
    EXPECT_EQ(korvo::nearestRow(dates, korvo::statementSearchKey(2, u"2026.12"_s)), 1);
}

TEST(ViwSup1Rules, IncompleteLinesAreNamed)
{
    // An empty text means nothing stands in the way, for a complete line and for no lines alike.
    EXPECT_EQ(korvo::missingLinesText({{u"1"_s, true, true}}), QString());
    EXPECT_EQ(korvo::missingLinesText({}), QString());
    const QString text = korvo::missingLinesText({{u"1"_s, true, true},
                                                  {u"2"_s, false, true},
                                                  {u"3"_s, true, false},
                                                  {u"4"_s, false, false}});
    EXPECT_EQ(text,
              u"거래처의 자재 또는 비용항목이 없는 내역이 있어 입고전표를 작성할 수 없습니다.\r\r"
              "순서 2: 자재\r순서 3: 비용항목\r순서 4: 자재, 비용항목"_s);
}

}   // namespace
