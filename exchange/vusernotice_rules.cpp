/*
 * Builds the notice query and turns raw column values into what the window shows, without touching
 * a database or a widget. The window calls noticeLink both to show the hint and to open the
 * document, so both follow the same reading of remark.
 */
#include "exchange/vusernotice_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// One half of the list. A notice within the own company matches on mid, one from another member on
// tmid; an empty edate does not expire, and one equal to today still shows.
QString listHalf(const QString &userCondition, bool onlyUnread)
{
    return uR"(select u.* from usernotice u, k
 where ((u.mid = k.own and u.mid = u.tmid) or (u.tmid = k.own and u.mid <> u.tmid))
   and (coalesce(u.edate, '') = '' or u.edate >= k.today)
   and coalesce(u.pgubn, '') in ('', 'C')
   and )"_s + userCondition
           + (onlyUnread ? u"\n   and u.viewchk = '0'"_s : QString());
}

}   // namespace

// The halves differ in fid, the user's own id or '*', so union all brings no row twice unless a
// user id is itself '*'. The inner join drops notices whose mid is not in enter.
QString userNoticeListSql(bool onlyUnread)
{
    // The sending user's name is read here; it is shown for notices of the own company.
    return uR"(with k as (select :p_mid::varchar as own, :p_uid::varchar as uid,
                  :p_date::varchar as today)
select a.*, e.ename, coalesce(l.worktime::varchar, '0') as worktime, p.puname as sidname
  from ()"_s
           + listHalf(u"u.fid = k.uid"_s, onlyUnread) + u"\n union all\n"_s
           + listHalf(u"u.fid = '*'"_s, onlyUnread) + uR"() a
 left join usernoticelog l
        on l.mid = a.mid and l.fid = a.fid and l.no = a.no and l.sdate = a.sdate
       and l.sid = a.sid and l.tmid = a.tmid and l.gubun = 'I'
 join enter e on a.mid = e.member_mid
 left join puser p on p.member_mid = a.mid and p.puid = a.sid
 order by a.sdate desc, coalesce(l.worktime::varchar, '0') desc)"_s;
}

QString noticeViewName(const QString &viewchk)
{
    return viewchk == u"0"_s ? u"확인X"_s : u"확인O"_s;
}

NoticeSender noticeSender(const QString &ownMemberId, const QString &mid, const QString &ename,
                          const QString &sid, const QString &sidName)
{
    if (mid != ownMemberId)
        return {mid, ename};
    return {sid, sidName};
}

QString noticeMemoText(const QString &sdate, const QString &userdesc)
{
    QString text = userdesc;
    text.replace(u"\r\r"_s, u"\n"_s);
    return u"\n ▶ "_s + sdate.mid(0, 4) + u"년 "_s + sdate.mid(4, 2) + u"월 "_s + sdate.mid(6, 2)
           + u"일 "_s + u"\n\n"_s + text;
}

// Cuts by fixed positions: "O202403050012A01" gives kind O, date 20240305, number 0012 and site
// code A01. A short remark leaves the later parts empty, and valid() looks at the kind alone.
NoticeLink noticeLink(const QString &remark)
{
    NoticeLink link;
    if (remark.isEmpty())
        return link;
    link.kind = remark.at(0);
    link.date = remark.mid(1, 8);
    link.number = remark.mid(9, 4);
    link.siteCode = remark.mid(13, 10).trimmed();
    return link;
}

QString noticeLinkHint(const NoticeLink &link)
{
    if (link.kind == u'O')
        return u"더블 클릭하면 발주요청조회로 연결합니다."_s;
    if (link.kind == u'F')
        return u"더블 클릭하면 견적의뢰요청으로 연결합니다."_s;
    return {};
}

}   // namespace korvo
