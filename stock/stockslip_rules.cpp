/*
 * Holds the decisions and texts of the stock slip windows as plain functions of their arguments,
 * with no widget or database access. For a new slip the window fills a StockInsertInput, runs
 * stockInsertCheck, shows the refusal's message if there is one, and otherwise asks
 * stockInsertQuestion. stockSlipLock separately decides which controls are enabled.
 */
#include "stock/stockslip_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

StockInsertRefusal stockInsertCheck(const StockInsertInput &in)
{
    if (in.viewOnly)
        return StockInsertRefusal::ViewOnly;
    // Tested before slipShown, so a closed date gives its message even when a slip is shown.
    if (!in.dateOpen)
        return StockInsertRefusal::ClosedDate;
    if (in.slipShown)
        return StockInsertRefusal::SlipShown;
    if (in.scode.isEmpty())
        return StockInsertRefusal::NoWarehouse;
    // Slips without a customer skip both customer checks; an empty code is told apart from an
    // unknown one.
    if (in.withCustomer && in.ccode.isEmpty())
        return StockInsertRefusal::NoCustomer;
    if (in.withCustomer && !in.customerKnown)
        return StockInsertRefusal::UnknownCustomer;
    return StockInsertRefusal::None;
}

QString stockInsertMessage(StockInsertRefusal refusal, bool returnSlip)
{
    switch (refusal) {
    case StockInsertRefusal::ClosedDate:
        return returnSlip ? u"마감일 이전에는 전표의 추가가 불가합니다"_s
                          : u"마감일이전에는 전표의 추가가 불가합니다"_s;
    case StockInsertRefusal::NoWarehouse:
        return u"새로운 전표추가에는 창고코드가 필요합니다.\r\r창고를 선택하신후에 다시 작업해주십시오.!!"_s;
    case StockInsertRefusal::NoCustomer:
        return u"새로운 전표추가에는 거래처코드가 필요합니다.\r\r거래처코드를 선택하신후에 다시 작업해주십시오.!!"_s;
    case StockInsertRefusal::UnknownCustomer:
        return u"등록되지 않은 거래처코드입니다.\r\r거래처코드를 선택하신후에 다시 작업해주십시오.!!"_s;
    case StockInsertRefusal::None:
    case StockInsertRefusal::ViewOnly:
    case StockInsertRefusal::SlipShown:
        break;
    }
    return {};
}

QString stockInsertQuestion(const QString &warehouse, const QString &date8, const QString &number)
{
    // The date must be eight digits, yyyymmdd: "20240305" reads "2024.03.05".
    return u"창고 : "_s + warehouse + u"\r\r"_s + date8.left(4) + u"."_s + date8.mid(4, 2) + u"."_s
           + date8.mid(6, 2) + u" 일자에 "_s + number + u"번 전표를 추가합니다"_s;
}

SlipLock stockSlipLock(bool viewOnly, bool dateOpen, bool slipShown)
{
    SlipLock l;
    const bool open = !viewOnly && dateOpen;
    // On an open date exactly one of insert and gridEditable is true, depending on whether a slip
    // is shown.
    l.insert = open && !slipShown;
    l.header = true;
    l.headerBoxes = true;
    l.gridEditable = open && slipShown;
    l.gridAppend = false;
    l.actions = open;
    return l;
}

QString stockLineCountText(int recNo, int count)
{
    return u"※자재갯수 : "_s + QString::number(recNo) + u" / "_s + QString::number(count);
}

}   // namespace korvo
