/*
 * Fills the mail page of one purchase order and records the sending afterwards. takeHandOver has
 * to come before FormCreate, which passes the address, names and writer held in m_order to
 * openWith. makePage then joins that order with the member's company, the supplier's customer row
 * and the sign-in date, and writes the filled template. afterSent does the database work that
 * follows a sending; a failed step is shown and the method goes on.
 */
#include "purchase/mailo.h"

#include "app/core/appcontext.h"
#include "app/core/korvoproc.h"
#include "app/host/formhost.h"
#include "app/partners/crossmember.h"
#include "platform/data/connection.h"
#include "platform/ui/msgbox.h"
#include "purchase/inpordchk.h"
#include "purchase/inpordchk_rules.h"
#include "purchase/mailo_rules.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The supplier's row of the member's customers: owner and address, which the window's
// customer list does not carry.
struct SupplierRow
{
    QString owner, address;
};
// A failed query and a missing row both give empty fields, so the page can still be written, with
// the supplier's owner and address blank.
SupplierRow supplierRow(Connection &conn, const QString &mid, const QString &ccode)
{
    auto rows = conn.query(u"select cowner, caddr1, caddr2, caddr3 from customer "
                           "where member_mid = $1 and ccode = $2"_s,
                           {mid, ccode});
    if (!rows || rows->rowCount() == 0)
        return {};
    const auto t = [&](int c) { return rows->text(0, c).trimmed(); };
    // The blanks between the address parts stay even when a part is empty: "Seoul", "" and "" give
    // "Seoul" with two blanks after it.
    return {t(0), t(1) + u" "_s + t(2) + u" "_s + t(3)};
}

}   // namespace

TfrmmailO::TfrmmailO(AppContext &ctx, FormHost &host, QWidget *parent)
    : DocMailDialog(ctx, host, u"frmmailO"_s,
                    {u"발주서"_s, TfrmInpOrdChk::templatePath(), TfrmInpOrdChk::outputPath(), {}},
                    parent)
{ }

void TfrmmailO::takeHandOver(const OrdMailRequest &request)
{
    m_order = request.order;
    m_withoutPrices = request.withoutPrices;
    takeSending(request.own, request.sms);
}

Result<void> TfrmmailO::FormCreate()
{
    const OrdMailPage &m = m_order.mail;
    if (!openWith(m.address, m.customerName, m.writer, u"발주서"_s))
        return DbError::abort();   // said why
    return {};
}

bool TfrmmailO::makePage(const QString &writer)
{
    QStringList lines;
    if (!readTemplate(&lines))
        return false;

    const OwnCompany &own = ownCompany();
    const SupplierRow supplier =
        supplierRow(host().SQLConnection(), context().signIn.gsMemberId, m_order.doc.customerCode);

    // Works on a copy, so m_order keeps the values it was handed and the page can be written again
    // with another writer.
    OrdMailValues v = m_order.mail.values;
    v.manager = writer;
    v.ownAddress = own.eaddr1 + u" "_s + own.eaddr2 + u" "_s + own.eaddr3;
    v.ownName = own.ename;
    v.ownOwner = own.eowner;
    v.ownNumber = own.eno;
    v.ownPhone = own.ddd_ddno + u"-"_s + own.etel;
    v.ownFax = own.ddd_ddno_efax + u"-"_s + own.efax;
    v.supplierAddress = supplier.address;
    v.supplierOwner = supplier.owner;
    // Turns "20261213" into "2026-12-13"; text that is no valid date in that form gives an empty
    // string.
    v.today =
        QDate::fromString(context().signIn.gsServerDate, u"yyyyMMdd"_s).toString(u"yyyy-MM-dd"_s);
    v.withoutPrices = m_withoutPrices;
    const FilledTemplate body = fillOrderTemplate(lines, v, m_order.mail.lines);
    if (!body.refusal.isEmpty()) {
        showMessage(body.refusal);
        return false;
    }
    return writePage(body.lines);
}

void TfrmmailO::afterSent()
{
    const SignInState &s = context().signIn;
    const OrderRef &ref = m_order.ref;
    const QString &customer = m_order.doc.customerCode;
    auto member = fCustMember(host().SQLConnection(), s, customer);
    if (!member)
        showError(member.error().message);
    // A failed lookup counts as no receiver: the order is still marked "4", with an empty id, and
    // the notice is skipped.
    const QString receiver = member.valueOr(QString()).trimmed();
    if (auto marked = ordSendChange(host().SQLConnection(), ref, u"4"_s, receiver); !marked)
        showError(marked.error().message);
    if (!receiver.isEmpty()) {
        if (auto notice =
                pUserNotice(host().SQLConnection(), s, receiver,
                            ordMailNoticeText(s.gsCompanyName, m_order.doc.customerName, ref.date));
            !notice)
            showError(notice.error().message);
    }
    showMessage(u"발주서 발송을 완료하였습니다."_s);
}

}   // namespace korvo
