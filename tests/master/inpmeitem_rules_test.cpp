// Rules of the materials windows.
#include "master/inpmeitem_rules.h"
#include "tests/support/qstringprint.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;

TEST(MeitemRules, LevelPickersNeedEveryHigherLevel)
{
    // The third case group shows that a blank such as " " counts as not chosen, so a space in g3
    // keeps level 4 shut although g1 and g2 are set.
    struct Case
    {
        int level;
        QString g1, g2, g3;
        bool opens;
    };
    const Case cases[] = {
        {1, u""_s, u""_s, u""_s, true},
        {2, u""_s, u""_s, u""_s, false},
        {2, u"01"_s, u""_s, u""_s, true},
        {3, u"01"_s, u""_s, u""_s, false},   // one higher level set is not enough
        {3, u""_s, u"001"_s, u""_s, false},
        {3, u"01"_s, u"001"_s, u""_s, true},
        {4, u"01"_s, u"001"_s, u" "_s, false},
        {4, u""_s, u"001"_s, u"002"_s, false},
        {4, u"01"_s, u"001"_s, u"002"_s, true},
    };
    for (const Case &c : cases) {
        // Several cases share a level, so the traced number narrows a failure to a level and not
        // to one row.
        SCOPED_TRACE(c.level);
        EXPECT_EQ(levelPickerRefusal(c.level, c.g1, c.g2, c.g3).isEmpty(), c.opens);
    }
    // Codes are joined in level order and an empty level adds nothing: 01, 002, empty and 004 give
    // 01002004.
    EXPECT_EQ(megcodeOf(u"01"_s, u"002"_s, u""_s, u"004"_s), u"01002004"_s);
}

TEST(MeitemRules, UsageKindsOpenTheirEntryWindows)
{
    EXPECT_EQ(usageTarget(u"납품"_s).formName, u"frmInpSup"_s);
    EXPECT_EQ(usageTarget(u"견적"_s).caption, u"견적서"_s);
    // The tab number is what tells 파손 (0) from 폐기 (1).
    EXPECT_EQ(usageTarget(u"파손"_s).tab, 0);
    EXPECT_EQ(usageTarget(u"폐기"_s).tab, 1);
    EXPECT_EQ(usageTarget(u"폐기"_s).formName, u"frmInpLos"_s);
    EXPECT_TRUE(usageTarget(u"기타"_s).formName.isEmpty());
}
