/*
 * Books a received delivery statement as the member's goods receipt, in a callback that
 * confirmReceived is given to run. The callback reads the statement's header and lines, registers
 * the supplier, draws a slip number and inserts the receipt header with zero totals. It then looks
 * up the order behind the statement, writes the receipt lines with their order links, and sums the
 * stored lines into the header. That order matters: the lines need the number, and the totals need
 * the lines. Each step hands its error straight back, which ends the work, and the number and
 * customer code reach the caller only when confirmReceived reports it done.
 */
#include "exchange/viwsupwar1_write.h"

#include "app/core/commproc.h"
#include "app/kit/sliplink.h"
#include "exchange/viwsup1_rules.h"
#include "platform/data/connection.h"
#include "platform/data/decimal.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// One line of the statement as the supplier's rows name it.
struct ViwSupWar1Line
{
    // `sno` is the statement line's own number and becomes the receipt line's number. `seq` is the
    // number of the order line it was made from; when empty, the line gets no order link.
    QString sno, seq, icode, remark, name, size, unit;
    // Held as Decimal and sent back as text cast to numeric, so the amounts never pass through a
    // binary double.
    Decimal qty, upr, kumk;
};

// One line of the member's order that the statement names.
struct ViwSupWar1OrderLine
{
    // `sno` stays as text: it is compared as a number, kept as the key of the linked set and sent
    // back to find the order line.
    QString sno, stcode, icode, name, size, unit;
};

// `column` must be a name from the query's select list, since the value is found by name and not
// by position.
Decimal viwSupWar1Number(const QueryResult &rows, int row, const char *column)
{
    return Decimal::fromText(rows.text(row, rows.columnIndex(QString::fromLatin1(column))));
}

QString viwSupWar1Text(const QueryResult &rows, int row, const char *column)
{
    return rows.text(row, rows.columnIndex(QString::fromLatin1(column)));
}

// Gives back at least one line or an error. It runs before the callback's own writes, so a
// statement with an unnamed material or cost item is refused before a customer is registered or a
// number drawn.
Result<QList<ViwSupWar1Line>> viwSupWar1Lines(Connection &conn, const SupplierStatementKey &key)
{
    auto rows = conn.query(u"select sno, seq, icode, remark, stname, stsize, stunit, qty, upr, "
                           "kumk, stknown, iknown "
                           "from korvo_received_lines('statement', $1, $2, $3, $4)"_s,
                           {key.sender, key.scode, key.date, key.no});
    if (!rows)
        return rows.error();
    QList<ReceivedLineMark> marks;
    QList<ViwSupWar1Line> lines;
    for (int r = 0; r < rows->rowCount(); ++r) {
        ViwSupWar1Line line;
        line.sno = viwSupWar1Text(rows.value(), r, "sno");
        line.seq = viwSupWar1Text(rows.value(), r, "seq");
        line.icode = viwSupWar1Text(rows.value(), r, "icode");
        line.remark = viwSupWar1Text(rows.value(), r, "remark");
        line.name = viwSupWar1Text(rows.value(), r, "stname");
        line.size = viwSupWar1Text(rows.value(), r, "stsize");
        line.unit = viwSupWar1Text(rows.value(), r, "stunit");
        line.qty = viwSupWar1Number(rows.value(), r, "qty");
        line.upr = viwSupWar1Number(rows.value(), r, "upr");
        line.kumk = viwSupWar1Number(rows.value(), r, "kumk");
        // The mark names the line by its order sequence if it has one, else by its own number:
        // `seq` "3" with `sno` "1" is reported as 3. The flags come as text, and anything but "t"
        // counts as not known.
        marks.append({line.seq.isEmpty() ? line.sno : line.seq,
                      viwSupWar1Text(rows.value(), r, "stknown") == u"t"_s,
                      viwSupWar1Text(rows.value(), r, "iknown") == u"t"_s});
        lines.append(line);
    }
    if (lines.isEmpty())
        return DbError::client(u"작업할 입고관리 내역이 없습니다"_s);
    // Tested after the loop, so that the message is built from the marks of the whole statement
    // and not from the first bad line alone.
    if (const QString missing = missingLinesText(marks); !missing.isEmpty())
        return DbError::client(missing);
    return lines;
}

