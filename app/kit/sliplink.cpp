/*
 * Writes and removes the relslip rows that tie a line of one slip to the line it was carried into.
 * Both ways of inserting take their columns from sideColumns, called once with prefix "rp" and
 * once with "rn", so a row has the same shape whether it is posted through a dataset or sent as a
 * statement. Deleting runs in a work unit of its own and can also clear the flag on the source
 * line. Kinds are stored and searched as the text slipKindText gives, so a new query must use it
 * too.
 */
#include "app/kit/sliplink.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/slipkind.h"
#include "platform/data/clientdataset.h"
#include "platform/data/connection.h"
#include "platform/data/decimal.h"
#include "platform/data/workunit.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kLinkNoSubContract = u"##########"_s;

// Kind 8 fails this test and passes writesCustomer, while kind 12 passes both. A number outside 1
// to 19 passes neither, so its side gets no optional column.
bool writesSubContract(int kind)
{
    return (kind >= 1 && kind <= 7) || (kind >= 9 && kind <= 17) || kind == 18 || kind == 19;
}

bool writesCustomer(int kind)
{
    return kind >= 8 && kind <= 17;
}

// The relslip columns of one side ("rp" source, "rn" target) and their values.
QList<std::pair<QString, QVariant>> sideColumns(const QString &p, int kind, SlipLinkKeys keys,
                                                double line)
{
    // The keys were passed by value, so filling in the marker leaves the caller's array as it was.
    if (fIsBlank(keys[3]))
        keys[3] = kLinkNoSubContract;
    QList<std::pair<QString, QVariant>> columns{{p + u"scode"_s, keys[0]},
                                                {p + u"date"_s, keys[1]},
                                                {p + u"no"_s, keys[2]}};
    if (writesSubContract(kind))
        columns.append({p + u"sucode"_s, keys[3]});
    if (writesCustomer(kind))
        columns.append({p + u"ccode"_s, keys[4]});
    columns.append({p + u"stcode"_s, keys[5]});
    columns.append({p + u"icode"_s, keys[6]});
    // The line number arrives as a double and is turned into text without decimals before it
    // becomes a Decimal, so 3.0 is stored as 3.
    columns.append(
        {p + u"sno"_s, QVariant::fromValue(Decimal::fromText(QString::number(line, 'f', 0)))});
    return columns;
}

// False when the dataset refuses a value (one its column cannot hold): the row must not be
// posted without it.
bool writeSide(ClientDataSet &ds, const QString &p, int kind, const SlipLinkKeys &keys, double line)
{
    // Stops at the first refused value and leaves the row half filled, so the caller has to cancel
    // it.
    for (const auto &[column, value] : sideColumns(p, kind, keys, line))
        if (!ds.fieldByName(column).setValue(value))
            return false;
    return true;
}

}   // namespace

QString slipKindText(int kind)
{
    // Pads on the left, so 7 gives "07" and 12 stays "12".
    return fLPad(QString::number(kind), 2, u"0"_s);
}

Result<void> pSlipLink(AppContext &ctx, int sourceKind, const SlipLinkKeys &source,
                       double sourceLine, int targetKind, const SlipLinkKeys &target,
                       double targetLine, ClientDataSet &links)
{
    if (!links.append())
        return links.lastError();
    links.fieldByName(u"rmid"_s).setValue(ctx.signIn.gsMemberId);
    links.fieldByName(u"slipkind_slcode"_s).setValue(slipKindText(sourceKind));
    links.fieldByName(u"slipkind_slcode_rnkind"_s).setValue(slipKindText(targetKind));
    if (!writeSide(links, u"rp"_s, sourceKind, source, sourceLine)
        || !writeSide(links, u"rn"_s, targetKind, target, targetLine)) {
        // The error is taken before cancel(), so the refusal itself is returned whatever cancel()
        // does to the dataset's last error.
        const DbError refused = links.lastError();
        links.cancel();
        return refused;
    }
    if (auto posted = links.post(); !posted) {
        links.cancel();
        return posted;
    }
    if (links.changeCount() == 0)
        return {};
    const Result<int> applied = links.applyUpdates(-1);
    if (!applied)
        return applied.error();
    // A successful applyUpdates does not prove that the row went in. A change still counted here
    // was refused, and lastError() holds the reason.
    if (links.changeCount() > 0)
        return links.lastError();
    return {};
}

