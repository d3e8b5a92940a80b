// Two sessions of one member on one warehouse and day: one writes statements line by line (the
// lines' materials in the reverse of their key order), the other deletes another statement of
// that day whose lines carry the same materials. Neither ever meets an error (no deadlock), and
// the totals equal the recompute afterwards.
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

constexpr int kRounds = 60;
constexpr int kLines = 8;

// Statement `no` of `mid` in warehouse W1 on one day, written line by line in one transaction,
// materials M8 down to M1.
bool writeStatement(PgSession &db, const QString &mid, const QString &no, QString *error)
{
    bool ok =
        db.exec(u"begin"_s)
        && db.exec(
            u"insert into supmast(site_member_mid, site_scode, smdate, smno, smsucode, smccode)"
            " values ($1, 'W1', '20261214', $2, '##########', 'C1')"_s,
            {mid, no});
    for (int i = kLines; ok && i >= 1; --i)
        ok = db.exec(
            u"insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate,"
            " supmast_smno, sdsno, stitem_stcode, sdicode, sdqty, sdkumk)"
            " values ($1, 'W1', '20261214', $2, $3::int, 'M' || $3, '000', 1, 100)"_s,
            {mid, no, QString::number(i)});
    ok = ok && db.exec(u"commit"_s);
    if (!ok) {
        *error = db.error();
        db.exec(u"rollback"_s);
    }
    return ok;
}

// Deletes statement `no` as the statement window does: its lines, then its header.
bool deleteStatement(PgSession &db, const QString &mid, const QString &no, QString *error)
{
    const bool ok =
        db.exec(u"begin"_s)
        && db.exec(
            u"delete from supdetail where supmast_site_member_mid = $1 and supmast_site_scode = 'W1'"
            " and supmast_smdate = '20261214' and supmast_smno = $2"_s,
            {mid, no})
        && db.exec(u"delete from supmast where site_member_mid = $1 and site_scode = 'W1'"
                   " and smdate = '20261214' and smno = $2"_s,
                   {mid, no})
        && db.exec(u"commit"_s);
    if (!ok) {
        *error = db.error();
        db.exec(u"rollback"_s);
    }
    return ok;
}

}   // namespace

TEST(StockLockOrder, CreatingAndDeletingStatementsOfOneDayNeverDeadlock)
{
    const QString mid = uniqueId(u"lo"_s);
    PgSession writer(net().member1), deleter(net().member1), check(net().member1);
    ASSERT_TRUE(writer.ok() && deleter.ok() && check.ok());

    std::atomic<int> failures{0};
    QString writeError, deleteError;
    std::thread deleting([&] {
        QString error;
        for (int r = 0; r < kRounds; ++r) {
            const QString no = u"D%1"_s.arg(r, 3, 10, QChar(u'0'));
            if (!writeStatement(deleter, mid, no, &error)
                || !deleteStatement(deleter, mid, no, &error)) {
                ++failures;
                deleteError = error;
            }
        }
    });
    for (int r = 0; r < kRounds; ++r) {
        QString error;
        if (!writeStatement(writer, mid, u"C%1"_s.arg(r, 3, 10, QChar(u'0')), &error)) {
            ++failures;
            writeError = error;
        }
    }
    deleting.join();
    EXPECT_EQ(failures.load(), 0) << qPrintable(writeError) << " / " << qPrintable(deleteError);
    EXPECT_EQ(check.value(u"select count(*) from korvo_admin_stock_compare($1)"_s, {mid}), u"0"_s);
    EXPECT_EQ(check.value(u"select sum(sudt12qty)::int from sudtotal where sudtmid = $1"_s, {mid}),
              QString::number(kRounds * kLines));
}
