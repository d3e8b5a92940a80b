/*
 * Checks the functions that turn notice rows into the lines of a window, with neither server nor
 * window. Each test compares the complete list, so blank lines and leading spaces count as much as
 * the words.
 */
#include "app/notices/startnotice_text.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Compared character for character, so its length has to match the rule lines exactly.
const QString kDashes = u"------------------------------------------------------"_s;
}

TEST(StartNoticeText, MakerNoticesInOrderWithDateHeads)
{
    // The second text holds a Windows line break and must come out as two lines with no carriage
    // return left. Each notice ends with a blank line, and one more closes the list.
    const QStringList lines = korvo::makerNoticeLines(
        {{u"20261213"_s, u"점검 안내"_s}, {u"20261214"_s, u"첫째 줄\r\n둘째 줄"_s}});
    const QStringList expected = {kDashes,
                                  u"                 ★ 2026년 12월 13일 ★"_s,
                                  kDashes,
                                  u"점검 안내"_s,
                                  u""_s,
                                  kDashes,
                                  u"                 ★ 2026년 12월 14일 ★"_s,
                                  kDashes,
                                  u"첫째 줄"_s,
                                  u"둘째 줄"_s,
                                  u""_s,
                                  u""_s};
    EXPECT_EQ(lines, expected);
}

TEST(StartNoticeText, FeeNoticeHeadsWithTheFirstRowsMonth)
{
    // The heading comes once and takes three lines. Each row then adds four: a blank, the text
    // indented by two spaces and two blanks, so two rows give 3 + 2 * 4 = 11.
    const QStringList lines =
        korvo::feeNoticeLines({{u"202612"_s, u"12월 이용료 미납"_s}, {u"202612"_s, u"연체료"_s}});
    const QStringList expected = {u""_s,
                                  u"▶ 2026년 12월 미수금현황입니다."_s,
                                  u""_s,
                                  u""_s,
                                  u"  12월 이용료 미납"_s,
                                  u""_s,
                                  u""_s,
                                  u""_s,
                                  u"  연체료"_s,
                                  u""_s,
                                  u""_s};
    EXPECT_EQ(lines, expected);
    // Without rows there is no heading either.
    EXPECT_TRUE(korvo::feeNoticeLines({}).isEmpty());
}

TEST(StartNoticeText, PartnerNoticesNameTheSender)
{
    // The day keeps its leading zero, "01", and the sender follows the date in brackets.
    const QStringList lines =
        korvo::partnerNoticeLines({{u"20261201"_s, u"한빛건설"_s, u"자재 도착"_s}});
    const QStringList expected = {kDashes, u" ★ 2026년 12월 01일 ★ [한빛건설]"_s,
                                  kDashes, u"자재 도착"_s,
                                  u""_s,   u""_s};
    EXPECT_EQ(lines, expected);
}
