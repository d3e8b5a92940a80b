#include "app/partners/partnercopy.h"

#include "app/core/korvoproc.h"
#include "app/partners/crossserver.h"
#include "platform/data/connection.h"
#include "platform/data/serverreach.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

// The kind of failure of the server's code (korvo_doc_send).
CopyFailure failureOf(const QString &code)
{
    static const QHash<QString, CopyFailure> codes = {
        {u"done"_s, CopyFailure::None},
        {u"local"_s, CopyFailure::None},
        {u"sending"_s, CopyFailure::Sending},
        {u"sent"_s, CopyFailure::Sent},
        {u"confirmed"_s, CopyFailure::Confirmed},
        {u"gone"_s, CopyFailure::Gone},
        {u"unreachable"_s, CopyFailure::Unreachable},
        {u"busy"_s, CopyFailure::Busy},
        {u"toomany"_s, CopyFailure::TooMany},
        {u"netbusy"_s, CopyFailure::NetworkBusy},
        {u"totals"_s, CopyFailure::Totals},
    };
    return codes.value(code, CopyFailure::Other);
}

PartnerCopyResult notDone(const QString &reason, CopyFailure failure = CopyFailure::Other)
{
    qCWarning(lcPartnerCopy) << "not sent:" << reason;
    return PartnerCopyResult{false, false, reason, failure};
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
// servers' places from the central database; it answers a code, which names the failure.
PartnerCopyResult sendOnServer(Connection &member, PartnerDocKind kind, const QStringList &key,
                               const QString &partnerId, const SendChoice &choice)
{
    const auto json = [](const auto &value) {
        return QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact));
    };
    const QJsonObject send{{u"state"_s, choice.state},
                           {u"resend"_s, choice.resend},
                           {u"site"_s, choice.site},
                           {u"user"_s, choice.userId},
                           {u"date"_s, choice.date}};
    auto rows = member.query(
        u"select done, copied, reason, code from korvo_doc_send($1, $2::jsonb, $3, $4::jsonb)"_s,
        {kindName(kind), json(QJsonArray::fromStringList(key)), partnerId, json(send)});
    if (!rows)
        return notDone(rows.error());
    if (rows->rowCount() != 1)
        return notDone(u"no answer from the server"_s);
    if (rows->text(0, 0) != u"t"_s)
        return notDone(rows->text(0, 2), failureOf(rows->text(0, 3)));
    return PartnerCopyResult{true, rows->text(0, 1) == u"t"_s, rows->text(0, 2), CopyFailure::None};
}

}   // namespace

PartnerCopyResult copyToPartner(Connection &member, const SignInState & /*state*/,
                                PartnerDocKind kind, const QStringList &key,
                                const QString &partnerId, const SendChoice &choice)
{
    if (partnerId.trimmed().isEmpty())
        return notDone(u"no receiving member"_s);
    // One call in a unit of its own: the part prepared at the partner's server lands there with
    // the unit's commit, and is settled after it.
    PartnerCopyResult result;
    Result<bool> unit = runCrossServerUnit(member, [&]() -> Result<bool> {
        result = sendOnServer(member, kind, key, partnerId, choice);
        return result.done;
    });
    if (!unit)
        return notDone(unit.error());
    if (!unit.value())
        return result.reason.isEmpty() ? notDone(u"the send was rolled back"_s) : result;
    return result;
}

}   // namespace korvo
