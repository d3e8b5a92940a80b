#include "tests/support/company.h"

#include "platform/data/serversettings.h"

#include <QDebug>

#include <utility>

using namespace Qt::StringLiterals;

namespace korvo::test {

Company::Company()
    : Company(Options{})
{ }

Company::Company(const Options &options)
    : mid(uniqueId(u"CO"_s))
    , address(options.secondServer ? net().member2 : net().member1)
    , db(address)
    , ctx(memberLogin(db, mid, address))
    , m_base(net().base)
{
    build(options);
}

void Company::build(const Options &o)
{
    const QString domain = o.secondServer ? net().member2Domain : net().member1Domain;
    // The passwords go in as the hashes the triggers would store (made once a program).
    const QString secret = storedPassword(db, QString::fromLatin1(kMemberPassword));
    const QString master = storedPassword(db, u"boss"_s, PasswordKind::Master);
    const QString u1 = storedPassword(db, u"u1"_s);
    const QString u2 = storedPassword(db, u"u2"_s);
    // Each statement with its parameters.
    const QList<std::pair<QString, QList<std::optional<QString>>>> statements = {
        {u"insert into member(mid, mpw, mmsid, mmspw, mchk, mserver) values ($1, $3, 'BOSS', "
         "$4, '0', $2)"_s,
         {mid, domain, secret, master}},
        {u"insert into enter(member_mid, ecode, eno, ename, eowner) values ($1, '00', "
         "'123-45-67890', '시험건자재', '홍대표')"_s,
         {mid}},
        {u"insert into puser(member_mid, program_prgcode, puid, pupw, puname, pcuse, pustate) "
         "values ($1, '11', 'U1', $2, '김담당', '0', '0'), ($1, '11', 'U2', $3, '이조회', '0', '0')"_s,
         {mid, u1, u2}},
        {u"insert into site(member_mid, scode, sname) values ($1, '$$$$', '본사창고'), "
         "($1, 'W2', '제2창고')"_s,
         {mid}},
        {u"insert into customer(member_mid, ccode, cno, cname, cman, uprchk) values "
         "($1, 'C001', '111-11-11111', '대한건설', '박현장', '2'), "
         "($1, 'C002', '222-22-22222', '한빛상사', '', '0')"_s,
         {mid}},
        {u"insert into meitem(member_mid, stitem_stcode, meicode, stname, stsize, stunit, mesupr) "
         "values ($1, '000000000001', '000', '시멘트', '40kg', '포', 5000), "
         "($1, '000000000002', '000', '모래', '1㎥', '㎥', 30000), "
         "($1, '000000000003', '000', '철근', 'D10', '톤', 900000)"_s,
         {mid}},
    };
    bool ok = m_base.exec(u"insert into member(mid, mchk, mserver) values ($1, '0', $2)"_s,
                          {mid, domain});
    if (!ok)
        qWarning() << "company fixture, base:" << m_base.error();
    for (const auto &[sql, params] : statements) {
        const bool done = db.exec(sql, params);
        if (!done)
            qWarning() << "company fixture:" << db.error();
        ok = ok && done;
    }
    const bool settings = db.exec(
        u"insert into moption(member_mid, moeday, mofree, mupr) values ($1, $2::integer, '', '0')"_s,
        {mid, o.closeDay});
    ok = ok && settings;

    SignInState &s = ctx.signIn;
    s.gsMemberId = mid;
    s.gsPrgCode = u"11"_s;
    s.gsUserId = u"U1"_s;
    s.gsUserName = u"김담당"_s;
    s.gsCompanyName = u"시험건자재"_s;
    s.gsServerDate = o.serverDate;
    s.gsDefaultScode = u"$$$$"_s;
    s.gsDefaultSname = u"본사창고"_s;
    s.giSiteCount = 2;
    s.gsOptionDone = u"1"_s;
    s.gsOptionState = u"0"_s;
    s.gsCloseDay = o.closeDay;
    s.gsSiteWord = u"지점"_s;
    s.gsMemberServer = domain;
    s.login = ctx.SQLConnection.settings();   // the member's role, as after the sign-in
    bool connected = ctx.SQLConnection.openAddress(address).ok();
    if (!connected)
        qWarning() << "company fixture: no connection to" << address;
    // As after the sign-in of user U1, who then gave the master password (the users window's
    // check): the session holds the administrator's right over users.
    if (connected) {
        auto user = ctx.SQLConnection.query(
            u"select (select state from korvo_user_signin('U1', 'u1')), korvo_master_password_ok('boss')"_s);
        connected = user.ok() && user->text(0, 0) == u"ok"_s && user->text(0, 1) == u"t"_s;
        if (!connected)
            qWarning() << "company fixture: the session's sign-in failed";
    }
    m_ok = ok && connected;
}

Company::~Company()
{
    ctx.SQLConnection.close();
    // Every table with a member column loses the member's rows, whatever the test wrote: each
    // delete a transaction of its own (one refused leaves the others done), all sent at once.
    const QList<QStringList> columns =
        db.query(u"select table_name, column_name from information_schema.columns c"
                 " join information_schema.tables t using (table_schema, table_name)"
                 " where c.table_schema = 'public' and t.table_type = 'BASE TABLE'"
                 "   and (column_name like '%member_mid' or column_name in ('mid', 'rmid', 'tmid',"
                 "        'tm_mid', 'sudtmid', 'cudtmid', 'trmid'))"_s);
    QStringList deletes;
    for (const QStringList &c : columns)
        deletes.append(u"delete from %1 where %2 = $1"_s.arg(c.at(0), c.at(1)));
    db.execEach(deletes, {mid});
    // The base server's session may have ended meanwhile (a test that restarts the server).
    if (!m_base.exec(u"delete from member where mid = $1"_s, {mid}))
        PgSession(net().base).exec(u"delete from member where mid = $1"_s, {mid});
}

}   // namespace korvo::test
