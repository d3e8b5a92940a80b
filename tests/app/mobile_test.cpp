// The one split of a mobile number into its three boxes.
#include "app/core/mobile.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Mobile, SplitsAtTheDashesElseByLength)
{
    using Parts = std::array<QString, 3>;
    const struct
    {
        QString phone;
        Parts parts;
    } cases[] = {
        {u"011-234-5678"_s, {u"011"_s, u"234"_s, u"5678"_s}},
        {u"010-1234-5678"_s, {u"010"_s, u"1234"_s, u"5678"_s}},
        {u"01012345678"_s, {u"010"_s, u"1234"_s, u"5678"_s}},
        {u"0111234567"_s, {u"011"_s, u"123"_s, u"4567"_s}},
        // As written: a four-digit middle with a short last part stays so.
        {u"010-1234-567"_s, {u"010"_s, u"1234"_s, u"567"_s}},
        {u" 017-987-5678 "_s, {u"017"_s, u"987"_s, u"5678"_s}},
        {u"010--"_s, {u"010"_s, QString(), QString()}},
        {QString(), {QString(), QString(), QString()}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(korvo::splitMobile(c.phone), c.parts) << qPrintable(c.phone);
}
