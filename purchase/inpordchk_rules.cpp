/*
 * Builds the Korean texts for sending a purchase order: the dialog's first message, the question,
 * the notices and the phone template. Each is put together from its arguments alone, so nothing is
 * read or kept between calls.
 */
#include "purchase/inpordchk_rules.h"

#include "app/messages/sendrules.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString ordDefaultMessage(const QString &company)
{
    return company + u" 에서 자재납품서가 도착했습니다! 확인요망"_s;
}

QString ordConfirmText(const QString &total)
{
    // Only outer spaces are cut from the total; its digits and separators appear as given.
    return u" 발주서 총금액이 "_s + total.trimmed()
           + u"원입니다.\r\r 발송된 발주서는 재발송할 수 없습니다.\r\r (주)제림 ERP 프로그램을 사용하는 업체에 자료가 전송됩니다."_s;
}

QString ordNoticeText(const QString &company, const QString &supplier, const QString &omdate)
{
    return company + u" 에서 "_s + supplier + u"(으)로 발주서("_s + dottedDate(omdate)
           + u")가 도착했습니다!\r\n매출관리 => 발주요청서관리에서 내용을 확인하세요."_s;
}

QString ordMailNoticeText(const QString &company, const QString &supplier, const QString &omdate)
{
    return company + u" 에서 "_s + supplier + u"(으)로 발주서("_s + dottedDate(omdate)
           + u")를 메일로 보냈습니다!\r\n받은 메일함에서 내용을 확인하세요."_s;
}

QString ordTemplateText(const QString &company, const QString &omdate)
{
    // The doubled backslashes put a literal backslash and n into the text, unlike the real line
    // breaks of the notices above.
    return u"[발주서 도착안내] \\n"_s + company + u"에서 발주서가 도착했습니다. \\n"_s
           + u"KORVO판매재고관리 \u2013 매출관리 \u2013 발주요청에서 확인하시기 바랍니다. \\n\\n"_s
           + u"발주날짜 : "_s + dottedDate(omdate);
}

}   // namespace korvo
