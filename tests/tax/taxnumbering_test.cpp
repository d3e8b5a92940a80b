// The numbering of tax invoices on a member's server: the day's highest number of the member,
// warehouse and side plus one, drawn and inserted at once.
#include "platform/data/connection.h"
#include "platform/data/workunit.h"
#include "tax/taxnumbering.h"
#include "tests/support/company.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class TaxNumbering : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        ASSERT_TRUE(test::openAsMember(conn, company.mid, company.address));
    }
    QString add(Connection &c, const QString &date, const QString &side,
                const QString &scode = u"$$$$"_s)
    {
        const Result<QString> no = insertTaxInvoice(c, scode, date, side,
                                                    {{u"tmccode"_s, u"C001"_s},
                                                     {u"tmcchk"_s, u"3"_s},
                                                     {u"tmkumk"_s, u"0"_s}});
        EXPECT_TRUE(no.ok()) << qPrintable(no ? QString() : no.error().message);
        return no ? no.value() : QString();
    }
    QString peek(const QString &date, const QString &side)
    {
        const Result<QString> no = peekTaxNumber(conn, u"$$$$"_s, date, side);
        EXPECT_TRUE(no.ok());
        return no ? no.value() : QString();
    }
    void stored(const QString &no, const QString &date = u"20261213"_s,
                const QString &side = u"1"_s)
    {
        ASSERT_TRUE(
            company.db.exec(u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind) "
                            "values ($1, '$$$$', $2, $3, $4)"_s,
                            {company.mid, date, no, side}))
            << qPrintable(company.db.error());
    }

    test::Company company;
    Connection conn;
};

TEST_F(TaxNumbering, DayWarehouseAndSide)
{
    EXPECT_EQ(peek(u"20261213"_s, u"1"_s), u"0001"_s);
    EXPECT_EQ(add(conn, u"20261213"_s, u"1"_s), u"0001"_s);
    // Numbers already stored: after 0001 and 0003 comes 0004.
    stored(u"0003"_s);
    EXPECT_EQ(peek(u"20261213"_s, u"1"_s), u"0004"_s);
    EXPECT_EQ(add(conn, u"20261213"_s, u"1"_s), u"0004"_s);
    // The deleted last number comes back.
    ASSERT_TRUE(company.db.exec(u"delete from taxmast where member_mid = $1 and tmno = '0004'"_s,
                                {company.mid}));
    EXPECT_EQ(add(conn, u"20261213"_s, u"1"_s), u"0004"_s);
    // The other side, another day and another warehouse count apart.
    EXPECT_EQ(add(conn, u"20261213"_s, u"0"_s), u"0001"_s);
    EXPECT_EQ(add(conn, u"20261214"_s, u"1"_s), u"0001"_s);
    EXPECT_EQ(add(conn, u"20261213"_s, u"1"_s, u"W2"_s), u"0001"_s);
    // The header carries the values it was given, under the session's member.
    EXPECT_EQ(company.db.value(u"select tmccode || tmcchk || tmkumk::text from taxmast where "
                               "member_mid = $1 and tmdate = '20261214'"_s,
                               {company.mid}),
              u"C00130"_s);
}

TEST_F(TaxNumbering, BadKeysAreRefused)
{
    for (auto [scode, date, side] :
         {std::tuple{u"$$$$"_s, u"2026121"_s, u"1"_s}, std::tuple{u"$$$$"_s, u"20261213"_s, u"2"_s},
          std::tuple{u""_s, u"20261213"_s, u"1"_s}}) {
        EXPECT_FALSE(insertTaxInvoice(conn, scode, date, side, {}).ok()) << qPrintable(date + side);
    }
    // A member named in the columns does not count: the row is the session's member's.
    EXPECT_EQ(add(conn, u"20261215"_s, u"1"_s), u"0001"_s);
    const Result<QString> other = insertTaxInvoice(conn, u"$$$$"_s, u"20261215"_s, u"1"_s,
                                                   {{u"member_mid"_s, u"ELSEWHERE"_s}});
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(company.db.value(u"select count(*) from taxmast where member_mid = $1 and "
                               "tmdate = '20261215'"_s,
                               {company.mid}),
              u"2"_s);
}

// Two workstations adding at once: the second waits for the first one's unit and gets the
// next number.
TEST_F(TaxNumbering, TwoConnectionsAtOnce)
{
    Connection second;
    ASSERT_TRUE(test::openAsMember(second, company.mid, company.address));
    const QString secondPid = QString::number(PQbackendPID(second.handle()));
    QString first, other;
    std::atomic<bool> secondDone = false;
    {
        WorkUnit unit(conn);
        first = add(conn, u"20261216"_s, u"1"_s);
        std::thread t([&] {
            other = add(second, u"20261216"_s, u"1"_s);
            secondDone = true;
        });
        // The second one is held by the first one's draw until it commits: seen waiting on a
        // lock, or done too early.
        const auto deadline =
            std::chrono::steady_clock::now() + test::slowMachineDeadline(std::chrono::seconds(5));
        bool held = false;
        while (!held && !secondDone && std::chrono::steady_clock::now() < deadline) {
            held = company.db.value(u"select count(*) from pg_locks where pid = $1::int "
                                    "and not granted"_s,
                                    {secondPid})
                   != u"0"_s;
            if (!held)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(secondDone) << "the second add did not wait for the first one's unit";
        EXPECT_TRUE(held || secondDone)
            << "the second add was neither seen waiting on a lock nor done within "
            << test::slowMachineDeadline(std::chrono::seconds(5)).count() / 1000 << " s";
        // Joined before any check can end the test (the commit lets it go).
        const Result<void> committed = unit.commit();
        t.join();
        ASSERT_TRUE(committed.ok())
            << qPrintable(committed ? QString() : committed.error().message);
    }
    EXPECT_EQ(first, u"0001"_s);
    EXPECT_EQ(other, u"0002"_s);
}

}   // namespace
}   // namespace korvo
