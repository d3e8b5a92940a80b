/*
 * Sends one document of a member to a partner through the server function korvo_doc_send and turns
 * its answer into a PartnerCopyResult. When the caller supplies a state change, it runs first and
 * shares one work unit with the send, so that both are kept or neither; without one the send runs
 * with no unit opened here. Failures pass through notDone, which logs the reason and hands it
 * back.
 */
#include "app/partnercopy.h"

#include "app/korvoproc.h"
#include "platform/data/connection.h"
#include "platform/data/workunit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcPartnerCopy, "korvo.partnercopy")

// The server's name of a kind of document.
QString kindName(PartnerDocKind kind)
{
    switch (kind) {
    case PartnerDocKind::Statement:
        return u"statement"_s;
    case PartnerDocKind::Estimate:
        return u"estimate"_s;
    case PartnerDocKind::PurchaseOrder:
        return u"order"_s;
    case PartnerDocKind::Quotation:
        return u"quotation"_s;
    case PartnerDocKind::TaxInvoice:
        return u"taxinvoice"_s;
    }
    // Reached only by a value outside the enumerators above. With no default label, a compiler
    // that checks switches can report a kind that was added to the enum but not here.
    return {};
}

PartnerCopyResult notDone(const QString &reason)
{
    qCWarning(lcPartnerCopy) << "not sent:" << reason;
    return PartnerCopyResult{false, false, reason};
}

// The one server call.
PartnerCopyResult sendOnServer(Connection &member, const SignInState &state,
                               PartnerDocKind kind, const QStringList &key,
                               const QString &partnerId)
{
    // The key parts travel as one parameter, in list order: the parts W1 and 12 become
    // ["W1","12"].
    const QString keyJson = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(key)).toJson(QJsonDocument::Compact));
    auto rows = member.query(u"select done, copied, reason from korvo_doc_send($1, $2, $3, $4, $5, $6)"_s,
                             {state.gsBaseDbAddress, state.gsMemberServer, state.gsMemberId,
                              kindName(kind), keyJson, partnerId});
    if (!rows)
        return notDone(rows.error().text());
    // Exactly one row is expected, so the reads of row 0 below are in range.
    if (rows->rowCount() != 1)
        return notDone(u"no answer from the server"_s);
    // Booleans are read as text: "t" is true and any other text counts as false.
    PartnerCopyResult result{rows->text(0, 0) == u"t"_s, rows->text(0, 1) == u"t"_s,
                             rows->text(0, 2)};
    if (!result.done)
        return notDone(result.reason);
    return result;
}

} // namespace

PartnerCopyResult copyToPartner(Connection &member, const SignInState &state,
                                PartnerDocKind kind, const QStringList &key,
                                const QString &partnerId,
                                const std::function<Result<void>()> &stateChange)
{
    // Tested before a unit is opened, so a blank receiver leaves stateChange uncalled.
    if (partnerId.trimmed().isEmpty())
        return notDone(u"no receiving member"_s);
    if (!stateChange)
        return sendOnServer(member, state, kind, key, partnerId);

    // The early returns below leave the unit uncommitted. The change comes before the send, so a
    // change that fails means the server is not asked to send.
    WorkUnit unit(member);
    if (!unit.ok())
        return notDone(unit.error().text());
    if (auto changed = stateChange(); !changed)
        return notDone(changed.error().text());
    PartnerCopyResult result = sendOnServer(member, state, kind, key, partnerId);
    if (!result.done)
        return result;   // the unit rolls the state change back
    // The server's "done" holds only once the commit succeeds; a failed commit replaces it with a
    // result that is not done.
    if (auto committed = unit.commit(); !committed)
        return notDone(committed.error().text());
    return result;
}

} // namespace korvo
