/*
 * Decides, from an estimate's state and basecode, what may be changed, which labels show and what
 * is asked or refused before lines are added or anything is deleted. Nothing here touches the
 * window or the database: the caller shows the returned text and acts on the answer. For deletions
 * a filled basecode is tested before state "4", so its stronger warning wins when both hold.
 */
#include "sales/inpest_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

bool estEditable(const QString &state)
{
    // The comparison is exact: an empty state, or one with a trailing blank, counts as locked.
    return state == u"3"_s || state == u"4"_s;
}

EstStateDisplay estStateDisplay(const QString &state)
{
    if (state == u"4"_s)
        return {u"☞ 견적 미확인"_s, u"※ E-mail로 견적발송된 전표입니다."_s};
    if (state == u"1"_s)
        return {u"☞ 견적미확인"_s, u"※ 견적발송된 전표입니다."_s};
    if (state == u"0"_s)
        return {u"☞ 견적 확인"_s, u"※ 견적발송된 전표입니다."_s};
    // State "3" ends here too, and gets two empty labels.
    return {};
}

std::optional<QString> newEstimateRefusal(const QString &ccode, const QString &day)
{
    if (ccode.trimmed().isEmpty() || day.trimmed().isEmpty())
        return u"새로운 전표추가에는 거래처코드가 필요합니다.\r\r거래처를 선택하신후에 다시 작업해 주십시오!!"_s;
    return std::nullopt;
}

// Month and day are not padded: 2024, 3, 5 reads "2024.3.5".
QString newEstimateQuestion(const QString &cname, int year, int month, int day,
                            const QString &number)
{
    return u"거래처 : "_s + cname + u"\r\r"_s + QString::number(year) + u"."_s
           + QString::number(month) + u"."_s + QString::number(day) + u"일자에 "_s + number
           + u"번 전표를 추가합니다"_s;
}

// The double-click handler calls this twice, first with askMailed true for the question, then with
// false for the refusal. State "4" with a filled basecode therefore gives Ask first and, after a
// yes, Refuse.
AddLinesStep estAddLinesStep(const QString &state, const QString &basecode, bool hasCustomer,
                             bool askMailed)
{
    if (askMailed && state == u"4"_s)
        return {AddLinesStep::Ask,
                u"거래처에 메일로 발송된 전표입니다. 자재를 추가하시겠습니까?"_s};
    if (!basecode.trimmed().isEmpty())
        return {AddLinesStep::Refuse, u"거래처에서 발송된 전표의 목록은 추가가 안됩니다!"_s};
    if (!hasCustomer)
        return {AddLinesStep::Refuse, u"거래처부터 선택해 주십시오."_s};
    return {};
}

DeleteStep estLineDeleteStep(const QString &state, const QString &basecode)
{
    if (!basecode.trimmed().isEmpty())
        return {
            DeleteStep::Ask,
            u"거래처에서 발송된 전표입니다. 삭제하시겠습니까?\r\r삭제하실 경우 견적서 작성을 다시 할 수 없습니다."_s,
            u"삭제"_s,
            {}};
    if (state == u"4"_s)
        return {DeleteStep::Ask,
                u"거래처에 메일로 발송된 전표입니다. 삭제하시겠습니까?"_s,
                u"삭제"_s,
                {}};
    // Only this plain case carries a cancel message; after a no to the warnings above, the caller
    // stays silent.
    return {DeleteStep::Ask, u"삭제하시겠습니까? "_s, u"삭제"_s,
            u"사용자가 작업을 취소하였습니다."_s};
}

DeleteStep estSlipDeleteStep(const QString &state, const QString &basecode)
{
    if (!basecode.trimmed().isEmpty())
        return {
            DeleteStep::Ask,
            u"거래처에서 발송된 전표입니다. 삭제하시겠습니까?\r\r삭제후 다시 작성할 수 없습니다."_s,
            u"삭제"_s,
            {}};
    if (state == u"4"_s)
        return {DeleteStep::Ask,
                u"거래처에 메일로 발송된 전표입니다. 삭제하시겠습니까?"_s,
                u"삭제"_s,
                {}};
    return {DeleteStep::Ask, u"전표를 삭제하시겠습니까? "_s, u"전표삭제"_s,
            u"사용자가 작업을 취소하였습니다."_s};
}

}   // namespace korvo
