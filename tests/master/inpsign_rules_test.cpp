#include "master/inpsign_rules.h"
#include "tests/support/qstringprint.h"

#include <gtest/gtest.h>

using namespace korvo;

TEST(SignRules, DropDecision)
{
    struct Case
    {
        bool viewOnly, hasLine, stored;
        int shown;
        SignDrop drop;
    };
    const Case cases[] = {
        {true, true, true, 0, SignDrop::Ignore},    {false, false, false, 0, SignDrop::NoLine},
        {false, true, false, 0, SignDrop::Unsaved}, {false, true, true, 0, SignDrop::Add},
        {false, true, true, 7, SignDrop::Add},   // the eighth box
        {false, true, true, 8, SignDrop::Full},
    };
    for (const Case &c : cases)
        EXPECT_EQ(signDropFor(c.viewOnly, c.hasLine, c.stored, c.shown), c.drop) << c.shown;
}

TEST(SignRules, SequenceOfANewBox)
{
    EXPECT_EQ(newSignSeq({}), 1);
    EXPECT_EQ(newSignSeq({1, 2, 3}), 4);
    // The second of three deleted: the boxes close up and the next one follows the last.
    EXPECT_EQ(newSignSeq({1, 3}), 4);
    EXPECT_EQ(newSignSeq({5}), 6);
}