// The member's order that the statement was made from (its warehouse and the order's date and
// number in basecode), when that order went to this supplier: its header columns and lines.
struct ViwSupWar1Order
{
    QString scode, date, no, sucode, ccode;
    QList<ViwSupWar1OrderLine> lines;
};

// Has three outcomes: a database error, an empty optional when there is no order to link to, or
// the order with its lines. The empty optional is no failure; the receipt is then written without
// links.
Result<std::optional<ViwSupWar1Order>> viwSupWar1Order(Connection &conn, const QString &memberId,
                                                       const QString &sender,
                                                       const QString &smscode,
                                                       const QString &basecode)
{
    // basecode is the order's date and number run together, 8 and 4 characters: "yyyymmdd0007"
    // splits into "yyyymmdd" and "0007". Any other length cannot name an order.
    if (smscode.trimmed().isEmpty() || basecode.size() != 12)
        return std::optional<ViwSupWar1Order>();
    // The inner join on orddetail means that an order without lines gives no rows and counts as no
    // order. The left join on meitem keeps an order line whose material is not registered; it then
    // has no names to match by.
    auto rows = conn.query(
        u"select o.site_scode, o.omdate, o.omno, o.omsucode, o.omccode, d.odsno, "
        "d.stitem_stcode, d.odicode, m.stname, m.stsize, m.stunit "
        "from ordmast o "
        "join orddetail d on d.ordmast_site_member_mid = o.site_member_mid "
        " and d.ordmast_site_scode = o.site_scode and d.ordmast_omdate = o.omdate "
        " and d.ordmast_omno = o.omno "
        "left join meitem m on m.member_mid = o.site_member_mid "
        " and m.stitem_stcode = d.stitem_stcode "
        "where o.site_member_mid = $1 and o.site_scode = $2 and o.omdate = $3 and o.omno = $4 "
        " and o.ommid = $5 "
        "order by d.odsno"_s,
        {memberId, smscode, basecode.left(8), basecode.mid(8, 4), sender});
    if (!rows)
        return rows.error();
    if (rows->rowCount() == 0)
        return std::optional<ViwSupWar1Order>();
    // The join repeats the order's header on each row, so row 0 is enough for columns 0 to 4, and
    // columns 5 to 10 differ by line. Both reads go by position and must follow the select list.
    ViwSupWar1Order order{rows->text(0, 0), rows->text(0, 1), rows->text(0, 2),
                          rows->text(0, 3), rows->text(0, 4), {}};
    for (int r = 0; r < rows->rowCount(); ++r)
        order.lines.append({rows->text(r, 5), rows->text(r, 6), rows->text(r, 7), rows->text(r, 8),
                            rows->text(r, 9), rows->text(r, 10)});
    return std::optional<ViwSupWar1Order>(std::move(order));
}

// The receipt's header totals from its written lines by the one rule (headerTotals), the
// statement's tax as sent (`sentTax`, numeric text, empty for none) held: a statement carried
// from an earlier slip states the tax with its fraction dropped, and the receipt states the tax
// the supplier billed.
Result<void> viwSupWar1Totals(Connection &conn, const QStringList &key, const QString &sentTax)
{
    // The key is member, warehouse, date and number, in the order of the placeholders $1 to $4 in
    // both statements below.
    const QVariantList where{key.value(0), key.value(1), key.value(2), key.value(3)};
    // Sums what the table holds, not the lines in memory, so it must run after the last line is
    // inserted. The coalesce turns the null sum of no rows into 0.
    auto supply = conn.query(u"select coalesce(sum(d.wdkumk), 0)::text from wardetail d "
                             "where d.warmast_site_member_mid = $1 and d.warmast_site_scode = $2 "
                             "and d.warmast_wmdate = $3 and d.warmast_wmno = $4"_s,
                             where);
    if (!supply)
        return supply.error();
    const HeaderTotals t =
        headerTotals(Decimal::fromText(supply->text(0, 0)), Decimal::fromText(sentTax.trimmed()));
    // Replaces the zeros that the header was inserted with.
    auto stored =
        conn.exec(u"update warmast m set wmkumk = $5::numeric, wmvat = $6::numeric, "
                  "wmtkumk = $7::numeric where m.site_member_mid = $1 "
                  "and m.site_scode = $2 and m.wmdate = $3 and m.wmno = $4"_s,
                  where + QVariantList{t.supply.toText(), t.tax.toText(), t.total.toText()});
    if (!stored)
        return stored.error();
    return {};
}

