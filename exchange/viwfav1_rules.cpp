#include "exchange/viwfav1_rules.h"

#include "app/core/commproc.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr int kViwFav1TitleWidth = 40;      // estmast.emtitle, characters
constexpr int kViwFav1RequestTitleCut = 35;

// The first n characters of `text`, never splitting a surrogate pair.
QString viwFav1Cut(const QString &text, int n)
{
    if (n <= 0)
        return {};
    int units = 0;
    int chars = 0;
    while (units < text.size() && chars < n) {
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
        ++chars;
    }
    return text.left(units);
}

} // namespace

QString favEstimateTitle(const QString &requestTitle, bool registeredNow)
{
    if (!registeredNow)
        return viwFav1Cut(requestTitle, kViwFav1RequestTitleCut) + u"의 견적"_s;
    const QString head = u"'"_s;
    const QString tail = u"' 에 대한 견적입니다"_s;
    const int room = kViwFav1TitleWidth - int(head.size() + tail.size());
    return head + viwFav1Cut(requestTitle, room) + tail;
}

QString favEstimateDate(int year, int month, int day)
{
    return QString::number(year).rightJustified(4, u'0')
        + QString::number(month).rightJustified(2, u'0')
        + QString::number(fDayClamp(year, month, day)).rightJustified(2, u'0');
}

// The names come from one call for the whole list (see docs/list-queries.md).
const QString kViwFav1ListSql =
    u"with a as materialized ("
    "select * from assest a where a.aetmid = :mid and a.aechk = '1' "
    "and not exists (select 1 from estmast e where e.member_mid = :mid "
    "and e.emfmid = a.aefmid and e.emfscode = a.aescode and e.emfdate = a.aedate "
    "and e.emfno = a.aeno and e.emchk = '0')"
    "), n as ("
    "select n.* from (select array_agg(aefmid) s, array_agg(aescode) c, array_agg(aedate) d, "
    "array_agg(aeno) o from a) k "
    "cross join lateral korvo_received_names_of('quotation', k.s, k.c, k.d, k.o) n) "
    "select a.aefmid, a.aescode, a.aedate, a.aeno, a.aeccode, a.aetmid, a.aetitle, a.aeedate, "
    "a.aechk, a.basecode, a.aenum, a.aeend, t.ename, f.fmsdate, f.fmplace, "
    "f.stdelicon_stdecode, f.stsetcon_stsecode, f.fmrefer1, f.fmsucode, n.sbasis, n.sname, "
    "n.suname "
    "from a "
    "join favmast f on f.member_mid = a.aefmid and f.fmscode = a.aescode "
    "and f.fmdate = a.aedate and f.fmno = a.aeno "
    "left join lateral (select e.ename from enter e where e.member_mid = a.aefmid "
    "order by e.ecode limit 1) t on true "
    "left join n on n.sender = a.aefmid and n.scode = a.aescode and n.ymd = a.aedate "
    "and n.no = a.aeno "
    "order by a.aedate desc, a.aeno, a.aescode, a.aefmid"_s;

const QString kViwFav1LinesSql =
    u"select row_number() over (order by l.sno) as seqno, l.sno as fdsno, l.stname, l.stsize, "
    "l.stunit, l.qty as fdqty, l.udate as fdudate, l.remark as fdremark, l.brand as fdbrand "
    "from korvo_received_lines('quotation', :fmid, :scode, :date, :no) l order by l.sno"_s;

} // namespace korvo
