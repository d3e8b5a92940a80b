/*
 * Joins the caller's values into the fixed texts of the send, with no lookups or checks of its
 * own.
 */
#include "tax/inptaxchk_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString taxChkConfirmText(const QString &total)
{
    return u"세금계산서 총금액이 "_s + total.trimmed() + u"원입니다."_s;
}

QString taxChkDefaultMessage(const QString &companyName)
{
    return companyName + u" 에서 세금계산서가 도착했습니다! 확인요망"_s;
}

QString taxChkNoticeText(const QString &companyName, const QString &siteName)
{
    return companyName + u" 에서 "_s + siteName + u" 현장 세금계산서 자료가  도착했습니다!."_s
           + u"\r\n"_s + u" 매입세금계산서조회(전송분)에서 내용을 확인하세요....."_s;
}

QString taxChkTemplateText(const QString &companyName, const QString &siteName,
                           const QString &invoiceDate)
{
    // Cuts the date by position, so "20240315" becomes "2024.03.15". The length is not checked:
    // parts beyond the end come out empty, and an empty date leaves just the two dots.
    const QString date =
        invoiceDate.left(4) + u"."_s + invoiceDate.mid(4, 2) + u"."_s + invoiceDate.mid(6, 2);
    return u"[매입세금계산서 도착안내] \\n"_s + companyName
           + u"에서 매입세금계산서가 도착했습니다. \\n"_s + u"Halvex건설통합ERP "_s + u"\u2013"_s
           + u" 매입세금계산서조회에서 확인이 가능합니다. \\n\\n"_s + u"현장 : "_s + siteName
           + u" \\n"_s + u"날짜 : "_s + date;
}

}   // namespace korvo
