#pragma once

// What the tax-invoice lists read and write, without widgets: the statements of the lists, the
// bulk workbook for the tax office and the names of the exported files.

#include <QString>
#include <QStringList>

namespace korvo {

// The invoices a list reads: taxmast, or the discarded copies in taxmastj.
enum class TaxListSource { Invoices, Discarded };

// How the current customer's invoices are ordered when they are read.
enum class TaxListOrder { SiteFirst, DateFirst };

// The statements of one list window. Every statement takes :p_mid, :p_kind ("1" sales, "0"
// purchase), :p_from and :p_to ("yyyymmdd", both included); the customer's invoices add
// :p_ccode. Invoices whose customer row is gone are listed with an empty name. Rows carry mdate,
// mno, mccode, mkun, mho, mino, mkumk, mvat, mtkumk, sname (the partner's site, empty without
// one), scode (the invoice's warehouse), mscode, tmdateno, cname and mchk; discarded copies add
// tmno1 (their sequence) and tmdatej (the day of the discard).
QString taxListDateSql(TaxListSource source);
QString taxListCustomerSql(TaxListSource source);
QString taxListCustomerInvoicesSql(TaxListSource source, TaxListOrder order);
// The lines of one discarded copy: :p_mid, :p_scode, :p_date, :p_no, :p_kind and its sequence
// :p_seq.
QString taxListDiscardedLinesSql();

// The file name of a list's export: prefix + "(" + from + "-" + to + ")" + tail.
QString taxListExportName(const QString &prefix, const QString &fromText, const QString &toText,
                          const QString &tail);

// --- the bulk workbook for the tax office

// The columns of layout 1 (59, with the supplier's eight) or layout 2 (51, without them).
QStringList hometaxColumns(int layout);
// The columns written as text cells in a layout.
QStringList hometaxTextColumns(int layout);
// Layout 1 up to this many invoices, layout 2 above it.
inline constexpr int kHometaxLayout1Max = 100;
inline int hometaxLayout(int invoices)
{
    return invoices > kHometaxLayout1Max ? 2 : 1;
}
// The empty rows before the invoices.
inline constexpr int kHometaxEmptyRows = 6;
// Items a row holds; further lines of an invoice are not in the workbook.
inline constexpr int kHometaxItems = 4;

// The one statement of the workbook's rows (:p_mid, :p_from, :p_to): the empty rows first, then
// one row per sales invoice of the period that has lines, by date and number, every column of layout 1 as text
// ("" when empty) and besides them hkind (0 empty row, 1 invoice), hdate, hno and hlines (the
// invoice's number of lines) and hsupplies, htaxes, hkinds, hnumbers for hometaxItems. Items are the 1st
// to 4th line in tdseq order.
QString hometaxSql();
// The sales invoices of the period that have no line (hdate, hno): they are no row of the tax
// office's file, and the export names them.
QString hometaxLinelessSql();
// "yyyy.mm.dd-no" of each invoice, the first ten named and the rest counted ("… 외 n건").
QString hometaxInvoiceList(const QStringList &dateNumbers);

// The items of an invoice row in whole won: the supply amounts and taxes of every line of the
// invoice (hsupplies, htaxes: the stored values in line order joined by ";", "" for none) as
// their shares of the row's whole-won supply amount and tax (wholeWonShares), so that the items
// add up to the invoice; the first kHometaxItems fill the items ("" for a line without an
// amount), t7 sums their supply amounts not on credit and t8 those on credit (hkinds "5").
// Ties of the shares go to the lower line number (hnumbers, in the same order).
struct HometaxItems
{
    QStringList supplies, taxes;
    QString t7, t8;
};
HometaxItems hometaxItems(const QString &supply, const QString &tax, const QString &supplies,
                          const QString &taxes, const QString &kinds, const QString &numbers);

// "매출세금계산서(2026.12.01-2026.12.31) 국세청자료제출용" and the question before writing it.
QString hometaxName(const QString &fromText, const QString &toText);
QString hometaxQuestion(const QString &name);

}   // namespace korvo
