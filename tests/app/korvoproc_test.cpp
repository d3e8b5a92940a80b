#include "app/core/appcontext.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

TEST(SignInState, StartsEmpty)
{
    AppContext ctx;
    EXPECT_TRUE(ctx.signIn.gsMemberId.isEmpty());
    EXPECT_EQ(ctx.signIn.giSiteCount, 0);
    EXPECT_FALSE(ctx.signIn.gbAdminLogin);
}

TEST(SignInState, PriceNamesFallBackOneByOne)
{
    // no settings row: every default
    const auto none = uprNamesFrom({});
    const std::array<QString, 8> defaults = {u"표준단가"_s, u"공시단가"_s, u"단가1"_s, u"단가2"_s,
                                             u"단가3"_s,    u"단가4"_s,    u"단가5"_s, u"단가6"_s};
    EXPECT_EQ(none, defaults);

    // a blank third name and a set fourth name: each falls back on its own
    const auto mixed = uprNamesFrom({u"소비자가"_s, QString(), u"  "_s, u"특가"_s});
    EXPECT_EQ(mixed[0], u"소비자가"_s);
    EXPECT_EQ(mixed[1], u"공시단가"_s);
    EXPECT_EQ(mixed[2], u"단가1"_s);
    EXPECT_EQ(mixed[3], u"특가"_s);
    EXPECT_EQ(mixed[7], u"단가6"_s);
}

}   // namespace
}   // namespace korvo
