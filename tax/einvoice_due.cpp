/*
 * Keeps the removals still to be carried out at the invoice service in the table taxeinvdue and
 * turns each into the statements to run there. recordDue writes a record, and readDues later lists
 * the member's open ones. To carry one out, claimDue locks it within a transaction, dueStatements
 * gives the SQL for the service, and dropDue deletes the record after the service has committed.
 * The member and the service key (doc_num, doc_seq) identify a record throughout.
 */
#include "tax/einvoice_due.h"

#include "platform/data/connection.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace korvo::einvoice {

namespace {

// recordDue writes and readDues parses with this one format, so a change makes stored times
// unreadable. It keeps whole seconds and no time zone.
const QString kStampFormat = u"yyyyMMddHHmmss"_s;

// The record of one service key.
const QString kDueOfKey = u"where member_mid = $1 and doc_num = $2 and doc_seq = $3"_s;
// The order of the values has to match $1, $2 and $3 of kDueOfKey.
QVariantList dueKey(const QString &memberId, const ServiceKey &bill)
{
    return {memberId, bill.docNum, bill.docSeq};
}

// A missing notice gives an empty string, which nullif in recordDue stores as SQL null.
QString noticeJson(const std::optional<DiscardNotice> &n)
{
    if (!n)
        return {};
    const QJsonObject o{{u"senderName"_s, n->senderName},
                        {u"senderPhone"_s, n->senderPhone},
                        {u"receiverName"_s, n->receiverName},
                        {u"receiverPhone"_s, n->receiverPhone},
                        {u"text"_s, n->text},
                        {u"fallback"_s, n->fallback}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The way back from noticeJson: empty text, unreadable JSON or an empty object means no notice,
// and a field that is missing becomes an empty string.
std::optional<DiscardNotice> noticeOf(const QString &json)
{
    if (json.isEmpty())
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    if (o.isEmpty())
        return std::nullopt;
    return DiscardNotice{o.value(u"senderName"_s).toString(),
                         o.value(u"senderPhone"_s).toString(),
                         o.value(u"receiverName"_s).toString(),
                         o.value(u"receiverPhone"_s).toString(),
                         o.value(u"text"_s).toString(),
                         o.value(u"fallback"_s).toString()};
}

}   // namespace

// Mode 1 deletes an attached statement; mode 3 marks the bill as discarded and mode 0 deletes it.
// With an attached statement a discard gives 2 + 1 = 3 statements, a deletion 2 + 2 = 4.
QList<ServiceStatement> dueStatements(const DueRemoval &due)
{
    QList<ServiceStatement> statements;
    if (due.deal)
        statements << removalStatements(1, *due.deal, due.at);
    statements << removalStatements(due.discard ? 3 : 0, due.bill, due.at);
    return statements;
}

// Without an attached statement deal_num is stored empty, which parseServiceKey reads back as
// none. A replaced record also gets a new made_at and so moves to the end of the order in
// readDues.
Result<void> recordDue(Connection &conn, const QString &memberId, const DueRemoval &due)
{
    // A row of the same service key left from an earlier attempt is replaced.
    auto r = conn.exec(
        u"insert into taxeinvdue (member_mid, doc_num, doc_seq, b_status, deal_num, discard, "
        "del_tm, notice) values ($1, $2, $3, $4, $5, $6, $7, nullif($8, '')::jsonb) "
        "on conflict (member_mid, doc_num, doc_seq) do update set b_status = excluded.b_status, "
        "deal_num = excluded.deal_num, discard = excluded.discard, del_tm = excluded.del_tm, "
        "notice = excluded.notice, made_at = now()"_s,
        {memberId, due.bill.docNum, due.bill.docSeq, due.key,
         due.deal ? serviceKey(due.deal->docNum, due.deal->docSeq) : QString(), due.discard,
         due.at.toString(kStampFormat), noticeJson(due.notice)});
    if (!r)
        return r.error();
    return {};
}

Result<QList<DueRemoval>> readDues(Connection &conn, const QString &memberId)
{
    auto rows = conn.query(u"select b_status, doc_num, doc_seq, deal_num, discard::int, del_tm, "
                           "coalesce(notice::text, '') from taxeinvdue where member_mid = $1 "
                           "order by made_at, doc_num, doc_seq"_s,
                           {memberId});
    if (!rows)
        return rows.error();
    QList<DueRemoval> dues;
    for (int r = 0; r < rows->rowCount(); ++r) {
        DueRemoval d;
        d.key = rows->text(r, 0);
        d.bill = {rows->text(r, 1), rows->text(r, 2).toLongLong()};
        d.deal = parseServiceKey(rows->text(r, 3));
        d.discard = rows->text(r, 4) == u"1"_s;
        d.at = QDateTime::fromString(rows->text(r, 5), kStampFormat);
        d.notice = noticeOf(rows->text(r, 6));
        dues << d;
    }
    return dues;
}

// "skip locked" returns no row at once instead of waiting for the other session. The row lock
// lasts as long as the transaction, so outside one it would be gone before the caller acts.
Result<bool> claimDue(Connection &conn, const QString &memberId, const ServiceKey &bill)
{
    auto r = conn.query(u"select 1 from taxeinvdue "_s + kDueOfKey + u" for update skip locked"_s,
                        dueKey(memberId, bill));
    if (!r)
        return r.error();
    return r->rowCount() > 0;
}

Result<bool> dropDue(Connection &conn, const QString &memberId, const ServiceKey &bill)
{
    auto r = conn.exec(u"delete from taxeinvdue "_s + kDueOfKey, dueKey(memberId, bill));
    if (!r)
        return r.error();
    // The count of deleted rows tells whether this call removed the record; zero is a normal
    // answer and no error.
    return r.value() > 0;
}

}   // namespace korvo::einvoice
