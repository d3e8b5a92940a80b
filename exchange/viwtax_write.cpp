#include "exchange/viwtax_write.h"

#include "platform/data/connection.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The header of the purchase invoice from the received one ($1..$4 its key), under the next
// number of the member's warehouse $5 and the invoice's date, for customer $6.
const QString kViwTaxHeader = uR"(
select korvo_tax_insert($5, h.tmdate, '0', jsonb_build_object(
           'tmsucode', '##########', 'tmccode', $6::text, 'tmman', h.tmman,
           'tmhdate', h.tmhdate, 'tmkun', korvo_round_even(h.tmkun),
           'tmho', korvo_round_even(h.tmho), 'tmino', korvo_round_even(h.tmino),
           'tmnum', korvo_round_even(h.tmnum), 'tmgubn', h.tmgubn, 'tmkumk', h.tmkumk,
           'tmvat', h.tmvat, 'tmtkumk', h.tmtkumk, 'tmckumk', h.tmckumk, 'tmskumk', h.tmskumk,
           'tmnkumk', h.tmnkumk, 'tmakumk', h.tmakumk, 'tmchk', h.tmchk,
           'tmremark', h.tmremark, 'tmcmid', h.member_mid, 'tmcscode', h.tmscode,
           'tmcchk', '3')), h.tmdate
  from taxmast h
 where h.member_mid = $1 and h.tmscode = $2 and h.tmdate = $3 and h.tmno = $4
   and h.tmkind = '1')"_s;

// Its lines: the received lines under the new key ($5 warehouse, $6 number, $7 member), dated
// $8, bought on credit ("3": the whole total is owed, nothing paid).
const QString kViwTaxLines = uR"(
insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, taxmast_tmno,
                       taxmast_tmkind, tdsno, tdseq, tddate, tdname, tdsize, tdqty, tdupr,
                       tdkumk, tdvat, tdtkumk, tdhkumk, tdnkumk, tdgubn, tdremark)
select $7, $5, d.taxmast_tmdate, $6, '0', d.tdsno, d.tdseq, $8, d.tdname, d.tdsize, d.tdqty,
       korvo_round_even(d.tdupr), korvo_round_even(d.tdkumk), korvo_round_even(d.tdvat),
       korvo_round_even(d.tdtkumk), korvo_round_even(coalesce(d.tdtkumk, 0)), 0, '3',
       d.tdremark
  from taxdetail d
 where d.taxmast_member_mid = $1 and d.taxmast_tmscode = $2 and d.taxmast_tmdate = $3
   and d.taxmast_tmno = $4 and d.taxmast_tmkind = '1')"_s;

}   // namespace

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
            if (auto lines = conn.exec(kViwTaxLines, {k.sender, k.scode, k.date, k.no, scode,
                                                      number, r.memberId, r.serverDate});
                !lines)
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
