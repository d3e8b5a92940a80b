/*
 * Looks up members and their servers, and posts and marks notices between members, by calling
 * server functions on the member's own connection. pUserNotice chains fMemberServer and
 * fServerAddress to find the receiver's database, then hands addNoticeUnit a callback that writes
 * the own row. addNoticeUnit runs that callback and the far copy inside one runCrossServerUnit. An
 * empty string is an ordinary answer here, so callers must test the Result for an error first and
 * for emptiness second.
 */
#include "app/partners/crossmember.h"

#include "app/core/korvoproc.h"
#include "app/partners/crossserver.h"
#include "platform/data/connection.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

bool isBlank(const QString &s)
{
    return s.trimmed().isEmpty();
}

// The first column of the first row as text ('' for no row or NULL).
Result<QString> firstValue(Connection &conn, const QString &sql, const QVariantList &params)
{
    auto rows = conn.query(sql, params);
    if (!rows)
        return rows.error();
    // The row count is tested first, because isNull(0, 0) needs a row to look at. Callers cannot
    // tell a missing row from an empty value.
    if (rows->rowCount() == 0 || rows->isNull(0, 0))
        return QString();
    return rows->text(0, 0);
}

}   // namespace

Result<QString> fCustMember(Connection &member, const SignInState &state,
                            const QString &customerCode)
{
    if (isBlank(customerCode))
        return QString();
    // The answer does not depend on state: the server function receives the customer code alone.
    Q_UNUSED(state);
    return firstValue(member, u"select korvo_cust_member($1)"_s, {customerCode});
}

Result<QString> fMemberServer(Connection &member, const SignInState &state, const QString &memberId)
{
    if (isBlank(memberId))
        return QString();
    Q_UNUSED(state);
    return firstValue(member, u"select korvo_member_server($1)"_s, {memberId});
}

Result<QString> fServerAddress(Connection &member, const SignInState &state, const QString &host)
{
    if (isBlank(host))
        return QString();
    Q_UNUSED(state);
    return firstValue(member, u"select korvo_server_address($1)"_s, {host});
}

Result<QString> addNoticeUnit(Connection &member, const QString &address, const QString &sid,
                              const QString &sdate, const QString &targetMemberId,
                              const std::function<Result<QString>()> &add)
{
    // Filled inside the unit and read after it. A retry runs the whole callback again, so the
    // number of the last run replaces one that was rolled back.
    QString no;
    auto unit = runCrossServerUnit(member, [&]() -> Result<bool> {
        auto added = add();
        if (!added)
            return added.error();
        no = added.value();
        // Without an address the work ends with the own row alone, and true asks for the commit.
        if (isBlank(address))
            return true;
        // The copy carries the number just drawn, so add() has to run first. Returning the error
        // here drops the own row along with the copy.
        if (auto copied = member.query(u"select korvo_notice_copy($1, $2, $3, $4, $5)"_s,
                                       {address, sid, sdate, no, targetMemberId});
            !copied)
            return copied.error();
        return true;
    });
    // The value needs no test: the work above never answers false, so a unit without an error has
    // committed.
    if (!unit)
        return unit.error();
    return no;
}

Result<QString> pUserNotice(Connection &member, const SignInState &state,
                            const QString &targetMemberId, const QString &text)
{
    if (isBlank(targetMemberId))
        return QString();
    // The receiver's database, when it is not the member's own: found before anything is
    // written, so that a failed lookup leaves nothing behind.
    QString address;
    // The address stays empty when the receiver is the member itself, has no server on record or
    // shares the member's server. With own server A, a receiver on B gets B's address looked up,
    // while one on A skips that lookup.
    if (targetMemberId != state.gsMemberId) {
        auto server = fMemberServer(member, state, targetMemberId);
        if (!server)
            return server.error();
        if (!isBlank(server.value()) && server.value() != state.gsMemberServer) {
            auto found = fServerAddress(member, state, server.value());
            if (!found)
                return found.error();
            // A server that is on record but has no address is an error, unlike a receiver with no
            // server at all: going on would write the own row and no copy.
            if (isBlank(found.value()))
                return DbError::client(u"받는 회원사의 서버 주소를 찾을 수 없습니다."_s);
            address = found.value();
        }
    }
    // Drawing the number and writing the own row happen in one server call under a lock, so
    // two sends of the same user at the same moment never share a number.
    return addNoticeUnit(member, address, state.gsUserId, state.gsServerDate, targetMemberId, [&] {
        // Runs inside the unit and possibly more than once, so it must do nothing that a rollback
        // cannot undo.
        return firstValue(member,
                          u"select korvo_notice_add($1, $2, $3, array['*'], "
                          "$4, '3', 'C', null)"_s,
                          {state.gsUserId, state.gsServerDate, targetMemberId, text});
    });
}

Result<bool> pUserNoticeMarkRead(Connection &member, const SignInState &state, const NoticeKey &key)
{
    auto rows = member.query(u"select korvo_notice_mark_read($1, $2, $3, $4, $5, $6, $7)"_s,
                             {state.gsMemberServer, key.mid, key.sid, key.sdate, key.fid, key.tmid,
                              key.no});
    // Settled before the result is examined, so that it also happens after a failed query. The
    // call above does not go through runCrossServerUnit, which would have settled by itself.
    settleCrossServer(member);
    if (!rows)
        return rows.error();
    // An answer without a row counts as false, just as any text other than "t" does.
    return rows->rowCount() > 0 && rows->text(0, 0) == u"t"_s;
}

}   // namespace korvo
