/*
 * Decides from plain values what the statement window may do and which text it shows, without
 * reading or changing anything outside its arguments. Two inputs steer most of it: the
 * one-character state, and basecode, which when not blank marks a statement made from an order
 * request. The refusal functions return a message to stop with or nullopt to go on, and the delete
 * functions return a DeleteStep that the caller has to put to the user.
 */
#include "sales/inpsup_rules.h"

#include "app/core/commproc.h"

using namespace Qt::StringLiterals;

namespace korvo {

bool isSentState(const QString &state)
{
    return state == u"1"_s || state == u"5"_s;
}

bool isConfirmedState(const QString &state)
{
    return state == u"0"_s || state == u"6"_s;
}

SupStateDisplay supStateDisplay(const SlipLock &lock, const QString &state, const QString &refer,
                                bool dayHasSlips)
{
    // A state outside the three groups leaves both labels empty. The resend mark comes from
    // searching the remark text, and the mailed state does not use it.
    SupStateDisplay d;
    d.orderViewVisible = dayHasSlips;
    d.resendVisible = dayHasSlips && !lock.actions;
    const bool resent = refer.contains(u"재전송"_s);
    if (isSentState(state)) {
        d.laSupchk = resent ? u"☞ 납품미확인(재전송)"_s : u"☞ 납품미확인"_s;
        d.lblSup = u"※ 납품발송된 전표입니다."_s;
    } else if (isConfirmedState(state)) {
        d.laSupchk = resent ? u"☞ 납품 확인(재전송)"_s : u"☞ 납품 확인"_s;
        d.lblSup = u"※ 납품발송된 전표입니다.\r   확인된 전표는 재전송 \r   할 수 없습니다."_s;
    } else if (state == u"4"_s) {
        d.laSupchk = u"☞ 납품 미확인"_s;
        d.lblSup = u"※ E-mail로 납품발송된 전표입니다."_s;
    }
    return d;
}

std::optional<QString> newStatementRefusal(const QString &scode, const QString &ccode)
{
    // The warehouse is checked first, so when both codes are missing only its message appears. A
    // code of blanks counts as missing.
    if (scode.trimmed().isEmpty())
        return u"새로운 전표추가에는 창고코드가 필요합니다.\r\r창고를 선택하신후에 다시 작업해주십시오.!!"_s;
    if (ccode.trimmed().isEmpty())
        return u"새로운 전표추가에는 거래처코드가 필요합니다.\r\r거래처코드를 선택하신후에 다시 작업해주십시오.!!"_s;
    return std::nullopt;
}

QString newStatementQuestion(const QString &sname, const QString &cname, int year, int month,
                             int day, const QString &number)
{
    // Month and day are not padded: 2024, 3 and 5 read "2024.3.5".
    return u" 창고 : "_s + sname + u"\r\r"_s + u"거래처 : "_s + cname + u"\r\r"_s
           + QString::number(year) + u"."_s + QString::number(month) + u"."_s + QString::number(day)
           + u" 일자에 "_s + number + u"번 전표를 추가합니다"_s;
}

bool isOrderOnlyBuilder(const QString &cno, const QString &builderCno)
{
    // The setting must be filled, otherwise a customer without a business number would equal an
    // empty setting and be taken for the builder.
    return !builderCno.trimmed().isEmpty() && cno.trimmed() == builderCno.trimmed();
}

DeleteStep lineDeleteStep(const QString &state, const QString &basecode, bool orderOnlyBuilder)
{
    // The state matters only without an order request, and orderOnlyBuilder only with one.
    if (basecode.trimmed().isEmpty()) {
        if (state == u"4"_s)
            return {DeleteStep::Ask,
                    u"거래처에 메일로 발송된 거래명세서전표입니다. 삭제하시겠습니까?"_s,
                    u"삭제"_s,
                    {}};
        return {DeleteStep::Ask, u"삭제하시겠습니까? "_s, u"삭제"_s,
                u"사용자가 작업을 취소하였습니다."_s};
    }
    if (orderOnlyBuilder)
        return {DeleteStep::Refuse,
                u" 솔마루건설에서 발주서를 통해 작성된 거래명세서는 item을 삭제할 수 없습니다."_s,
                {},
                {}};
    return {
        DeleteStep::Ask,
        u"거래처에서 발송된 전표입니다. 삭제하시겠습니까?\r\r삭제하실 경우 거래명세서 작성을 다시 할 수 없습니다."_s,
        u"삭제"_s,
        {}};
}

// Never returns Refuse; btnDeleteClick relies on this and asks without looking at the kind.
DeleteStep slipDeleteStep(const QString &state, const QString &basecode)
{
    if (basecode.trimmed().isEmpty()) {
        if (state == u"4"_s)
            return {DeleteStep::Ask,
                    u"거래처에 메일로 발송된 전표입니다. 삭제하시겠습니까?"_s,
                    u"삭제"_s,
                    {}};
        return {DeleteStep::Ask, u"전표를 삭제하시겠습니까? "_s, u"전표삭제"_s,
                u"사용자가 작업을 취소하였습니다."_s};
    }
    return {
        DeleteStep::Ask,
        u"거래처에서 발송된 전표입니다. 삭제하시겠습니까?\r\r발주요청조회(발주요청확인)에서 다시 거래명세서를 작성 할 수 있습니다."_s,
        u"삭제"_s,
        {}};
}

QString carriedLineQuestion(bool deleting)
{
    return deleting
               ? u"세금계산서로 전송된 자재입니다.\r\r삭제하시면 세금계산서와 맞지 않게 됩니다. 삭제하시겠습니까?"_s
               : u"세금계산서로 전송된 자재입니다.\r\r변경하시면 세금계산서와 맞지 않게 됩니다. 변경하시겠습니까?"_s;
}

QString orderRequestText(const QString &basecode)
{
    const QString code = basecode.trimmed();
    if (code.isEmpty())
        return u"발주요청서가 없습니다."_s;
    // Cuts by position: "202403050001" becomes 2024, 03, 05 and the rest, 0001. A shorter code
    // does not fail; the parts it lacks are empty.
    return code.mid(0, 4) + u"년 "_s + code.mid(4, 2) + u"월 "_s + code.mid(6, 2) + u"일 "_s
           + code.mid(8) + u"번"_s;
}

Decimal lineAmount(const Decimal &qty, const Decimal &upr)
{
    auto orZero = [](const Decimal &d) { return d.isNull() ? Decimal(0) : d; };
    return orZero(qty) * orZero(upr);
}

std::optional<QString> printRefusal(bool slipOpen, int lineCount, bool halfPage)
{
    if (!slipOpen)
        return u"출력할 전표가 선택되지 않았습니다"_s;
    if (lineCount == 0)
        return u"출력할 데이터가 없습니다."_s;
    // Ten lines still pass and eleven are refused; the full page has no limit here.
    if (halfPage && lineCount > 10)
        return u"거래명세서 1/2 는 10개품목 까지만 출력이 가능합니다."_s;
    return std::nullopt;
}

}   // namespace korvo
