/*
 * Settles one received document in a single work unit on the member's connection. The kind and the
 * action become words for the server function korvo_doc_confirm, whose one-row answer fills the
 * result. The caller's own work runs in the same unit, and only after the answer is "done". An
 * error that ends the unit comes back as a reason text in that same result.
 */
#include "exchange/confirmreceived.h"

#include "app/partners/crossserver.h"
#include "platform/data/connection.h"
#include "platform/data/serverreach.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcConfirm, "korvo.confirmreceived")

QString kindName(ReceivedKind kind)
{
    // These words are the first argument of korvo_doc_confirm, so changing one here means changing
    // it on the server too.
    switch (kind) {
    case ReceivedKind::Order:
        return u"order"_s;
    case ReceivedKind::Statement:
        return u"statement"_s;
    case ReceivedKind::TaxInvoice:
        return u"taxinvoice"_s;
    case ReceivedKind::Quotation:
        return u"quotation"_s;
    }
    return {};
}

QString actionName(ReceivedAction action)
{
    switch (action) {
    case ReceivedAction::Confirm:
        return u"confirm"_s;
    case ReceivedAction::ConfirmWithoutLines:
        return u"confirm_empty"_s;
    case ReceivedAction::Receive:
        return u"receive"_s;
    case ReceivedAction::Answer:
        return u"answer"_s;
    case ReceivedAction::Decline:
        return u"decline"_s;
    }
    return {};
}

}   // namespace

ReceivedConfirmResult confirmReceived(Connection &member, ReceivedKind kind, const QStringList &key,
                                      ReceivedAction action,
                                      const std::function<Result<void>()> &ownWork)
{
    // The key travels as one JSON array in its given order: sender M2, warehouse 01, date
    // 20250103, number 7 becomes ["M2","01","20250103","7"].
    const QString keyJson = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(key)).toJson(QJsonDocument::Compact));
    ReceivedConfirmResult result;
    auto unit = runCrossServerUnit(member, [&]() -> Result<bool> {
        // A repeated run must not keep the answer of the run before it.
        result = {};
        auto rows = member.query(u"select done, already, state, reason "
                                 "from korvo_doc_confirm($1, $2::jsonb, $3)"_s,
                                 {kindName(kind), keyJson, actionName(action)});
        if (!rows)
            return rows.error();
        if (rows->rowCount() != 1)
            return DbError::client(u"no answer from the server"_s);
        result.done = rows->text(0, 0) == u"t"_s;
        result.already = rows->text(0, 1) == u"t"_s;
        result.state = rows->text(0, 2);
        result.reason = rows->text(0, 3);
        if (!result.done)
            return false;   // refused or already: the unit goes back
        if (ownWork) {
            if (auto written = ownWork(); !written)
                return written.error();
        }
        return true;
    });
    if (!unit) {
        // The own work can fail after the server has answered "done", so the flags read inside the
        // unit no longer hold here.
        result.done = false;
        result.already = false;
        result.state.clear();   // the unit went back: the row keeps the state it had
        result.reason = reasonText(unit.error());
    }
    // "Already" is an ordinary answer and is not logged.
    if (!result.done && !result.already)
        qCWarning(lcConfirm) << "not confirmed:" << kindName(kind) << key << result.reason;
    return result;
}

}   // namespace korvo
