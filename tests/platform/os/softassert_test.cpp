#include "platform/os/softassert.h"

#include <gtest/gtest.h>

namespace {

// A routine with a can't-happen state: it recovers with the given action.
int half(int *value)
{
    KORVO_ASSERT(value, return -1);
    return *value / 2;
}

}   // namespace

TEST(SoftAssert, LogsCountsAndRunsTheAction)
{
    const int before = korvo::softAssertCount();
    int ten = 10;
    EXPECT_EQ(half(&ten), 5);
    EXPECT_EQ(korvo::softAssertCount(), before);
    EXPECT_EQ(half(nullptr), -1);
    EXPECT_EQ(korvo::softAssertCount(), before + 1);

    // It is one statement: an if without braces keeps its else.
    bool reached = false;
    if (ten > 0)
        KORVO_ASSERT(ten == 10, reached = true);
    else
        reached = true;
    EXPECT_FALSE(reached);
}
