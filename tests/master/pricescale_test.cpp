// The one rounding rule of the bulk price changes, in the client and on the server, against
// figures worked out by hand.
#include "master/pricescale.h"
#include "tests/support/testnet.h"
#include "tests/support/qstringprint.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::Decimal;
using korvo::PriceRounding;

namespace {

struct Case
{
    const char *price;
    const char *rate;
    const char *cut;
    const char *round;
    const char *raise;
};

// x = rate / 100 × price; cut = floor, round = nearest with halves to the even neighbour,
// raise = ceiling.
const Case kCases[] = {
    {"1000", "150", "1500", "1500", "1500"},
    {"1005", "50", "502", "502", "503"},         // 502.5: the half goes to 502
    {"1007", "50", "503", "504", "504"},         // 503.5: the half goes to 504
    {"1000", "33.33", "333", "333", "334"},      // 333.3
    {"999", "66.7", "666", "666", "667"},        // 666.333
    {"1001", "99.95", "1000", "1000", "1001"},   // 1000.4995
    {"12345", "0.01", "1", "1", "2"},            // 1.2345
    {"3", "50", "1", "2", "2"},                  // 1.5
    {"-7", "50", "-4", "-4", "-3"},              // -3.5
    {"0", "120", "0", "0", "0"},
    {"150000", "110", "165000", "165000", "165000"},
    {"2.5", "100", "2", "2", "3"},
};

const std::pair<PriceRounding, int> kModes[] = {{PriceRounding::Cut, 2},
                                                {PriceRounding::Round, 3},
                                                {PriceRounding::Raise, 4}};

const char *expected(const Case &c, int column)
{
    return column == 2 ? c.cut : column == 3 ? c.round : c.raise;
}

}   // namespace

TEST(PriceScale, HandFigures)
{
    for (const Case &c : kCases) {
        for (auto [mode, column] : kModes) {
            const Decimal got =
                korvo::scalePrice(Decimal::fromText(QString::fromLatin1(c.price)),
                                  Decimal::fromText(QString::fromLatin1(c.rate)), mode);
            EXPECT_EQ(got, Decimal::fromText(QString::fromLatin1(expected(c, column))))
                << c.price << " × " << c.rate << "% " << korvo::roundingName(mode).toStdString()
                << " gave " << got.toText().toStdString();
        }
    }
    EXPECT_TRUE(korvo::scalePrice(Decimal(), Decimal(100), PriceRounding::Cut).isNull());
}

// The all-materials change rounds on the server: it must give the same figures.
TEST(PriceScale, ServerGivesTheSameFigures)
{
    korvo::test::PgSession db(korvo::test::net().member1);
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    for (const Case &c : kCases) {
        for (auto [mode, column] : kModes) {
            const QString got =
                db.value(u"select korvo_price_scale($1::numeric, $2::numeric, $3)"_s,
                         {QString::fromLatin1(c.price), QString::fromLatin1(c.rate),
                          korvo::roundingName(mode)});
            EXPECT_EQ(Decimal::fromText(got),
                      Decimal::fromText(QString::fromLatin1(expected(c, column))))
                << c.price << " × " << c.rate << "% " << korvo::roundingName(mode).toStdString()
                << " gave " << got.toStdString();
        }
    }
    EXPECT_EQ(db.value(u"select coalesce(korvo_price_scale(null, 100, 'cut')::text, 'null')"_s),
              u"null"_s);
}
