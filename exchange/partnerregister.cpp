/*
 * Settles which customer code stands for the sender of a received document, in two phases. The
 * first looks the code up and, when there is none, asks the user; it hands back the code with a
 * flag saying whether it still has to be registered. The caller carries that pair into the second
 * phase, which writes only when the flag is set and so never waits for a dialog.
 */
#include "exchange/partnerregister.h"

#include "app/core/appcontext.h"
#include "app/kit/titledlg.h"
#include "platform/data/connection.h"
#include "platform/ui/msgbox.h"

using namespace Qt::StringLiterals;

namespace korvo {

Result<QString> partnerCustomerCode(Connection &conn, const QString &partner)
{
    auto rows = conn.query(u"select korvo_partner_customer($1)"_s, {partner});
    if (!rows)
        return rows.error();
    // No single row reads as "no customer" and gives an empty text; only a failed query is an
    // error, and callers must tell the two apart.
    return rows->rowCount() == 1 ? rows->text(0, 0) : QString();
}

std::optional<PartnerCustomer> askPartnerCustomer(AppContext &ctx, FormHost &host, QWidget *form,
                                                  const QString &partner)
{
    auto known = partnerCustomerCode(ctx.SQLConnection, partner);
    if (!known) {
        showError(known.error().message);
        return std::nullopt;
    }
    if (!known.value().isEmpty())
        return PartnerCustomer{known.value(), false};
    if (fMsgBox(u"지정하신 업체가 거래처로 지정되어 있지 않습니다.\r\r거래처로 등록하시겠습니까?"_s,
                u"견적서 작성 오류"_s, MB_YESNO)
        != IDYES)
        return std::nullopt;
    // The dialog checks the new code against the member's customers.
    const std::optional<QString> code =
        fHlpTitle(ctx, host,
                  {u"거래처 코드 입력"_s, u"신규거래처의 코드를 입력해 주세요"_s, u"코드"_s,
                   TitleKind::NewCustomer},
                  form);
    if (!code)
        return std::nullopt;
    // The typed code is not reserved: it can still be refused when registerPartnerCustomer runs.
    return PartnerCustomer{*code, true};
}

Result<QString> registerPartnerCustomer(Connection &conn, const QString &partner,
                                        const PartnerCustomer &customer, const QString &cchk,
                                        const QString &cdate)
{
    if (!customer.registerNew)
        return customer.code;
    auto rows = conn.query(u"select korvo_partner_register($1, $2, $3, $4)"_s,
                           {partner, customer.code, cchk, cdate});
    if (!rows)
        return rows.error();
    // A missing code becomes an error, so that the caller's unit fails instead of writing a
    // document without a customer.
    if (rows->rowCount() != 1 || rows->isNull(0, 0))
        return DbError::client(u"the server gave no customer code"_s);
    return rows->text(0, 0);
}

}   // namespace korvo
