#pragma once

#include "platform/data/result.h"

#include <QString>

#include <optional>

class QWidget;

namespace korvo {

class AppContext;
class Connection;
class FormHost;

// The partner of a received document as the member's customer, shared by the windows that
// turn received documents into the member's own. First the member is asked (no writes):
// askPartnerCustomer; then, inside the conversion's work unit, registerPartnerCustomer writes
// the registration, so that it lands with the converted document or not at all.
struct PartnerCustomer
{
    QString code;               // the member's customer code of the partner
    bool registerNew = false;   // a new code the user typed: the partner is to be registered
};

// The partner's customer code on the member's server: the customer whose business number is
// the partner's (the lowest code when several); an empty text when the partner is none.
Result<QString> partnerCustomerCode(Connection &conn, const QString &partner);

// The partner's customer code, or, when the partner is no customer yet, the question
// "지정하신 업체가 거래처로 지정되어 있지 않습니다. ... 거래처로 등록하시겠습니까?" and the code
// dialog "거래처 코드 입력", which refuses an empty, taken or not letter-and-digit code. Nothing
// (std::nullopt) when the user says No or cancels, or when the lookup fails (its error shown).
std::optional<PartnerCustomer> askPartnerCustomer(AppContext &ctx, FormHost &host, QWidget *form,
                                                  const QString &partner);

// Registers the partner under the chosen code, of customer kind `cchk`, dated `cdate`, from its
// company record, in the caller's transaction; answers the code the partner has afterwards (the
// one it had when another computer registered it meanwhile). A known customer writes nothing.
// The server refuses a partner without a company record, and a blank, taken or malformed code.
Result<QString> registerPartnerCustomer(Connection &conn, const QString &partner,
                                        const PartnerCustomer &customer, const QString &cchk,
                                        const QString &cdate);

}   // namespace korvo
