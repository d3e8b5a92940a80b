// The older sales tax-invoice window: delete and discard with the service's rows, and the
// service's removals still due from earlier ones.
#include "tax/inptaxold.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/messages/alimsend.h"
#include "platform/data/connection.h"
#include "platform/data/workunit.h"
#include "platform/ui/msgbox.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

Q_DECLARE_LOGGING_CATEGORY(lcEinvoice)

bool TfrmInpTaxOld::removalReady(bool discard)
{
    Q_UNUSED(discard)
    if (!einvoice::wasIssued(headerText(u"tmtavnetno"_s)))
        return true;
    if (!connectService()) {
        showMessage(einvoice::connectFailedMessage());
        return false;
    }
    return true;
}

bool TfrmInpTaxOld::runRemoval(bool discard, const std::function<bool()> &local)
{
    if (!einvoice::wasIssued(headerText(u"tmtavnetno"_s)))
        return local();
    if (!removalReady(discard))
        return false;
    // What the discard notice names, taken before the invoice goes.
    const QString key = billKeyOfShown();
    const QString supplier = companyText(u"ename"_s);
    const QString supplierMobile = headerText(u"tmhp"_s);
    const QString buyer = headerText(u"cname"_s);
    const QString buyerMobile = headerText(u"tmchp"_s);

    einvoice::ServiceTx tx(m_service);
    einvoice::Service svc(m_service);
    if (auto r = tx.begin(); !r) {
        showServiceError(r.error());
        return false;
    }
    // The row as it is now (not as last shown), held until the end.
    const auto live = svc.liveBill(key, true);
    if (!live) {
        showServiceError(live.error());
        return false;
    }
    std::optional<einvoice::DueRemoval> due;
    if (live.value()) {
        const einvoice::LiveBill &bill = *live.value();
        due = einvoice::DueRemoval{key,
                                   {bill.docNum, bill.docSeq},
                                   einvoice::parseServiceKey(bill.dealStmtNum),
                                   discard,
                                   serverNow(),
                                   std::nullopt};
        if (discard)
            due->notice = einvoice::discardNotice({bill.row.status, supplier, supplierMobile, buyer,
                                                   buyerMobile, bill.docNum, bill.docSeq});
        if (auto r = svc.run(einvoice::dueStatements(*due)); !r) {
            showServiceError(r.error());
            return false;
        }
    }
    // The member's server first, recording there what is due at the service: only when the
    // invoice is gone there do the service's rows go.
    m_due = due;
    const bool removed = local();
    m_due.reset();
    if (!removed)
        return false;
    if (!due)
        return true;
    if (beforeServiceCommit)
        beforeServiceCommit();
    if (auto r = tx.commit(); !r) {
        // The invoice is gone here; the recorded removal is carried out at the next connection.
        m_service.close();
        showServiceError(r.error());
        return true;
    }
    finishDue(*due);
    return true;
}

Result<void> TfrmInpTaxOld::removalSideRows(Connection &conn, bool discard)
{
    Q_UNUSED(discard)
    if (!m_due)
        return {};
    return einvoice::recordDue(conn, context().signIn.gsMemberId, *m_due);
}

// After the service committed: the record goes, then the buyer is told by whoever dropped it
// (a record that could not be dropped is carried out again, harmlessly, and its notice sent
// then).
bool TfrmInpTaxOld::finishDue(const einvoice::DueRemoval &due, WorkUnit *unit)
{
    auto dropped = einvoice::dropDue(host().SQLConnection(), context().signIn.gsMemberId, due.bill);
    const Result<void> kept = !dropped ? Result<void>(dropped.error())
                              : unit   ? unit->commit()
                                       : Result<void>();
    if (!kept) {
        qCWarning(lcEinvoice) << "due removal not dropped:" << kept.error().message;
        return false;
    }
    if (dropped.value() && due.notice)
        sendNotice(*due.notice);
    return true;
}

void TfrmInpTaxOld::sendNotice(const einvoice::DiscardNotice &notice)
{
    pAlimSend(context().signIn, u"T"_s, notice.senderName, notice.senderPhone, notice.receiverName,
              notice.receiverPhone, notice.text, {}, {}, einvoice::kDiscardTemplate,
              notice.fallback);
}

bool TfrmInpTaxOld::settleDues()
{
    if (!m_service.connected())
        return false;
    Connection &conn = host().SQLConnection();
    const QString &member = context().signIn.gsMemberId;
    auto dues = einvoice::readDues(conn, member);
    if (!dues) {
        qCWarning(lcEinvoice) << "due removals not read:" << dues.error().message;
        return false;
    }
    for (const einvoice::DueRemoval &due : dues.value()) {
        // The record is held while the service's side runs: another window passes it by.
        WorkUnit unit(conn);
        auto claimed = einvoice::claimDue(conn, member, due.bill);
        if (!claimed) {
            qCWarning(lcEinvoice) << "due removal not read:" << claimed.error().message;
            return false;
        }
        if (!claimed.value())
            continue;
        einvoice::ServiceTx tx(m_service);
        einvoice::Service svc(m_service);
        Result<void> done = tx.begin();
        if (done)
            done = svc.run(einvoice::dueStatements(due));
        if (done)
            done = tx.commit();
        if (!done) {
            qCWarning(lcEinvoice) << "due removal not carried out:" << done.error().message;
            m_service.close();
            return false;
        }
        if (!finishDue(due, &unit))
            return false;
    }
    return true;
}

}   // namespace korvo
