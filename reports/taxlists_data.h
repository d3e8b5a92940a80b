#pragma once

// The tax-invoice lists of the report centre: the invoice register (Q502000), the invoice
// totals per customer (Q503000), the settlement summary (Q504000) and the settlement ledger
// (Q505000). Here: the side of a run, the fixed queries (every value a parameter) and the
// preparation of their rows, as pure functions the forms and the tests share.
#include "platform/report/rowsource.h"

#include <QString>
#include <QVariantList>

namespace korvo {

class Connection;

// The trade side of a run: "1" sales, "0" purchase; or why there is none.
struct TaxListSide
{
    QString side;
    QString error;
    bool sales() const { return side == QStringLiteral("1"); }
};
// Q502000, Q503000: the centre's "세금계산서 구분" ("매입" = purchase).
TaxListSide taxListSideOfChoice(bool purchaseSide);
// Q504000, Q505000: the fourth code of the chosen catalogue row; only "0" and "1" are sides.
TaxListSide taxListSideOfTotalKind(const QString &ricode4);

// "면세" for tmgubn "1", "과세" for anything else.
QString taxListGubnWord(const QString &tmgubn);
// "청구" for tmchk "0", "영수" for anything else.
QString taxListChkWord(const QString &tmchk);
// "[ code ] name"; for a site also empty when both are empty.
QString taxListCodeName(const QString &code, const QString &name);
QString taxListSiteCell(const QString &code, const QString &name);

struct TaxListQuery
{
    QString sql;
    QVariantList params;
};

// Invoices whose date and number lie between the keys (both "yyyymmdd" + number), for the
// user's chosen customers: tmccode, cname, tmcscode, sname ("" for purchases), tmdate, tmno,
// tmremark, tmgubn, tmchk, tmkumk, tmvat, tmtkumk (each invoice's whole-won figures, taxWonJoin,
// as the tax list window and the workbook show them). Ordered by customer (name or
// code first), for sales then site, then date and number.
TaxListQuery taxRegisterQuery(bool sales, bool nameOrder, const QString &member,
                              const QString &user, const QString &fromKey, const QString &toKey);
// The three whole-won amounts (taxWonJoin) of the invoices dated within the period summed per
// customer (and, sales, per site): tmccode, cname, tmcscode, sname, tmkumk, tmvat, tmtkumk.
TaxListQuery taxSummaryQuery(bool sales, bool nameOrder, const QString &member, const QString &user,
                             const QString &fromDate, const QString &toDate);
// Per chosen customer with invoices or settlements up to the to date: ccode, cname, jmkumk
// (invoices before the period), tdkumk, tdvat, tdtkumk, nmkumk (invoices of the period),
// jakumk (settled before the period), dahkumk, dankumk, dakumk, nakumk (settled in the period)
// and mjikumk, what the period's invoices leave unsettled in the period (nmkumk less nakumk).
// Invoices count at their whole-won supply, tax and total (taxWonJoin), as the receivables and
// payables window counts them. Ordered by name.
TaxListQuery settlementSummaryQuery(const QString &side, const QString &member, const QString &user,
                                    const QString &fromDate, const QString &toDate);
// Per chosen customer: one carried-forward line (adate "00000000", seq "0000") for everything
// before the period, one line per invoice of the period (seq its number, gubn the largest of
// its lines' texts, tdtkumk its whole-won total) and one per settlement day (seq "9999"):
// ccode, cname, adate, seq, gubn, tdtkumk, dakumk. Ordered by customer, date and sequence.
TaxListQuery settlementLedgerQuery(const QString &side, const QString &member, const QString &user,
                                   const QString &fromDate, const QString &toDate);

// Q502000, Q503000 rows with the printed cells added: custcell ("[ code ] name", empty when
// the row before it in the same group has the same customer), sitecell, gubnword, chkword.
// The group is customer and site for sales, the customer for purchases (register); the totals
// group by customer for sales and not at all for purchases.
enum class TaxListKind { Register, Summary };
report::RowSource prepareTaxListRows(const report::RowSource &rows, TaxListKind kind, bool sales);

// Q504000 "미지급액 0 일 때": 0 leaves out customers whose unpaid balance of the period is 0,
// 1 keeps all, 2 keeps those with a settlement in the period.
report::RowSource filterSettlementSummary(const report::RowSource &rows, int zeroBalance);

// Q505000 rows with datecell (yyyy.mm.dd, "이월금액" on the carried-forward line), balance
// (running per customer: + tdtkumk - dakumk) and cnamecell ("[ name ]", the page head's
// customer).
report::RowSource prepareSettlementLedger(const report::RowSource &rows);

}   // namespace korvo
