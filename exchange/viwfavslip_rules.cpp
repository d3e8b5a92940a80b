/*
 * Turns the state codes of recipients and estimates into words and holds the statements that
 * supply them. The two code sets differ: "1" is "미확인" for a recipient but "발송" for an estimate.
 */
#include "exchange/viwfavslip_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString favSlipRecipientWord(const QString &aechk)
{
    const QString s = aechk.trimmed();
    if (s == u"0"_s)
        return u"확인"_s;
    if (s == u"1"_s)
        return u"미확인"_s;
    if (s == u"3"_s)
        return u"작성"_s;
    if (s == u"2"_s)
        return u"삭제"_s;
    return {};
}

QString favSlipEstimateWord(const QString &emchk)
{
    const QString s = emchk.trimmed();
    // Tested after trimming, so a code of blanks also counts as no estimate.
    if (s.isEmpty())
        return u"미작성"_s;
    if (s == u"1"_s)
        return u"발송"_s;
    if (s == u"0"_s)
        return u"확인"_s;
    if (s == u"3"_s)
        return u"작성"_s;
    return {};
}

// The inner join leaves out a request whose warehouse has no site row. Both end dates belong to
// the period.
const QString kViwFavSlipListSql =
    u"select f.member_mid, f.fmscode, f.fmdate, f.fmno, f.basecode, s.sname "
    "from favmast f join site s on f.member_mid = s.member_mid and f.fmscode = s.scode "
    "where f.member_mid = :mid and f.fmdate between :fdate and :tdate "
    "order by f.fmdate, s.sname, f.fmno"_s;

// aechk is renamed to aestate because the form uses the name aechk for its calculated word.
const QString kViwFavSlipRecipientSql =
    u"select r.ccode, r.cname, r.aechk as aestate, r.emchk from "
    "korvo_quotation_recipients(:scode, :date, :no) r"_s;

}   // namespace korvo