// The statement's header as the supplier sent it.
struct ViwSupWar1Header
{
    QString smscode, smman, smcman, smrefer1, basecode, setcon, delicon;
    QString smvat;   // the tax as sent (numeric text, empty for none)
};

// Besides the supplier's key it asks for the member as addressee (smmid), so a statement sent to
// another member is answered as not found.
Result<ViwSupWar1Header> viwSupWar1Header(Connection &conn, const QString &memberId,
                                          const SupplierStatementKey &key)
{
    auto rows = conn.query(u"select smscode, smman, smcman, smrefer1, basecode, "
                           "stsetcon_stsecode, stdelicon_stdecode, smvat "
                           "from supmast "
                           "where site_member_mid = $1 and site_scode = $2 and smdate = $3 "
                           "and smno = $4 and smmid = $5"_s,
                           {key.sender, key.scode, key.date, key.no, memberId});
    if (!rows)
        return rows.error();
    if (rows->rowCount() != 1)
        return DbError::client(u"납품내역을 찾을 수 없습니다."_s);
    // The values are placed by position: the select list, this list and the struct's fields must
    // keep one order. basecode is trimmed because viwSupWar1Order accepts exactly 12 characters
    // and padding would make it miss the order.
    return ViwSupWar1Header{rows->text(0, 0),           rows->text(0, 1),
                            rows->text(0, 2),           rows->text(0, 3),
                            rows->text(0, 4).trimmed(), rows->text(0, 5),
                            rows->text(0, 6),           rows->text(0, 7)};
}

// Name, size and unit must all agree. Blanks at the ends are ignored, but inner blanks and letter
// case count.
bool viwSupWar1SameNames(const ViwSupWar1Line &line, const ViwSupWar1OrderLine &order)
{
    auto same = [](const QString &a, const QString &b) { return a.trimmed() == b.trimmed(); };
    return same(line.name, order.name) && same(line.size, order.size)
           && same(line.unit, order.unit);
}

// The receipt's lines, their materials and the links to the order lines they came from.
Result<void> viwSupWar1WriteLines(Connection &conn, const StatementReceiptRequest &req,
                                  const QString &number, const QList<ViwSupWar1Line> &lines,
                                  const std::optional<ViwSupWar1Order> &order,
                                  const std::function<void(int, int)> &progress)
{
    const QString member = req.memberId;
    QSet<QString> linked;   // order lines linked by this receipt: each takes one line
    int done = 0;
    for (const ViwSupWar1Line &line : lines) {
        // The material code is looked up by name, size and unit before the insert, which stores it
        // in stitem_stcode.
        auto code = conn.query(u"select korvo_partner_material($1, $2, $3)"_s,
                               {line.name, line.size, line.unit});
        if (!code)
            return code.error();
        const QString stcode = code->text(0, 0);
        // $5 fills both wdsno and wdseq, so the receipt line's sequence is its own number and not
        // the order's. Empty item code and remark are stored as null.
        auto written = conn.exec(
            u"insert into wardetail(warmast_site_member_mid, warmast_site_scode, "
            "warmast_wmdate, warmast_wmno, wdsno, wdseq, stitem_stcode, wdicode, wdqty, wdupr, "
            "wdkumk, wdremark) "
            "values ($1, $2, $3, $4, $5::numeric, $5::numeric, $6, nullif($7, ''), $8::numeric, "
            "$9::numeric, $10::numeric, nullif($11, ''))"_s,
            {member, req.warehouse, req.date, number, line.sno, stcode, line.icode,
             line.qty.toText(), line.upr.toText(), line.kumk.toText(), line.remark});
        if (!written)
            return written.error();
        if (order) {
            // The line made from an order line carries that line's number in its sequence.
            for (const ViwSupWar1OrderLine &ol : order->lines) {
                if (line.seq.isEmpty() || Decimal::fromText(ol.sno) != Decimal::fromText(line.seq)
                    || linked.contains(ol.sno) || ol.stcode.trimmed().isEmpty()
                    || !viwSupWar1SameNames(line, ol))
                    continue;
                // Both ends of the link carry the order's customer, material and item codes; the
                // warehouse, date, number and line number tell the order from the receipt.
                const SlipLinkKeys source{order->scode, order->date, order->no, order->sucode,
                                          order->ccode, ol.stcode,   ol.icode};
                const SlipLinkKeys target{req.warehouse, req.date,  number,  QString(),
                                          order->ccode,  ol.stcode, ol.icode};
                if (auto r = insertSlipLink(conn, member, 11, source, ol.sno.toDouble(), 13, target,
                                            line.sno.toDouble());
                    !r)
                    return r.error();
                // Marks just the order line that was linked; the order's other lines keep their
                // state.
                auto mark = conn.exec(
                    u"update orddetail set odchk = '1' where ordmast_site_member_mid = $1 "
                    "and ordmast_site_scode = $2 and ordmast_omdate = $3 and ordmast_omno = $4 "
                    "and odsno = $5::numeric"_s,
                    {member, order->scode, order->date, order->no, ol.sno});
                if (!mark)
                    return mark.error();
                // Noted once both the link and the mark are stored; the break then holds each
                // receipt line to one order line.
                linked.insert(ol.sno);
                break;
            }
        }
        // `progress` may be empty, so it is tested first. It is told after the line and its link
        // are written, counting from 1 up to the total.
        if (progress)
            progress(++done, int(lines.size()));
    }
    return {};
}

}   // namespace

