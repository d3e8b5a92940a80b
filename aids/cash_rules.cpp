/*
 * Keeps the cash book's calculations and fixed texts apart from window and database. The seed
 * lists are built once, on first use, and returned by reference, and cashSeedAccounts writes them
 * for a kind without accounts.
 */
#include "aids/cash_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

const QList<CashAccountSeed> &cashAccountSeeds(const QString &kind)
{
    static const QList<CashAccountSeed> expense = {
        {u"01"_s, u"복리후생비"_s}, {u"02"_s, u"여비교통비"_s}, {u"03"_s, u"운반비"_s},
        {u"04"_s, u"차량유지비"_s}, {u"05"_s, u"사무용품비"_s}, {u"06"_s, u"소모품비"_s},
        {u"07"_s, u"도서인쇄비"_s}, {u"08"_s, u"수선비"_s},     {u"09"_s, u"수도광열비"_s},
        {u"10"_s, u"지급수수료"_s}, {u"11"_s, u"세금과공과"_s}, {u"12"_s, u"잡비"_s},
    };
    static const QList<CashAccountSeed> income = {{u"01"_s, u"현금인출"_s}};
    static const QList<CashAccountSeed> none;
    if (kind == kCashExpense)
        return expense;
    if (kind == kCashIncome)
        return income;
    return none;
}

QString cashNewRowDate(const QString &serverDate, const QString &from, const QString &to)
{
    // Text comparison works on "yyyymmdd": with a period of March, a server date of 20240402 gives
    // 20240331.
    if (serverDate >= from && serverDate <= to)
        return serverDate;
    return to;
}

CashLock cashLock(bool viewOnly, bool firstDayOpen)
{
    return {true, !viewOnly && firstDayOpen};
}

QList<Decimal> cashRunningBalance(const Decimal &carried, const QList<CashMove> &moves)
{
    QList<Decimal> balances;
    balances.reserve(moves.size());
    Decimal balance = carried.isNull() ? Decimal(0) : carried;
    for (const CashMove &m : moves) {
        // Null amounts count as 0. Carried 1000, then income 500, then expense 200 gives 1500 and
        // 1300, one balance per booking in the order given.
        balance =
            balance + (m.in.isNull() ? Decimal(0) : m.in) - (m.out.isNull() ? Decimal(0) : m.out);
        balances.append(balance);
    }
    return balances;
}

QString cashExportName(const QString &from, const QString &to)
{
    return u"금전출납부("_s + from + u'-' + to + u").xls"_s;
}

}   // namespace korvo
