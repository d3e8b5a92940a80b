/*
 * Decides from its arguments alone which payment kinds a side accepts, how a line's amounts follow
 * from its supply amount, and what may still be changed. No state is kept, so the calls have no
 * required order. Sales send states "0" and "1" matter twice: taxInvoiceLock narrows the window
 * for them and lineDeleteRefusal rejects line deletion.
 */
#include "tax/taxinvoice_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString sideCode(TradeSide side)
{
    return side == TradeSide::Sales ? u"1"_s : u"0"_s;
}

QStringList paymentKinds(TradeSide side)
{
    return side == TradeSide::Sales ? QStringList{u"5"_s, u"6"_s, u"7"_s}
                                    : QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
}

QStringList paymentKindNames(TradeSide side)
{
    return side == TradeSide::Sales
               ? QStringList{u"외상매출금"_s, u"수금"_s, u"선급금"_s}
               : QStringList{u"지급"_s, u"선급금"_s, u"외상매입금"_s, u"유보금"_s};
}

QString defaultPaymentKind(TradeSide side)
{
    return side == TradeSide::Sales ? u"5"_s : u"3"_s;
}

QString paymentKindKeepingSplit(TradeSide side)
{
    return side == TradeSide::Sales ? u"6"_s : u"1"_s;
}

LineKindCheck checkLineKind(TradeSide side, const QString &kind)
{
    // Trimming applies to the blank test alone; the lookup below compares the text as it is, so "
    // 5" is Wrong on the sales side, not Ok.
    if (kind.trimmed().isEmpty())
        return LineKindCheck::Blank;
    return paymentKinds(side).contains(kind) ? LineKindCheck::Ok : LineKindCheck::Wrong;
}

namespace {

Decimal taxRulesZeroIfNull(const Decimal &d)
{
    return d.isNull() ? Decimal(0) : d;
}

}   // namespace

LineAmounts amountsAfterKumk(const Decimal &kumk, const Decimal &typedVat, bool taxed)
{
    LineAmounts a;
    a.kumk = taxRulesZeroIfNull(kumk);
    // When taxed, typedVat is ignored: a supply of 1005 gives a tax of 100.5 and a total of
    // 1105.5.
    a.vat = taxed ? a.kumk * Decimal::fromScaled(1, 1) : taxRulesZeroIfNull(typedVat);
    a.tkumk = a.kumk + a.vat;
    return a;
}

std::optional<std::pair<Decimal, Decimal>> splitAmounts(TradeSide side, const QString &kind,
                                                        const Decimal &total)
{
    if (kind == paymentKindKeepingSplit(side))
        return std::nullopt;
    return std::pair{taxRulesZeroIfNull(total), Decimal(0)};
}

TaxLock taxInvoiceLock(const TaxLockInput &in)
{
    TaxLock lock;
    const bool sent =
        in.side == TradeSide::Sales && (in.sendState == u"0"_s || in.sendState == u"1"_s);
    if (in.side == TradeSide::Sales) {
        if (in.sendState == u"0"_s)
            lock.status = u"발송확인한 세금계산서!"_s;
        else if (in.sendState == u"1"_s)
            lock.status = u"HALVEX 발송된 세금계산서!"_s;
    }
    // The status is already set here, so a view-only or closed invoice still shows its label while
    // every action stays off.
    if (in.viewOnly || !in.dateOpen)
        return lock;
    lock.insert = true;
    lock.discard = true;
    if (sent)
        return lock;
    lock.edit = true;
    lock.remove = true;
    lock.send = in.side == TradeSide::Sales;
    return lock;
}

std::optional<LineDeleteRefusal> lineDeleteRefusal(TradeSide side, bool insertEnabled,
                                                   const QString &sendState)
{
    // Tested first, so a disabled insert refuses without a message even for a sent invoice.
    if (!insertEnabled)
        return LineDeleteRefusal{};
    if (side == TradeSide::Sales && (sendState == u"0"_s || sendState == u"1"_s))
        return LineDeleteRefusal{u"이미 전송된 세금계산서 입니다. 삭제할 수 없습니다."_s};
    return std::nullopt;
}

QString taxPrintDateNo(const QString &date8, const QString &number, TradeSide side, int claimIndex)
{
    // An index of -1 (no choice) also prints as "0".
    return date8 + number + sideCode(side) + QString::number(claimIndex == 1 ? 1 : 0);
}

}   // namespace korvo
