// The read rule on site rows: a member reads the sites of the companies behind its customers
// (by business number) and writes only its own.
#include "platform/data/connection.h"
#include "tests/stock/viwslip_fixture.h"

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using PartnerSites = test::StatusViewTest;

TEST_F(PartnerSites, ACustomersCompanySitesAreReadableAndNeitherIsWritable)
{
    Connection &conn = company.ctx.SQLConnection;
    auto names = [&conn](const QString &mid) {
        QStringList out;
        const auto rows =
            conn.query(u"select sname from site where member_mid = $1 order by scode"_s, {mid});
        EXPECT_TRUE(rows) << rows.error().message.toStdString();
        if (rows)
            for (int r = 0; r < rows.value().rowCount(); ++r)
                out << rows.value().text(r, 0);
        return out;
    };
    EXPECT_EQ(names(partner), (QStringList{u"서울현장"_s, u"부산현장"_s}));
    EXPECT_TRUE(names(stranger).isEmpty());
    EXPECT_EQ(names(company.mid), (QStringList{u"본사창고"_s, u"제2창고"_s}));

    // Reading only: no change reaches a partner's rows, and none can be added for it.
    for (const QString &mid : {partner, stranger}) {
        const auto updated =
            conn.exec(u"update site set sname = 'x' where member_mid = $1"_s, {mid});
        ASSERT_TRUE(updated) << updated.error().message.toStdString();
        EXPECT_EQ(updated.value(), 0);
        const auto deleted = conn.exec(u"delete from site where member_mid = $1"_s, {mid});
        ASSERT_TRUE(deleted);
        EXPECT_EQ(deleted.value(), 0);
        EXPECT_FALSE(
            conn.exec(u"insert into site(member_mid, scode, sname) values ($1, '0009', 'x')"_s,
                      {mid}));
    }
    EXPECT_EQ(company.db.value(u"select string_agg(sname, ',' order by scode) from site"
                               " where member_mid = $1"_s,
                               {partner}),
              u"서울현장,부산현장"_s);

    // A customer whose business number changes away from the company no longer opens its sites.
    run(u"update customer set cno = '999-99-99999' where member_mid = $1 and ccode = 'C001'"_s,
        {company.mid});
    EXPECT_TRUE(names(partner).isEmpty());
}

}   // namespace
}   // namespace korvo
