// Material codes and the delete rule on the server, against the company's own rows.
#include "master/meitemcode.h"
#include "platform/data/connection.h"
#include "tests/support/company.h"
#include "tests/support/qstringprint.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using korvo::test::Company;
using korvo::test::PgSession;

TEST(MeitemCode, FirstCodesOfAMemberAndNoCodeTwice)
{
    Company company;
    ASSERT_TRUE(company.ok());
    ASSERT_TRUE(company.db.exec(u"delete from meitem where member_mid = $1"_s, {company.mid}));
    auto draw = [&] {
        return company.db.value(u"select korvo_meitem_new_code($1)"_s, {company.mid});
    };
    EXPECT_EQ(draw(), u"000000000001"_s);
    EXPECT_EQ(draw(), u"000000000002"_s);
    // A code drawn and not stored is not handed out again; a higher stored code moves on.
    // Only codes of twelve digits count: a shorter all-digit code ("500") is no number of the
    // series.
    ASSERT_TRUE(company.db.exec(u"insert into meitem(member_mid, stitem_stcode, stname) values "
                                "($1, '000000000120', 'A'), ($1, 'X9', 'B'), ($1, '500', 'C')"_s,
                                {company.mid}));
    EXPECT_EQ(draw(), u"000000000121"_s);
    // The client's call.
    korvo::Connection &conn = company.ctx.SQLConnection;
    auto code = korvo::drawMaterialCode(conn, company.mid);
    ASSERT_TRUE(code.ok()) << code.error().message.toStdString();
    EXPECT_EQ(code.value(), u"000000000122"_s);
}

TEST(MeitemCode, ParallelWritersNeverCollide)
{
    Company company;
    ASSERT_TRUE(company.ok());
    constexpr int writers = 6;
    constexpr int each = 15;
    std::vector<QStringList> codes(writers);
    std::vector<QString> errors(writers);
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            PgSession db(company.address);
            for (int i = 0; i < each; ++i) {
                // Draw and store in one transaction, as the staging transfer does; every other
                // writer draws in its own transaction meanwhile.
                const QString code =
                    db.value(u"with c as (select korvo_meitem_new_code($1) as code) "
                             "insert into meitem(member_mid, stitem_stcode, stname) "
                             "select $1, code, $2 from c returning stitem_stcode"_s,
                             {company.mid, u"동시%1-%2"_s.arg(w).arg(i)});
                if (code.isNull()) {
                    errors[w] = db.error();
                    return;
                }
                codes[w].append(code);
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    QSet<QString> all;
    for (int w = 0; w < writers; ++w) {
        EXPECT_TRUE(errors[w].isEmpty()) << errors[w].toStdString();
        for (const QString &c : codes[w])
            all.insert(c);
    }
    EXPECT_EQ(all.size(), writers * each);
    // The fixture's three materials come first; the drawn codes follow without a gap.
    EXPECT_TRUE(all.contains(u"000000000004"_s));
    EXPECT_TRUE(all.contains(u"%1"_s.arg(3 + writers * each, 12, 10, QChar(u'0'))));
}

// Every table that names a material keeps it from being deleted; a material nothing names is
// deleted with its stock totals rows.
TEST(MeitemDelete, EveryPlaceThatNamesTheMaterialKeepsIt)
{
    Company company;
    ASSERT_TRUE(company.ok());
    const QList<QStringList> places =
        company.db.query(u"select tab, member_col, code_col from korvo_meitem_places()"_s);
    ASSERT_GE(places.size(), 22);
    const QString code = u"000000000001"_s;
    for (const QStringList &place : places) {
        const QString &tab = place[0];
        SCOPED_TRACE(tab.toStdString() + "." + place[2].toStdString());
        // A row of that table naming the material: its other required columns get a filler.
        const QList<QStringList> required = company.db.query(
            u"select column_name, data_type from information_schema.columns "
            "where table_schema = 'public' and table_name = $1 and is_nullable = 'NO' "
            "and column_default is null and is_identity = 'NO' and column_name not in ($2, $3)"_s,
            {tab, place[1], place[2]});
        QStringList columns{place[1], place[2]};
        QStringList values{u"$1"_s, u"$2"_s};
        for (const QStringList &c : required) {
            columns.append(c[0]);
            values.append(c[1].contains(u"char"_s) || c[1] == u"text"_s ? u"'1'"_s : u"1"_s);
        }
        ASSERT_TRUE(company.db.exec(u"insert into %1(%2) values (%3)"_s.arg(tab, columns.join(u','),
                                                                            values.join(u',')),
                                    {company.mid, code}))
            << company.db.error().toStdString();
        EXPECT_EQ(company.db.value(u"select korvo_meitem_delete($1, $2)"_s, {company.mid, code}),
                  u"1"_s);
        EXPECT_EQ(company.db.value(u"select count(*) from meitem where member_mid = $1 "
                                   "and stitem_stcode = $2"_s,
                                   {company.mid, code}),
                  u"1"_s);
        ASSERT_TRUE(company.db.exec(u"delete from %1 where %2 = $1 and %3 = $2"_s.arg(tab, place[1],
                                                                                      place[2]),
                                    {company.mid, code}));
    }
    // Nothing names it now: it goes, with its totals rows, and nothing else of the member.
    ASSERT_TRUE(company.db.exec(
        u"insert into sudtotal(sudtmid, sudtdate, sudtscode, sudtsucode, sudtstcode, sudticode) "
        "values ($1, '20261201', '$$$$', '##########', $2, '000'), "
        "($1, '20261201', '$$$$', '##########', '000000000002', '000')"_s,
        {company.mid, code}));
    ASSERT_TRUE(company.db.exec(
        u"insert into cudtotal(cudtmid, cudtdate, cudtscode, cudtsucode, cudtccode, cudtstcode, "
        "cudticode) values ($1, '20261201', '$$$$', '##########', 'C001', $2, '000')"_s,
        {company.mid, code}));
    EXPECT_EQ(company.db.value(u"select korvo_meitem_delete($1, $2)"_s, {company.mid, code}),
              u"0"_s);
    EXPECT_EQ(company.db.value(u"select count(*) from meitem where member_mid = $1"_s,
                               {company.mid}),
              u"2"_s);
    EXPECT_EQ(company.db.value(u"select count(*) from sudtotal where sudtmid = $1"_s,
                               {company.mid}),
              u"1"_s);
    EXPECT_EQ(company.db.value(u"select count(*) from cudtotal where cudtmid = $1"_s,
                               {company.mid}),
              u"0"_s);
}
