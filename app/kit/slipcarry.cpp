/*
 * Carries lines of one slip over into a new slip of the kind that follows it. carrySourceSql lists
 * the source lines under column names common to the kinds, carryExpectedNumber previews the next
 * number, and carrySlip writes the new header, its lines, the links back and the marks on the
 * source lines in one unit of work. Table and column names come from the SlipKind entries, so one
 * code path serves the different kinds. pTnsSlip opens the dialog that is handed the source slip.
 */
#include "app/kit/slipcarry.h"

#include "app/core/commproc.h"
#include "app/core/slipkind.h"
#include "app/host/formhost.h"
#include "app/kit/sliplink.h"
#include "platform/data/connection.h"
#include "platform/data/workunit.h"
#include "platform/ui/msgbox.h"

#include <QDialog>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Written both into the new header and into the target keys of its links; the two have to agree.
const QString kNoSubContract = u"##########"_s;

// "d.col = :name" for every key column of the lines that the kind has.
QString lineKeyWhere(const SlipKind &k)
{
    // The names are matched to the key columns by position: member, warehouse, date, number. A
    // kind with an empty slot loses that condition, and its parameter does not occur in the
    // statement.
    const QStringList names{u":p_mid"_s, u":p_scode"_s, u":p_date"_s, u":p_no"_s};
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        if (!k.lineKey.value(i).isEmpty())
            parts << u"d."_s + k.lineKey[i] + u" = "_s + names[i];
    return parts.join(u" and "_s);
}

// A statement's "$n" placeholders for n = from .. from + count - 1.
QString marks(int from, int count)
{
    // marks(1, 3) gives "$1, $2, $3".
    QStringList m;
    for (int i = 0; i < count; ++i)
        m << u"$"_s + QString::number(from + i);
    return m.join(u", "_s);
}

// With an inserted flag, a row whose key is taken is not an error: nothing is written and the flag
// comes back false. Without the flag such a conflict fails the call. The list order gives both the
// columns and their placeholders, so the two cannot drift apart.
Result<void> insertRow(Connection &conn, const QString &table,
                       const QList<std::pair<QString, QVariant>> &row, bool *inserted = nullptr)
{
    QStringList columns;
    QVariantList values;
    for (const auto &[column, value] : row) {
        columns << column;
        values << value;
    }
    // Table and column names come from the slip-kind table; values travel as parameters.
    QString sql = u"insert into "_s + table + u" ("_s + columns.join(u", "_s) + u") values ("_s
                  + marks(1, int(values.size())) + u")"_s;
    if (inserted != nullptr)
        sql += u" on conflict do nothing"_s;
    auto r = conn.exec(sql, values);
    if (!r)
        return r.error();
    if (inserted)
        *inserted = r.value() > 0;
    return {};
}

// Amounts travel as text, so their decimals do not pass through a double; a null amount is stored
// as 0.
QVariant amount(const Decimal &d)
{
    return d.isNull() ? u"0"_s : d.toText();
}

}   // namespace

// A request becomes an order, an estimate a sales slip and an order a receipt. 0 says that a kind
// is not carried on.
int carryTargetKind(int sourceKind)
{
    switch (sourceKind) {
    case 7:
        return 11;
    case 8:
        return 12;
    case 11:
        return 13;
    default:
        return 0;
    }
}

// The aliases are the same for the kinds although their columns differ. What a kind lacks is
// filled with a constant: 0 for a missing price, an empty text for an estimate's subcontract or a
// request's customer. The lines keep their order by line number.
QString carrySourceSql(const SlipKind &k)
{
    const QString d = k.letter + u"d"_s;
    const QString m = k.letter + u"m"_s;
    QStringList join;
    // The header key decides which slots are joined, so a kind that has a header key column must
    // have the line key column in the same slot.
    for (int i = 0; i < 4; ++i)
        if (!k.headerKey.value(i).isEmpty())
            join << u"h."_s + k.headerKey[i] + u" = d."_s + k.lineKey[i];
    const bool subContract = k.code != 8;   // estimates carry none
    const bool customer = k.code != 7;      // requests name no customer
    return u"select d."_s + k.lineNo + u" sno, d.stitem_stcode stcode, d."_s + k.costItem
           + u" icode, d."_s + k.quantity + u" qty, "_s
           + (k.price.isEmpty() ? u"0::numeric"_s : u"d."_s + k.price) + u" upr, d."_s + d
           + u"remark remark, d."_s + d + u"brand brand, d."_s + k.carriedOn
           + u" chk, m.stname, m.stsize, m.stunit, null::numeric intcqty, "_s
           + (subContract ? u"h."_s + k.subContract : u"''"_s) + u" sucode, "_s
           + (customer ? u"h."_s + m + u"ccode"_s : u"''"_s) + u" ccode, h.basecode from "_s
           + k.lineTable
           + u" d join meitem m on m.member_mid = :p_mid "
             "and m.stitem_stcode = d.stitem_stcode join "_s
           + k.headerTable + u" h on "_s + join.join(u" and "_s) + u" where "_s + lineKeyWhere(k)
           + u" order by d."_s + k.lineNo;
}

