#pragma once

#include "tests/support/testnet.h"

#include <QString>

namespace korvo::test {

// Begins a save of a statement as the statement windows' unit does, in `warehouse` on `day`:
// the number drawn from the server, the header with its totals and two lines (materials M1 and
// M2, quantity 1 and amount 100 each) written, the transaction left open. Answers the number,
// or an empty text (the session's error tells why).
inline QString beginStatementSave(PgSession &db, const QString &mid, const QString &warehouse,
                                  const QString &day)
{
    using namespace Qt::StringLiterals;
    if (!db.exec(u"begin"_s))
        return {};
    const QString no =
        db.value(u"select lpad(korvo_mast_seq('supmast', $1, $2, $3)::text, 4, '0')"_s,
                 {mid, warehouse, day});
    const bool written =
        !no.isEmpty()
        && db.exec(u"insert into supmast(site_member_mid, site_scode, smdate, smno, smsucode,"
                   " smccode, smkumk, smvat, smtkumk)"
                   " values ($1, $2, $3, $4, '##########', 'C1', 200, 20, 220)"_s,
                   {mid, warehouse, day, no})
        && db.exec(u"insert into supdetail(supmast_site_member_mid, supmast_site_scode,"
                   " supmast_smdate, supmast_smno, sdsno, stitem_stcode, sdicode, sdqty, sdkumk)"
                   " select $1, $2, $3, $4, g, 'M' || g, '000', 1, 100"
                   " from generate_series(1, 2) g"_s,
                   {mid, warehouse, day, no});
    return written ? no : QString();
}

}   // namespace korvo::test
