/*
 * Builds the Korean wording for sending an estimate back to the builder. Each function joins its
 * arguments into fixed text and keeps no state.
 */
#include "sales/inpestchk_rules.h"

#include "app/messages/sendrules.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString estDefaultMessage(const QString &company)
{
    return company + u" 에서 견적서가 도착했습니다! 확인요망"_s;
}

QString estConfirmText(const QString &total)
{
    // The trimmed total goes in as text, so the caller must have formatted the number already.
    return u" 견적서 총금액이 "_s + total.trimmed()
           + u"원 입니다.\r\r 발송된 견적서는 재발송할 수 없습니다.\r\r (주)제림 ERP 프로그램을 사용하는 업체에 자료가 전송됩니다."_s;
}

QString estNoticeText(const QString &company, const QString &siteName)
{
    return company + u" 에서 "_s + siteName
           + u" 현장 견적서가 도착했습니다!.\r\n구입품의 or 견적조회에서 확인 할 수 있습니다."_s;
}

QString estMailNoticeText(const QString &company)
{
    return company
           + u" 에서 견적서가 메일로 도착했습니다!.\r\n구입품의서에서 견적비교를 할 수 있습니다."_s;
}

QString estTemplateText(const QString &company, const QString &siteName, const QString &siteCode,
                        const QString &basecode)
{
    // The line breaks are the two characters backslash and n, not control characters as in the
    // notices above; unescaping them changes the message.
    return u"[견적서 도착안내] \\n"_s + company
           + u"에서 요청하신 견적서가 도착했습니다. \\nHalvex건설통합ERP \u2013 견적발송조회에서 확인이 가능하며 구입품의서에서 견적비교를 할 수 있습니다. \\n\\n"_s
           + u"견적의뢰현장 : "_s + siteName + u"["_s + siteCode + u"] \\n견적의뢰날짜 : "_s
           + dottedDate(basecode);
}

}   // namespace korvo
