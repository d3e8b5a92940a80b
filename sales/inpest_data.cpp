/*
 * Holds the two parameterised queries that fill the estimate window: one day's headers, then one
 * header's lines, both limited to a single member.
 */
#include "sales/inpest_data.h"

using namespace Qt::StringLiterals;

namespace korvo::estsql {

// The inner join drops an estimate whose emccode has no customer row.
const QString mast = u"select m.*, c.ccode, c.cname from estmast m, customer c "
                     "where (m.member_mid = :p_mid) and (m.emdate = :p_yyyymmdd) "
                     "and c.member_mid = m.member_mid and c.ccode = m.emccode "
                     "order by m.emno, c.cname"_s;

// Without a material row, stsize and stunit come back null.
const QString detail =
    u"select d.*, coalesce(s.stname, '※자재없음(' || d.stitem_stcode || ')') stname, "
    "s.stsize, s.stunit "
    "from estdetail d left join meitem s "
    "on s.member_mid = d.estmast_member_mid and s.stitem_stcode = d.stitem_stcode "
    "where (d.estmast_member_mid = :p_mid) and (d.estmast_emdate = :p_syyyymmdd) "
    "and (d.estmast_emno = :p_no) "
    "order by d.edsno"_s;

}   // namespace korvo::estsql
