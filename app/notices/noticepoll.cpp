#include "app/notices/noticepoll.h"

#include "app/core/korvoproc.h"
#include "platform/data/connection.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcPoll, "korvo.notice")

// One half of the union: the addressee filter, with the user condition appended.
QString unreadHalf(const QString &userCondition)
{
    return uR"(select * from usernotice
 where ((mid = $1 and mid = tmid) or (tmid = $1 and mid <> tmid))
   and coalesce(pgubn, '') in ('', 'C')
   and (coalesce(edate, '') = '' or edate >= $3)
   and viewchk = '0'
   and )"_s + userCondition;
}

}   // namespace

NoticeLogin noticeLoginOf(const SignInState &s)
{
    return {s.gsMemberId,   s.gsPrgCode,      s.gsUserId,   s.gsMasterUserId, s.gsServerDate,
            s.gsSessionKey, s.gsMemberServer, s.gsBaseHost, s.login};
}

QString unreadNoticeSql()
{
    return u"select a.*, e.ename,"
           " (case when l.worktime::varchar <> '' then l.worktime::varchar else '' "
           "end)::varchar(20)"
           " worktime"
           " from ("_s
           + unreadHalf(u"fid = $2"_s) + u" union "_s + unreadHalf(u"fid = '*'"_s) + uR"() a
 left join usernoticelog l
        on l.mid = a.mid and l.fid = a.fid and l.no = a.no and l.sdate = a.sdate
       and l.sid = a.sid and l.tmid = a.tmid and l.gubun = 'I'
 join enter e on a.mid = e.member_mid
 order by a.sdate desc, coalesce(l.worktime::varchar, '') desc)"_s;
}

QVariantList unreadNoticeParams(const NoticeLogin &login)
{
    return {login.memberId, login.userId, login.serverDate};
}

Result<int> countUnreadNotices(Connection &conn, const NoticeLogin &login)
{
    auto keys = unreadNoticeKeys(conn, login);
    if (!keys)
        return keys.error();
    return int(keys->size());
}

Result<QStringList> unreadNoticeKeys(Connection &conn, const NoticeLogin &login)
{
    auto rows = conn.query(unreadNoticeSql(), unreadNoticeParams(login));
    if (!rows) {
        qCWarning(lcPoll) << "notice query failed:" << rows.error().text();
        return rows.error();
    }
    QList<int> columns;
    for (const QString &name : {u"mid"_s, u"sid"_s, u"fid"_s, u"sdate"_s, u"no"_s, u"tmid"_s})
        columns.append(rows->columnIndex(name));
    QStringList keys;
    for (int i = 0; i < rows->rowCount(); ++i) {
        QStringList parts;
        for (int c : columns)
            parts.append(rows->text(i, c).trimmed());
        keys.append(parts.join(u'|'));
    }
    return keys;
}

WatchdogVerdict watchdogTick(Connection &conn, const NoticeLogin &login)
{
    if (login.memberId.isEmpty())
        return WatchdogVerdict::Keep;   // still signing in
    if (!conn.connected() && !login.memberServer.isEmpty()) {
        if (auto opened = conn.openHost(login.memberServer); !opened) {
            qCWarning(lcPoll) << "watchdog: reconnect failed:" << opened.error().text();
            return WatchdogVerdict::Keep;
        }
    }
    auto member = conn.query(u"select mid from member where mid = $1"_s, {login.memberId});
    if (!member) {
        qCWarning(lcPoll) << "watchdog: member row:" << member.error().text();
        if (!conn.connected() && !login.memberServer.isEmpty()) {
            if (auto opened = conn.openHost(login.memberServer); !opened)
                qCWarning(lcPoll) << "watchdog: reconnect failed:" << opened.error().text();
        }
        return WatchdogVerdict::Keep;
    }
    if (login.userId == login.masterUserId || login.sessionKey.trimmed().isEmpty())
        return WatchdogVerdict::Keep;
    auto key = conn.query(u"select puauthkey from pusermulti where member_mid = $1 and puid = $2"_s,
                          {login.memberId, login.userId});
    if (!key) {
        qCWarning(lcPoll) << "watchdog: sign-in key:" << key.error().text();
        return WatchdogVerdict::Keep;
    }
    if (key->rowCount() == 0)
        return WatchdogVerdict::Keep;
    const QString stored = key->value(0, 0).toString();
    if (!stored.trimmed().isEmpty() && stored != login.sessionKey)
        return WatchdogVerdict::TakenOver;
    return WatchdogVerdict::Keep;
}

}   // namespace korvo
