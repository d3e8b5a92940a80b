#include "app/partners/partnercopy.h"

#include "app/core/korvoproc.h"
#include "app/partners/crossserver.h"
#include "platform/data/connection.h"
#include "platform/data/serverreach.h"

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
    return {};
}

// The kind of a reason, from the words the server's send (korvo_copy_send) begins it with.
CopyFailure failureOf(const QString &reason)
{
    if (reason.startsWith(u"the partner's server is busy"_s))
        return CopyFailure::Busy;
    if (reason.startsWith(u"too many documents in flight"_s))
        return CopyFailure::TooMany;
    if (reason.startsWith(u"the network is busy"_s))
        return CopyFailure::NetworkBusy;
    if (reason.startsWith(u"the partner's server cannot be reached"_s)
        || reason.startsWith(u"the central database cannot be reached"_s))
        return CopyFailure::Unreachable;
    return CopyFailure::Other;
}

PartnerCopyResult notDone(const QString &reason)
{
    qCWarning(lcPartnerCopy) << "not sent:" << reason;
    return PartnerCopyResult{false, false, reason, failureOf(reason)};
}

// A call that failed: a server that could not be reached is told by the part it plays.
PartnerCopyResult notDone(const DbError &error)
{
    if (networkBusy(error))
        return PartnerCopyResult{false, false, u"the network is busy: "_s + error.detail,
                                 CopyFailure::NetworkBusy};
    if (undecidedCopy(error)) {
        qCWarning(lcPartnerCopy) << "not sent:" << error.detail;
        return PartnerCopyResult{false, false, undecidedCopyText(), CopyFailure::Undecided};
    }
    const std::optional<ServerRole> role = unreachableRole(error);
    if (!role)
        return notDone(error.text());
    qCWarning(lcPartnerCopy) << "not sent:" << error.text() << error.detail;
    return PartnerCopyResult{false, false, reasonText(error),
                             *role == ServerRole::Partner ? CopyFailure::Unreachable
                                                          : CopyFailure::ServerDown};
}

// The one server call. The server takes the sender from the session's member role, and the
// servers' places from the central database.
PartnerCopyResult sendOnServer(Connection &member, PartnerDocKind kind, const QStringList &key,
                               const QString &partnerId)
{
    const QString keyJson = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(key)).toJson(QJsonDocument::Compact));
    auto rows = member.query(u"select done, copied, reason from korvo_doc_send($1, $2, $3)"_s,
                             {kindName(kind), keyJson, partnerId});
    if (!rows)
        return notDone(rows.error());
    if (rows->rowCount() != 1)
        return notDone(u"no answer from the server"_s);
    if (rows->text(0, 0) != u"t"_s)
        return notDone(rows->text(0, 2));
    return PartnerCopyResult{true, rows->text(0, 1) == u"t"_s, rows->text(0, 2), CopyFailure::None};
}

}   // namespace

PartnerCopyResult copyToPartner(Connection &member, const SignInState & /*state*/,
                                PartnerDocKind kind, const QStringList &key,
                                const QString &partnerId,
                                const std::function<Result<void>()> &stateChange)
{
    if (partnerId.trimmed().isEmpty())
        return notDone(u"no receiving member"_s);
    // The state change and the copy in one unit: the copy is prepared at the partner's server
    // and lands there only with the unit's commit.
    PartnerCopyResult result;
    Result<bool> unit = runCrossServerUnit(member, [&]() -> Result<bool> {
        if (stateChange) {
            if (auto changed = stateChange(); !changed)
                return changed.error();
        }
        result = sendOnServer(member, kind, key, partnerId);
        return result.done;
    });
    if (!unit)
        return notDone(unit.error());
    if (!unit.value())
        return result.reason.isEmpty() ? notDone(u"the send was rolled back"_s) : result;
    return result;
}

}   // namespace korvo
