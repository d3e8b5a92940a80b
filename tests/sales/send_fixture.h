#pragma once
// Sending a sales document to the buyer on the other member server: the company fixture sells
// to customer C001, behind which stands member `buyer` (central rows on the base server, its
// member row on member server 2). C001 has a mobile number and a mail address; the company has a
// contact mobile, telephone, fax, address and mail address; its gateway rows carry a name of
// their own. The teardown removes everything the copy, the notices and the gateway wrote.
#include "app/core/korvoproc.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"
#include "tests/support/modalwindow.h"

#include <gtest/gtest.h>

namespace korvo::test {

class SendFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace Qt::StringLiterals;
        ASSERT_TRUE(company.ok());
        qputenv("KORVO_SETTINGS", net().settingsFile.toUtf8());   // gateway and mail server
        SignInState &s = company.ctx.signIn;
        s.gsBaseDbAddress = net().base;
        s.gsBaseHost = u"korvo-base"_s;
        s.gsCompanyName = u"시험건자재"_s + company.mid;
        company.ctx.createDmBase1();
        ASSERT_TRUE(
            base.exec(u"insert into member(mid, mchk, mserver) values ($1, '0', 'korvo-m2')"_s,
                      {buyer}));
        ASSERT_TRUE(base.exec(
            u"insert into enter(member_mid, ecode, eno, ename) values ($1, '00', $2, '튼튼종합건설')"_s,
            {buyer, cno}));
        ASSERT_TRUE(
            m2.exec(u"insert into member(mid, mserver) values ($1, 'korvo-m2')"_s, {buyer}));
        ASSERT_TRUE(
            company.db.exec(u"update customer set cno = $2, csmshp = '010-1234-5678', cemail = $3 "
                            "where member_mid = $1 and ccode = 'C001'"_s,
                            {company.mid, cno, buyerMail}));
        ASSERT_TRUE(company.db.exec(
            u"update enter set ddd_ddno_ectel = '010', ectel = '9876-5432', eemail = 'sales@korvo.test', "
            "eaddr1 = '서울시', eaddr2 = '중구', eaddr3 = '1 <본관>', eman = '김담당', ddd_ddno = '02', "
            "etel = '123-4567', ddd_ddno_efax = '02', efax = '765-4321' where member_mid = $1"_s,
            {company.mid}));
    }

    // `documents`: the copied document tables, each with its member column.
    void removeRows(const QList<std::pair<QString, QString>> &documents)
    {
        using namespace Qt::StringLiterals;
        for (const auto &[table, column] : documents) {
            for (PgSession *db : {&m2, &company.db})
                db->exec(u"delete from %1 where %2 = $1"_s.arg(table, column), {company.mid});
        }
        for (const QString &t :
             {u"member"_s, u"enter"_s, u"site"_s, u"customer"_s, u"item"_s, u"meitem"_s})
            m2.exec(u"delete from %1 where %2 = $1"_s.arg(t, t == u"member"_s ? u"mid"_s
                                                                              : u"member_mid"_s),
                    {company.mid});
        m2.exec(u"delete from usernotice where mid = $1 or tmid = $2"_s, {company.mid, buyer});
        m2.exec(u"delete from member where mid = $1"_s, {buyer});
        base.exec(u"delete from enter where member_mid = $1"_s, {buyer});
        base.exec(u"delete from member where mid = $1"_s, {buyer});
        base.exec(u"delete from suredata where reqname = $1"_s, {company.ctx.signIn.gsCompanyName});
    }

    QString sender(const QString &sql) { return company.db.value(sql, {company.mid}); }
    QString receiver(const QString &sql) { return m2.value(sql, {company.mid}); }
    QString notices()
    {
        return m2.value(QStringLiteral(
                            "select count(*) from usernotice where mid = $1 and tmid = $2"),
                        {company.mid, buyer});
    }

    Company company;
    FakeHost host{company.ctx};
    QString buyer = uniqueId(QStringLiteral("BY"));
    QString cno = uniqueId(QStringLiteral("cno-"), 12);
    QString buyerMail =
        uniqueId(QStringLiteral("buyer"), 20).toLower() + QStringLiteral("@site.test");
    PgSession base{net().base}, m2{net().member2};
};

}   // namespace korvo::test