StatementReceiptResult writeStatementReceipt(Connection &conn, const StatementReceiptRequest &req,
                                             const std::function<void(int, int)> &progress)
{
    StatementReceiptResult result;
    // Set by the callback but kept outside the result, which takes them over only after
    // confirmReceived has reported success.
    QString number, customer;
    auto ownWork = [&]() -> Result<void> {
        // Emptied on entry, so that a run that stops early cannot leave the values of a run before
        // it.
        number.clear();
        customer.clear();
        auto header = viwSupWar1Header(conn, req.memberId, req.statement);
        if (!header)
            return header.error();
        auto lines = viwSupWar1Lines(conn, req.statement);
        if (!lines)
            return lines.error();
        // A supplier is registered as a supplier, so the purchase lists find it.
        auto code =
            registerPartnerCustomer(conn, req.statement.sender, req.supplier, u"1"_s, req.date);
        if (!code)
            return code.error();
        // The number counts per member, warehouse and receipt date, and is padded to four digits:
        // 7 becomes "0007".
        auto seq = conn.query(u"select lpad(korvo_mast_seq('warmast', $1, $2, $3)::text, 4, '0')"_s,
                              {req.memberId, req.warehouse, req.date});
        if (!seq)
            return seq.error();
        const QString no = seq->text(0, 0);
        // Inserted before the lines, with zero totals that viwSupWar1Totals fills in later. The
        // two contact names change sides: the supplier's smcman becomes wmman and its smman
        // becomes wmcman, because the member is now the slip's owner.
        auto head = conn.exec(
            u"insert into warmast(site_member_mid, site_scode, wmdate, wmno, wmsucode, wmccode, "
            "wmman, wmcman, wmkumk, wmvat, wmtkumk, wmrefer1, stsetcon_stsecode, "
            "stdelicon_stdecode, wmchk, basecode) "
            "values ($1, $2, $3, $4, '##########', $5, nullif($6, ''), nullif($7, ''), 0, 0, 0, "
            "nullif($8, ''), nullif($9, ''), nullif($10, ''), '3', nullif($11, ''))"_s,
            {req.memberId, req.warehouse, req.date, no, code.value(), header->smcman, header->smman,
             header->smrefer1, header->setcon, header->delicon, header->basecode});
        if (!head)
            return head.error();
        auto order = viwSupWar1Order(conn, req.memberId, req.statement.sender, header->smscode,
                                     header->basecode);
        if (!order)
            return order.error();
        if (auto r = viwSupWar1WriteLines(conn, req, no, lines.value(), order.value(), progress);
            !r)
            return r.error();
        auto totals =
            viwSupWar1Totals(conn, {req.memberId, req.warehouse, req.date, no}, header->smvat);
        if (!totals)
            return totals.error();
        // Set as the last step, when nothing in the callback can fail any more.
        number = no;
        customer = code.value();
        return {};
    };
    result.confirm = confirmReceived(conn, ReceivedKind::Statement, req.statement.list(),
                                     ReceivedAction::Receive, ownWork);
    // For a refused, failed or already received statement both stay empty, and the caller reads
    // the outcome from `confirm`.
    if (result.confirm.done) {
        result.number = number;
        result.customer = customer;
    }
    return result;
}

}   // namespace korvo