// Only a preview: nothing is reserved, and carrySlip draws its own number, which may differ if
// another slip is saved in between. With 0012 as the highest number the answer is 0013, and with
// no slip on that day 0001.
Result<QString> carryExpectedNumber(Connection &conn, const QString &memberId, int targetKind,
                                    const QString &scode, const QString &date)
{
    const SlipKind *k = slipKind(targetKind);
    if (!k)
        return DbError::client(u"unknown slip kind"_s);
    // The pattern lets only plain digits reach the integer cast, which would fail on other text;
    // nine digits still fit a 32-bit integer.
    auto r =
        conn.query(u"select coalesce(max("_s + k->numberColumn() + u"::integer), 0) + 1 from "_s
                       + k->headerTable + u" where "_s + k->headerKey[0] + u" = $1 and "_s
                       + k->headerKey[1] + u" = $2 and "_s + k->dateColumn() + u" = $3 and "_s
                       + k->numberColumn() + u" ~ '^[0-9]{1,9}$'"_s,
                   {memberId, scode.trimmed(), date});
    if (!r)
        return r.error();
    return r->text(0, 0).rightJustified(4, u'0');
}

// The totals are worked out first, then the header is stored to settle the number, and only then
// can the lines and links that carry this number follow. The result holds the number actually used
// and the stored totals.
Result<CarryResult> carrySlip(Connection &conn, const QString &memberId, const CarrySource &source,
                              const CarryTarget &target, const QList<CarryLine> &lines)
{
    const SlipKind *src = slipKind(source.kind);
    const SlipKind *tgt = slipKind(carryTargetKind(source.kind));
    if (!src || !tgt)
        return DbError::client(u"no slip transfer from this kind"_s);
    // A request has no prices to carry, so its order starts with zero prices and totals even if a
    // line comes with a price.
    const bool priced = source.kind != 7;
    const QString m = tgt->letter + u"m"_s;

    CarryResult result;
    // The products are summed unrounded and rounding is left to carriedTotals: 3 at 1000 and 2 at
    // 500 give 4000. A missing price counts as 0.
    Decimal kumk(0);
    for (const CarryLine &line : lines)
        if (priced)
            kumk = kumk + line.qty * (line.upr.isNull() ? Decimal(0) : line.upr);
    // A carried slip keeps the tax with its fraction dropped until its lines next change.
    const HeaderTotals carried = carriedTotals(kumk);
    result.kumk = carried.supply;
    result.vat = carried.tax;
    result.tkumk = carried.total;

    // The writes from here on belong together: an error return skips the commit at the end.
    WorkUnit unit(conn);
    // A request's basecode moves to the new order: no other order of the warehouse keeps it.
    QString basecode;
    if (source.kind == 7) {
        auto r = conn.query(u"select coalesce(basecode, '') from favmast where member_mid = $1 "
                            "and fmscode = $2 and fmdate = $3 and fmno = $4"_s,
                            {memberId, source.scode, source.date, source.no});
        if (!r)
            return r.error();
        // A request that is not found gives an empty basecode and does not stop the transfer.
        basecode = r->rowCount() > 0 ? r->text(0, 0) : QString();
        // A blank basecode links nothing, so no order has to give it up. The comparison and the
        // new header use the value untrimmed, as it was read.
        if (!basecode.trimmed().isEmpty()) {
            auto cleared =
                conn.exec(u"update ordmast set basecode = ' ' where site_member_mid = $1 "
                          "and site_scode = $2 and basecode = $3"_s,
                          {memberId, target.scode, basecode});
            if (!cleared)
                return cleared.error();
        }
    }

    // The fourth entry is a placeholder for the slip number, which is known only in the loop
    // below. That loop fills it by its index 3, so no entry may be put in before it.
    QList<std::pair<QString, QVariant>> header{{tgt->headerKey[0], memberId},
                                               {tgt->headerKey[1], target.scode},
                                               {tgt->dateColumn(), target.date},
                                               {QString(), QVariant()},
                                               {m + u"man"_s, target.man},
                                               {m + u"chk"_s, u"3"_s},
                                               {m + u"cman"_s, target.cman},
                                               {m + u"refer1"_s, target.refer},
                                               {m + u"ccode"_s, target.ccode},
                                               {m + u"sucode"_s, kNoSubContract},
                                               {m + u"kumk"_s, amount(result.kumk)},
                                               {m + u"vat"_s, amount(result.vat)},
                                               {m + u"tkumk"_s, amount(result.tkumk)},
                                               {u"stdelicon_stdecode"_s, target.delicon},
                                               {u"stsetcon_stsecode"_s, target.setcon}};
    // Orders and sales slips have columns of their own; a receipt, kind 13, is stored with the
    // common ones alone.
    if (tgt->code == 11)
        header << std::pair{u"omsdate"_s, QVariant(target.dueDate)}
               << std::pair{u"ommid"_s, QVariant(target.fmid)}
               << std::pair{u"omscode"_s, QVariant(target.siteCode)}
               << std::pair{u"basecode"_s, QVariant(basecode)};
    if (tgt->code == 12)
        header << std::pair{u"smplace"_s, QVariant(target.place)}
               << std::pair{u"smmid"_s, QVariant(target.fmid)}
               << std::pair{u"smscode"_s, QVariant(target.siteCode)};
    // Insert only: a slip saved meanwhile under the drawn number is left alone and the next
    // number is drawn.
    bool inserted = false;
    // Only a taken number leads to another round; a database error returns at once. After 20 taken
    // numbers the transfer gives up.
    for (int attempt = 0; attempt < 20 && !inserted; ++attempt) {
        auto drawn = conn.query(u"select korvo_mast_seq($1, $2, $3, $4)"_s,
                                {tgt->headerTable, memberId, target.scode, target.date});
        if (!drawn)
            return drawn.error();
        // Numbers are stored with at least four digits, so a drawn 7 becomes "0007".
        result.number = drawn->text(0, 0).rightJustified(4, u'0');
        header[3] = {tgt->numberColumn(), result.number};
        if (auto r = insertRow(conn, tgt->headerTable, header, &inserted); !r)
            return r.error();
    }
    if (!inserted)
        return DbError::client(u"no free slip number"_s);

    auto first = conn.query(u"select korvo_detail_seq($1, $2, $3, $4, $5)"_s,
                            {tgt->lineTable, memberId, target.scode, target.date, result.number});
    if (!first)
        return first.error();
    const int n0 = first->text(0, 0).toInt();
    const QString d = tgt->letter + u"d"_s;
    for (const CarryLine &line : lines) {
        const int n = n0 + line.place;
        // Follows the same rule as the sum above, so the line amounts add up to the sum the header
        // totals were made from.
        const Decimal upr = priced && !line.upr.isNull() ? line.upr : Decimal(0);
        const QList<std::pair<QString, QVariant>> row{{tgt->lineKey[0], memberId},
                                                      {tgt->lineKey[1], target.scode},
                                                      {tgt->lineKey[2], target.date},
                                                      {tgt->lineKey[3], result.number},
                                                      {tgt->displayOrder, n},
                                                      {tgt->lineNo, n},
                                                      {u"stitem_stcode"_s, line.stcode},
                                                      {tgt->costItem, line.icode},
                                                      {tgt->quantity, amount(line.qty)},
                                                      {tgt->price, upr.toText()},
                                                      {tgt->amount, (line.qty * upr).toText()},
                                                      {d + u"remark"_s, line.remark},
                                                      {d + u"brand"_s, line.brand}};
        if (auto r = insertRow(conn, tgt->lineTable, row); !r)
            return r.error();
        // For an estimate the link names the site code in place of the warehouse. The update below
        // still finds the source line by the warehouse, so the two keys must not be merged.
        const SlipLinkKeys from{source.kind == 8 ? source.siteCode : source.scode,
                                source.date,
                                source.no,
                                source.sucode,
                                source.ccode,
                                line.stcode,
                                line.icode};
        const SlipLinkKeys to{target.scode, target.date, result.number, kNoSubContract,
                              target.ccode, line.stcode, line.icode};
        // The link ties the source line's number to the new line's number n, so it needs the final
        // slip number and line number.
        if (auto r = insertSlipLink(conn, memberId, source.kind, from, line.sno.toDouble(),
                                    tgt->code, to, n);
            !r)
            return r.error();
        // The source line is marked as carried on.
        QStringList where;
        // The line number is $1 and the key values follow. Each placeholder is numbered after its
        // value is added, so a skipped slot leaves no gap: with all four slots the date is $4,
        // without a warehouse column it is $3.
        QVariantList values{line.sno};
        const QStringList keyValues{memberId, source.scode, source.date, source.no};
        for (int i = 0; i < 4; ++i)
            if (!src->lineKey.value(i).isEmpty()) {
                values << keyValues[i];
                where << src->lineKey[i] + u" = $"_s + QString::number(values.size());
            }
        auto marked = conn.exec(u"update "_s + src->lineTable + u" set "_s + src->carriedOn
                                    + u" = '1' where "_s + src->lineNo + u" = $1::numeric and "_s
                                    + where.join(u" and "_s),
                                values);
        if (!marked)
            return marked.error();
    }
    // The number and totals are handed back only once the commit has succeeded.
    if (auto r = unit.commit(); !r)
        return r.error();
    return result;
}

// The form has to be both a SlipCarrier, to take the source, and a dialog, to run modally. If
// either cast fails, whatever was created is deleted and the user is told; deleting a null pointer
// does nothing.
void pTnsSlip(FormHost &host, QWidget *parent, const CarrySource &source)
{
    QWidget *w = host.createForm(u"frmTnsSlip"_s, parent);
    auto *carrier = dynamic_cast<SlipCarrier *>(w);
    auto *dialog = qobject_cast<QDialog *>(w);
    if (!carrier || !dialog) {
        delete w;
        showMessage(u"'전표전송' 화면은 아직 준비되지 않았습니다."_s);
        return;
    }
    // The source is set first because exec returns only when the dialog is closed.
    carrier->setSource(source);
    dialog->exec();
    // The dialog is deleted here, so it must not delete itself on closing.
    delete dialog;
}

}   // namespace korvo
