#include "exchange/viwtax_write.h"

#include "app/core/commproc.h"
#include "platform/data/connection.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The header of the purchase invoice from the received one ($1..$4 its key), under the next
// number of the member's warehouse $5 and the invoice's date, for customer $6; its supply, tax
// and total are the invoice's whole-won figures (as printed and sent), answered besides the
// number.
const QString kViwTaxHeader = uR"(
select korvo_tax_insert($5, h.tmdate, '0', jsonb_build_object(
           'tmsucode', '##########', 'tmccode', $6::text, 'tmman', h.tmman,
           'tmhdate', h.tmhdate, 'tmkun', korvo_round_even(h.tmkun),
           'tmho', korvo_round_even(h.tmho), 'tmino', korvo_round_even(h.tmino),
           'tmnum', korvo_round_even(h.tmnum), 'tmgubn', h.tmgubn, 'tmkumk', w.supply,
           'tmvat', w.tax, 'tmtkumk', w.total, 'tmckumk', h.tmckumk, 'tmskumk', h.tmskumk,
           'tmnkumk', h.tmnkumk, 'tmakumk', h.tmakumk, 'tmchk', h.tmchk,
           'tmremark', h.tmremark, 'tmcmid', h.member_mid, 'tmcscode', h.tmscode,
           'tmcchk', '3')), w.supply, w.tax
  from taxmast h cross join lateral korvo_whole_won(h.tmkumk, h.tmvat) w
 where h.member_mid = $1 and h.tmscode = $2 and h.tmdate = $3 and h.tmno = $4
   and h.tmkind = '1')"_s;

// The supply amounts and taxes of the received lines, in the order the invoice prints them.
const QString kViwTaxLineAmounts = uR"(
select d.tdsno, d.tdkumk, d.tdvat
  from taxdetail d
 where d.taxmast_member_mid = $1 and d.taxmast_tmscode = $2 and d.taxmast_tmdate = $3
   and d.taxmast_tmno = $4 and d.taxmast_tmkind = '1'
 order by d.tdsno)"_s;

// Its lines: the received lines under the new key ($5 warehouse, $6 number, $7 member), dated
// $8, bought on credit ("3": the whole total is owed, nothing paid), with their whole-won
// supply amounts and taxes by line number ($9 numbers, $10 supplies, $11 taxes).
const QString kViwTaxLines = uR"(
insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, taxmast_tmno,
                       taxmast_tmkind, tdsno, tdseq, tddate, tdname, tdsize, tdqty, tdupr,
                       tdkumk, tdvat, tdtkumk, tdhkumk, tdnkumk, tdgubn, tdremark)
select $7, $5, d.taxmast_tmdate, $6, '0', d.tdsno, d.tdseq, $8, d.tdname, d.tdsize, d.tdqty,
       korvo_round_even(d.tdupr), w.supply, w.tax, w.supply + w.tax, w.supply + w.tax, 0, '3',
       d.tdremark
  from taxdetail d
  join unnest($9::numeric[], $10::numeric[], $11::numeric[]) w(sno, supply, tax)
    on w.sno = d.tdsno
 where d.taxmast_member_mid = $1 and d.taxmast_tmscode = $2 and d.taxmast_tmdate = $3
   and d.taxmast_tmno = $4 and d.taxmast_tmkind = '1')"_s;

// A list of numbers as an array literal of the server ("{1,2.5}").
QString arrayText(const QStringList &values)
{
    return u"{"_s + values.join(u',') + u"}"_s;
}

// The received lines' numbers and their whole-won supply amounts and taxes
// (receivedLineShares), so that the lines add up to the invoice.
Result<QStringList> wholeWonLines(Connection &conn, const SupplierInvoiceKey &k,
                                  const Decimal &supply, const Decimal &tax)
{
    auto rows = conn.query(kViwTaxLineAmounts, {k.sender, k.scode, k.date, k.no});
    if (!rows)
        return rows.error();
    QStringList numbers;
    LineAmounts stored;
    for (int i = 0; i < rows->rowCount(); ++i) {
        numbers << rows->text(i, 0);
        stored.supplies << Decimal::fromText(rows->text(i, 1));
        stored.taxes << Decimal::fromText(rows->text(i, 2));
        stored.numbers << Decimal::fromText(rows->text(i, 0));
    }
    const LineAmounts won = receivedLineShares(stored, supply, tax);
    QStringList supplyText, taxText;
    for (const Decimal &d : won.supplies)
        supplyText << d.toText();
    for (const Decimal &d : won.taxes)
        taxText << d.toText();
    return QStringList{arrayText(numbers), arrayText(supplyText), arrayText(taxText)};
}

}   // namespace

LineAmounts receivedLineShares(const LineAmounts &stored, const Decimal &supply, const Decimal &tax)
{
    return {wholeWonShares(stored.supplies, supply, stored.numbers),
            wholeWonShares(stored.taxes, tax, stored.numbers), stored.numbers};
}

ReceivedInvoiceResult writeReceivedInvoice(Connection &conn, const ReceivedInvoiceRequest &r)
{
    ReceivedInvoiceResult result;
    const SupplierInvoiceKey &k = r.invoice;
    result.confirm = confirmReceived(
        conn, ReceivedKind::TaxInvoice, k.list(), ReceivedAction::Receive, [&]() -> Result<void> {
            auto customer =
                registerPartnerCustomer(conn, k.sender, r.supplier, u"1"_s, r.serverDate);
            if (!customer)
                return customer.error();
            auto site = conn.query(u"select tmcscode from taxmast where member_mid = $1 and "
                                   "tmscode = $2 and tmdate = $3 and tmno = $4 and tmkind = '1'"_s,
                                   {k.sender, k.scode, k.date, k.no});
            if (!site)
                return site.error();
            if (site->rowCount() != 1)
                return DbError::client(u"the received invoice is not there"_s);
            const QString scode =
                site->text(0, 0).trimmed().isEmpty() ? r.defaultScode : site->text(0, 0).trimmed();
            auto header = conn.query(kViwTaxHeader,
                                     {k.sender, k.scode, k.date, k.no, scode, customer.value()});
            if (!header)
                return header.error();
            if (header->rowCount() != 1)
                return DbError::client(u"the received invoice is not there"_s);
            const QString number = header->text(0, 0);
            auto amounts = wholeWonLines(conn, k, Decimal::fromText(header->text(0, 1)),
                                         Decimal::fromText(header->text(0, 2)));
            if (!amounts)
                return amounts.error();
            QVariantList values{k.sender, k.scode, k.date,     k.no,
                                scode,    number,  r.memberId, r.serverDate};
            for (const QString &a : amounts.value())
                values << a;
            if (auto lines = conn.exec(kViwTaxLines, values); !lines)
                return lines.error();
            result.scode = scode;
            result.number = number;
            result.customer = customer.value();
            return {};
        });
    if (!result.confirm.done) {
        result.scode.clear();
        result.number.clear();
        result.customer.clear();
    }
    return result;
}

}   // namespace korvo