Result<void> insertSlipLink(Connection &conn, const QString &memberId, int sourceKind,
                            const SlipLinkKeys &source, double sourceLine, int targetKind,
                            const SlipLinkKeys &target, double targetLine)
{
    QStringList columns{u"rmid"_s, u"slipkind_slcode"_s, u"slipkind_slcode_rnkind"_s};
    QVariantList values{memberId, slipKindText(sourceKind), slipKindText(targetKind)};
    for (const auto &side : {sideColumns(u"rp"_s, sourceKind, source, sourceLine),
                             sideColumns(u"rn"_s, targetKind, target, targetLine)})
        for (const auto &[column, value] : side) {
            columns << column;
            values << value;
        }
    // The number of markers follows the columns collected, because each side's width depends on
    // its kind. For 7 into 11 there are 3 common columns, 7 for the source and 8 for the target,
    // so the markers run from $1 to $18.
    QStringList marks;
    for (int i = 1; i <= columns.size(); ++i)
        marks << u"$"_s + QString::number(i);
    // Column names come from the fixed list above; the values travel as parameters.
    auto r = conn.exec(u"insert into relslip ("_s + columns.join(u", "_s) + u") values ("_s
                           + marks.join(u", "_s) + u")"_s,
                       values);
    if (!r)
        return r.error();
    return {};
}

Result<void> deleteLineLinks(Connection &conn, const QString &memberId, int kind,
                             const SlipLineRef &line, bool asTarget, bool asSource)
{
    const QString k = slipKindText(kind);
    const bool warehouse = kind != 8;
    // Each error return below leaves before commit(), so the link rows and the carried-on flag
    // change together or not at all.
    WorkUnit unit(conn);
    if (asTarget) {
        const QString where =
            u" where rmid = $1 and slipkind_slcode_rnkind = $2 and rnscode = $3 and rndate = $4"
            " and rnno = $5 and rnstcode = $6 and rnsno = $7::numeric"_s;
        const QVariantList params = {memberId, k,           line.scode, line.date,
                                     line.no,  line.stcode, line.sno};
        // The source line has to be read before the delete, since these rows are what names it.
        // With several rows, the one with the lowest rsid decides.
        auto rows = conn.query(u"select slipkind_slcode, rpscode, rpdate, rpno, rpstcode, rpsno"
                               " from relslip"_s
                                   + where + u" order by rsid limit 1"_s,
                               params);
        if (!rows)
            return rows.error();
        // Without a row nothing was carried into this line, so there is no link to delete and no
        // flag to reset.
        if (rows->rowCount() > 0) {
            const QString sourceKindText = rows->text(0, 0);
            const QStringList src = {rows->text(0, 1), rows->text(0, 2), rows->text(0, 3),
                                     rows->text(0, 4), rows->text(0, 5)};
            if (auto gone = conn.exec(u"delete from relslip"_s + where, params); !gone)
                return gone.error();
            const int sourceKind = sourceKindText.toInt();
            const bool srcWarehouse = sourceKind != 8;
            // Counted after the delete, so the rows just removed no longer weigh in. If a source
            // line was carried into two target lines, deleting the first leaves a count of 1 and
            // the flag stays; deleting the second gives 0 and the flag is reset. The warehouse is
            // optional and therefore bound last, as $7, although it comes first in src.
            auto left = conn.query(
                u"select count(*) from relslip where rmid = $1 and slipkind_slcode = $2"
                " and rpdate = $3 and rpno = $4 and rpstcode = $5 and rpsno = $6::numeric"_s
                    + (srcWarehouse ? u" and rpscode = $7"_s : QString()),
                srcWarehouse
                    ? QVariantList{memberId, sourceKindText, src[1], src[2], src[3], src[4], src[0]}
                    : QVariantList{memberId, sourceKindText, src[1], src[2], src[3], src[4]});
            if (!left)
                return left.error();
            // A kind without an entry in the kinds table gives null here; its links are still
            // deleted, but no flag is updated.
            const SlipKind *sk = slipKind(sourceKind);
            if (left->text(0, 0).toInt() == 0 && sk) {
                // Names from the kinds table only; values as parameters.
                QString sql =
                    u"update %1 set %2 = '0' where %3 = $1 and %4 = $2 and %5 = $3"
                    " and %6 = $4 and %7 = $5::numeric"_s.arg(sk->lineTable, sk->carriedOn,
                                                              sk->lineKey[0], sk->lineKey[2],
                                                              sk->lineKey[3], sk->material,
                                                              sk->lineNo);
                QVariantList values = {memberId, src[1], src[2], src[3], src[4]};
                // The warehouse condition is added only if the source's table has such a key
                // column; $6 is free because the fixed part ends at $5.
                if (srcWarehouse && sk->hasWarehouseKey()) {
                    sql += u" and %1 = $6"_s.arg(sk->lineKey[1]);
                    values << src[0];
                }
                if (auto reset = conn.exec(sql, values); !reset)
                    return reset.error();
            }
        }
    }
    // Can run after the target part in the same unit, for a line that is both. Only link rows go
    // here; no flag is changed.
    if (asSource) {
        QString sql = u"delete from relslip where rmid = $1 and slipkind_slcode = $2"
                      " and rpdate = $3 and rpno = $4 and rpstcode = $5 and rpsno = $6::numeric"_s;
        QVariantList values = {memberId, k, line.date, line.no, line.stcode, line.sno};
        if (warehouse) {
            sql += u" and rpscode = $7"_s;
            values << line.scode;
        }
        if (auto gone = conn.exec(sql, values); !gone)
            return gone.error();
    }
    return unit.commit();
}

}   // namespace korvo
