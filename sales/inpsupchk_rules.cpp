/*
 * Builds the texts shown to the sender and sent to the buyer when a statement goes out. Each
 * function depends on its arguments alone, and the send dialog passes in the values of its
 * statement.
 */
#include "sales/inpsupchk_rules.h"

#include "app/messages/sendrules.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kTrail = u"\r\r (주)제림 ERP 프로그램을 사용하는 업체에 자료가 전송됩니다."_s;

}   // namespace

QString supDefaultMessage(const QString &company, bool resend)
{
    return company
           + (resend ? u" 에서 자재납품서가 도착했습니다(재전송)! 확인요망"_s
                     : u" 에서 자재납품서가 도착했습니다! 확인요망"_s);
}

QString supConfirmCaption(bool resend)
{
    return resend ? u"해당 거래명세서을 재전송 하시겠습니까?"_s
                  : u"해당 거래명세서을 발송 하시겠습니까?"_s;
}

// The total is inserted as displayed text, with only its outer blanks removed: " 12,000 " becomes
// "12,000원". The trailing line about the receiving companies follows in both cases, the warning
// before it only on a first send.
QString supConfirmText(const QString &total, bool resend)
{
    QString text = u" 거래명세서 총금액이 "_s + total.trimmed() + u"원입니다."_s;
    if (!resend)
        text += u"\r\r 발송된 거래명세서(납품전표)는 재발송할 수 없습니다."_s;
    return text + kTrail;
}

// The resend case is tested first, so a resent statement gets the short text even when it answers
// an order request.
QString supNoticeText(const QString &company, const QString &siteName, const QString &basecode,
                      bool resend)
{
    const QString head = company + u" 에서 "_s + siteName;
    if (resend)
        return head
               + u" 현장 납품전표가  도착했습니다!.(재전송)\r\n 납품전표조회에서 내용을 확인하세요."_s;
    if (basecode.trimmed().isEmpty())
        return head + u" 현장 납품전표가 도착했습니다!.\r\n납품전표조회에서 내용을 확인하세요."_s;
    // The first eight characters are the date and up to four after them the number: "yyyymmdd0012"
    // gives "0012".
    return head + u" 현장 발주날짜 : "_s + dottedDate(basecode) + u"/"_s + basecode.mid(8, 4)
           + u" 에 대한 납품전표가 도착했습니다!.\r\n납품전표조회에서 내용을 확인하세요."_s;
}

QString supTemplateText(const QString &company, const QString &siteName, const QString &siteCode,
                        const QString &basecode, const QString &smdate)
{
    QString text =
        u"[납품조서 도착안내] \\n"_s + company
        + u"에서 자재납품조서가 도착했습니다.\\nHalvex건설통합ERP – 납품조회에서 확인이 가능합니다.\\n\\n"_s
        + u"발주현장 : "_s + siteName + u"["_s + siteCode + u"]\\n"_s;
    // A statement without an order request keeps this line and its date/number shape, with words
    // in place of both values.
    if (basecode.trimmed().isEmpty())
        text += u"발주날짜 : 발주요청서없음/없음\\n"_s;
    else
        text += u"발주날짜 : "_s + dottedDate(basecode) + u"/"_s + basecode.mid(8, 4) + u"\\n"_s;
    return text + u"납품날짜 : "_s + dottedDate(smdate);
}

}   // namespace korvo
