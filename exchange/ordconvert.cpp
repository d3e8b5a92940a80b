/*
 * Turns received order requests into the member's own order copies and, when asked, delivery
 * statements, and also makes a statement from an existing copy or deletes a copy. The documents
 * are written by server functions that answer with one value, read through one helper. Confirming
 * a request goes through confirmReceived, so the copy and the statement land with the confirmation
 * or not at all; the other two run in a work unit committed here. Failed writes of copies and
 * statements are sorted by SQL state into outcomes the caller can tell apart.
 */
#include "exchange/ordconvert.h"

#include "app/partners/crossserver.h"
#include "exchange/confirmreceived.h"
#include "platform/data/connection.h"
#include "platform/data/workunit.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The outcome of a failed write: the server's refusals by their codes.
OrderConvertOutcome ordConvertFailure(const DbError &error)
{
    // KR033 needs no detail, since the status says it all; KR032 passes on the server's message,
    // as does an error of any other code.
    OrderConvertOutcome out;
    if (error.sqlState == u"KR033"_s) {
        out.status = OrderConvertOutcome::NotCustomer;
    } else if (error.sqlState == u"KR032"_s) {
        out.status = OrderConvertOutcome::MissingMaterial;
        out.detail = error.message;
    } else {
        out.status = OrderConvertOutcome::Failed;
        out.detail = error.message;
    }
    return out;
}

// Reads the single value a server function returns. No row, several rows or a null count as an
// error, so a caller that gets a text knows the server answered.
Result<QString> ordConvertText(Connection &conn, const QString &sql, const QVariantList &params)
{
    auto rows = conn.query(sql, params);
    if (!rows)
        return rows.error();
    if (rows->rowCount() != 1 || rows->isNull(0, 0))
        return DbError::client(u"no answer from the server"_s);
    return rows->text(0, 0);
}

}   // namespace

OrderConvertOutcome confirmOrderRequest(Connection &member, const OrderRequestKey &request,
                                        const DocPlace &copy, const QString &omrefer,
                                        const std::optional<DocPlace> &statement)
{
    // Both variables are filled from inside the unit, which may run more than once, and are read
    // only after it has ended.
    OrderConvertOutcome out;
    std::optional<DbError> ownError;
    // The confirmation locks the request first: a second computer waits here and then finds it
    // confirmed ("already"), so it writes no second copy.
    const ReceivedConfirmResult confirmed = confirmReceived(
        member, ReceivedKind::Order, request.list(), ReceivedAction::Confirm,
        [&]() -> Result<void> {
            // An error from an earlier run of the unit must not decide the outcome of this one.
            ownError.reset();
            auto no =
                ordConvertText(member, u"select korvo_order_copy($1, $2, $3, $4, $5, $6, $7, $8)"_s,
                               {request.sender, request.scode, request.date, request.no, copy.scode,
                                copy.date, omrefer, statement ? u"t"_s : u"f"_s});
            // The error is kept whole besides being returned, because confirmReceived hands back
            // only a reason text and the SQL state would be lost.
            if (!no) {
                ownError = no.error();
                return no.error();
            }
            out.copyNo = no.value();
            // The statement is made from the copy written just above, so it needs the number that
            // copy was given.
            if (statement) {
                auto sno =
                    ordConvertText(member,
                                   u"select korvo_order_statement($1, $2, $3, $4, $5, true)"_s,
                                   {copy.scode, copy.date, out.copyNo, statement->scode,
                                    statement->date});
                if (!sno) {
                    ownError = sno.error();
                    return sno.error();
                }
                out.statementNo = sno.value();
                // The customer code is read back from the new copy, inside the same unit, where
                // the uncommitted row is already visible.
                auto customer = ordConvertText(
                    member,
                    u"select omccode from ord2mast where site_member_mid = korvo_mid() "
                    "and site_scode = $1 and omdate = $2 and omno = $3"_s,
                    {copy.scode, copy.date, out.copyNo});
                if (!customer) {
                    ownError = customer.error();
                    return customer.error();
                }
                out.customer = customer.value();
            }
            return {};
        });
    if (confirmed.done) {
        out.status = OrderConvertOutcome::Done;
        return out;
    }
    // A fresh outcome is returned because a run that was rolled back may have left a copy number
    // in the other one.
    if (confirmed.already) {
        OrderConvertOutcome already;
        already.status = OrderConvertOutcome::Already;
        return already;
    }
    // The own work's error comes first, as its SQL state can still tell a missing customer or
    // material from other failures.
    if (ownError)
        return ordConvertFailure(*ownError);
    OrderConvertOutcome failed;
    failed.detail = confirmed.reason;
    return failed;
}

// Makes a statement from a copy that already exists, so no request is confirmed and one work unit
// on the member's connection is enough.
OrderConvertOutcome statementFromCopy(Connection &member, const OrderCopyKey &copy,
                                      const DocPlace &statement)
{
    WorkUnit unit(member);
    auto sno = ordConvertText(member, u"select korvo_order_statement($1, $2, $3, $4, $5, false)"_s,
                              {copy.scode, copy.date, copy.no, statement.scode, statement.date});
    if (!sno)
        return ordConvertFailure(sno.error());
    // The statement number goes to the caller only once the commit has succeeded.
    if (auto committed = unit.commit(); !committed)
        return ordConvertFailure(committed.error());
    OrderConvertOutcome out;
    out.status = OrderConvertOutcome::Done;
    out.statementNo = sno.value();
    return out;
}

// Passes no own work: a request without lines leaves nothing to copy, so the result carries no
// document numbers.
OrderConvertOutcome confirmEmptyRequest(Connection &member, const OrderRequestKey &request)
{
    const ReceivedConfirmResult confirmed =
        confirmReceived(member, ReceivedKind::Order, request.list(),
                        ReceivedAction::ConfirmWithoutLines);
    OrderConvertOutcome out;
    out.status = confirmed.done      ? OrderConvertOutcome::Done
                 : confirmed.already ? OrderConvertOutcome::Already
                                     : OrderConvertOutcome::Failed;
    out.detail = confirmed.reason;
    return out;
}

// An error means the call or the commit failed; false means the server answered something other
// than "t", with the unit committed all the same.
Result<bool> deleteOrderCopy(Connection &member, const OrderCopyKey &copy, const QString &userId)
{
    WorkUnit unit(member);
    auto deleted = ordConvertText(member, u"select korvo_order_copy_delete($1, $2, $3, $4)"_s,
                                  {copy.scode, copy.date, copy.no, userId});
    if (!deleted)
        return deleted.error();
    if (auto committed = unit.commit(); !committed)
        return committed.error();
    return deleted.value() == u"t"_s;
}

}   // namespace korvo
