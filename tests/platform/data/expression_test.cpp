/*
 * Checks the expression language for filters and aggregates from its text to its result. Parsing
 * gives either an error or an expression that knows the names of its fields; evaluation then asks
 * a callback for each value by its index in that list. The test() helper joins the two steps by
 * looking the names up in a hash that plays the record.
 */
#include "platform/data/decimal.h"
#include "platform/data/expression.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace Qt::StringLiterals;
using korvo::Decimal;
using korvo::Expression;

namespace {

QVariant dec(const char *t)
{
    return QVariant::fromValue(Decimal::fromText(QString::fromLatin1(t)));
}

bool test(const QString &text, const QHash<QString, QVariant> &record)
{
    auto e = Expression::parse(text);
    EXPECT_TRUE(e.ok()) << qPrintable(text) << qPrintable(e.error().message);
    // EXPECT does not stop the function, so a failed parse has to leave before value() is read.
    if (!e.ok())
        return false;
    const QStringList names = e.value()->fieldNames();
    // QHash returns an invalid QVariant for an absent name, and the expression takes that as NULL.
    return e.value()->test([&](int n) { return record.value(names[n]); });
}

}   // namespace

TEST(Expression, FiltersOverRecords)
{
    const QHash<QString, QVariant> zero{{u"nqty"_s, dec("0")}, {u"nkumk"_s, dec("0.00")}};
    const QHash<QString, QVariant> some{{u"nqty"_s, dec("0")}, {u"nkumk"_s, dec("1500")}};
    // 0.00 equals 0 by value, so neither side holds; with nkumk at 1500 the second one does.
    EXPECT_FALSE(test(u"(nqty<>0) or (nkumk<>0) "_s, zero));
    EXPECT_TRUE(test(u"(nqty<>0) or (nkumk<>0) "_s, some));
    const QHash<QString, QVariant> row{{u"smchk"_s, u"3"_s},
                                       {u"cname"_s, u"가나'다"_s},
                                       {u"n"_s, 5}};
    EXPECT_TRUE(test(u"smchk = '3' and not (n > 5)"_s, row));
    // A doubled quote inside a literal stands for one quote.
    EXPECT_TRUE(test(u"cname = '가나''다'"_s, row));
    EXPECT_TRUE(test(u"missing is null and n is not null"_s, row));
    EXPECT_FALSE(test(u"missing = 0"_s, row));   // NULL never compares
    EXPECT_TRUE(test(u"n * 2 + 1 = 11"_s, row));
}

TEST(Expression, RejectsBadText)
{
    // These break off early, leave a bracket or quote open, or go on after a complete expression.
    for (const QString &bad :
         {u"a ="_s, u"(a = 1"_s, u"a = 'x"_s, u"a = 1 b"_s, u"sum(a"_s, u"a ; b"_s})
        EXPECT_FALSE(Expression::parse(bad).ok()) << qPrintable(bad);
}

TEST(Expression, AggregateForms)
{
    auto e = Expression::parse(u"sum(sdkumk + (sdkumk * 0.1))"_s);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.value()->aggregate(), Expression::Aggregate::Sum);
    // evaluate() works out the inner expression for one record and does not add up records: 1000 +
    // 1000 * 0.1 gives 1100.0.
    const QVariant v = e.value()->evaluate([](int) { return dec("1000"); });
    EXPECT_EQ(v.value<Decimal>().toText(), u"1100.0"_s);
    EXPECT_EQ(Expression::parse(u"count(*)"_s).value()->aggregate(), Expression::Aggregate::Count);
}

// round(e) and round(e, places), half away from zero, inside an aggregate too; a field may still
// be named "round".
TEST(Expression, RoundsHalfAwayFromZero)
{
    struct Case
    {
        const char16_t *text;
        const char *value;
        const char *result;
    };
    const Case cases[] = {
        {u"round(x)", "0.5", "1"},         {u"round(x)", "-0.5", "-1"},
        {u"round(x, 2)", "1.005", "1.01"}, {u"sum(round(x, 0))", "2.49", "2"},
        {u"round(x * 0.1)", "15", "2"},    {u"round(x)", "7", "7"},
    };
    for (const Case &c : cases) {
        auto e = Expression::parse(QString::fromUtf16(c.text));
        ASSERT_TRUE(e.ok()) << qPrintable(QString::fromUtf16(c.text));
        // x is the only field, so the index is ignored. For the fifth case 15 * 0.1 is 1.5, which
        // rounds to 2.
        const QVariant v = e.value()->evaluate([&](int) { return dec(c.value); });
        EXPECT_EQ(v.value<Decimal>(), Decimal::fromText(QString::fromLatin1(c.result)))
            << qPrintable(QString::fromUtf16(c.text)) << " " << c.value;
    }
    EXPECT_TRUE(Expression::parse(u"round(x"_s).ok() == false);
    // The number of places cannot be a field.
    EXPECT_TRUE(Expression::parse(u"round(x, y)"_s).ok() == false);
    // With no bracket after it, round is read as a field name.
    EXPECT_TRUE(test(u"round = 3"_s, {{u"round"_s, dec("3")}}));
}
