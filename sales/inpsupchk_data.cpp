/*
 * Records on the sender's side that a statement was sent. The header row in supmast gets the state
 * and the receiver; a resend also replaces its note and adds to the notes in sup2mast. Both
 * updates run on the caller's connection and no transaction is opened here, so the caller must
 * hold them in one if they are to succeed or fail together.
 */
#include "sales/inpsupchk_data.h"

#include "platform/data/connection.h"
#include "sales/inpsup_data.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// "who date time" of a resend: the user ($n), the sign-in's server date ($n+1) and the server's
// time now.
QString noteSql(int n)
{
    // Gives SQL text, not a value: n = 7 yields $7 for the user and $8 for the date, and the
    // server writes 14:30:05 as 143005.
    return u"$%1::text || ' ' || $%2::text || ' ' || to_char(localtimestamp, 'HH24MISS')"_s.arg(n)
        .arg(n + 1);
}

}   // namespace

Result<void> supSendChange(Connection &conn, const SupKey &key, const QString &state,
                           const QString &receiver, bool resend, const QString &userId,
                           const QString &serverDate)
{
    const QString where =
        u" where site_member_mid = $1 and site_scode = $2 and smdate = $3 and smno = $4"_s;
    // List order gives the parameter numbers: $1 to $4 are the key that `where` uses, $5 the state
    // and $6 the receiver. A resend appends $7 and $8, matching noteSql(7).
    QVariantList params{key.mid, key.scode, key.date, key.no, state, receiver};
    QString sql = u"update supmast set smchk = $5, smmid = $6"_s;
    if (resend) {
        sql += u", smrefer = '재전송 ' || "_s + noteSql(7);
        params << userId << serverDate;
    }
    auto changed = conn.exec(sql + where, params);
    if (!changed)
        return changed.error();
    // A missing row is not an SQL error, so the count has to be checked.
    if (changed.value() != 1)
        return DbError::client(u"the statement is not on the server"_s);
    if (!resend)
        return {};
    // Here $5 is the sucode, so the user and date move to $6 and $7. Without coalesce a null note
    // would make the whole joined text null.
    auto history =
        conn.exec(u"update sup2mast set smrefer = coalesce(smrefer, '') || '재발송 ' || "_s
                      + noteSql(6) + u" || ' '"_s + where + u" and smsucode = $5"_s,
                  {key.mid, key.scode, key.date, key.no, key.sucode, userId, serverDate});
    if (!history)
        return history.error();
    return {};
}

}   // namespace korvo
