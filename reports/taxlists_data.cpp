/*
 * Builds the SQL of the tax-invoice lists and reshapes the rows that come back. The query
 * functions only assemble text with numbered parameters; running it is left to the caller. They
 * share the same placeholder order: member, user, lower bound, upper bound, side, and the common
 * join helpers rely on it. The row functions then return new row sources with display cells,
 * filtered rows or running balances. They compare neighbouring rows, so they need the order their
 * query asked for.
 */
#include "reports/taxlists_data.h"

#include "app/core/commproc.h"
#include "platform/report/numbervalue.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The rows with further columns whose values `extra` gives per row.
template <typename F>
report::RowSource taxListWithColumns(const report::RowSource &rows, const QStringList &added,
                                     F extra)
{
    // extra gets the source row index and must return a list with one value for each name in
    // added, in the same order; a count that differs would put row and columns out of step. The
    // source rows are left unchanged.
    report::RowSource out(rows.columns() + added);
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList values;
        for (int c = 0; c < rows.columns().size(); ++c)
            values << rows.value(r, c);
        values << extra(r);
        out.appendRow(values);
    }
    return out;
}

QString taxListText(const report::RowSource &rows, int r, const QString &column)
{
    return rows.value(r, column).toString();
}

Decimal taxListAmount(const report::RowSource &rows, int r, const QString &column)
{
    const Decimal d = report::numberOf(rows.value(r, column));
    // A missing amount counts as zero, so that sums and zero tests need no null case of their own.
    return d.isNull() ? Decimal(0) : d;
}

// The customer selection of the signed-in user, giving cname ($1 member, $2 user).
QString taxListCustomerJoin(const QString &code)
{
    // An inner join: a customer outside the user's selection takes its invoices and settlements
    // out of the list. code is pasted in as an SQL expression, such as t.tmccode, and must never
    // be a value.
    return u" join vw_tm_customer c on c.tm_mid = $1 and c.ccode = "_s + code
           + u" and c.tm_uid = $2 and c.tm_chk = '0'"_s;
}

// The member's invoices m of the side ($1 member, $5 side), each with its whole-won supply,
// tax and total w: an invoice counts at the figures it was printed and sent with, as the
// receivables and payables window and the tax lists count it, never at its lines' decimals.
// `joins` adds further joins; the text ends ready for one more condition.
QString taxListInvoices(const QString &joins = {})
{
    // The extra joins go in before the where clause and may refer to m. The text ends in "and", so
    // a caller has to append a condition or the statement is incomplete.
    return u" from taxmast m"_s + taxWonJoin(u"m"_s, u"w"_s) + joins
           + u" where m.member_mid = $1 and m.tmkind = $5 and "_s;
}

// Year, month and day joined into one text that compares like a date key: 2024, 03 and 05 give
// 20240305. It needs the alias a for adjdetail. In PostgreSQL || binds tighter than < and between,
// so no parentheses are needed, and a null part makes the whole null, which fails the date
// conditions.
const QString kSettleDate = u"a.adjmast_admyyyy || a.adjmast_admmm || a.addday"_s;

}   // namespace

TaxListSide taxListSideOfChoice(bool purchaseSide)
{
    return {purchaseSide ? u"0"_s : u"1"_s, {}};
}

TaxListSide taxListSideOfTotalKind(const QString &ricode4)
{
    // Surrounding blanks are accepted, so " 1 " is the sales side. Anything but 0 or 1 gives an
    // empty side and an error text quoting the trimmed value; callers must check error before they
    // use the rows.
    const QString t = ricode4.trimmed();
    if (t == u"0" || t == u"1")
        return {t, {}};
    return {{}, u"보고서의 매출/매입 구분이 올바르지 않습니다 (\"%1\")."_s.arg(t)};
}

QString taxListGubnWord(const QString &tmgubn)
{
    // Only 1 is exempt (면세); every other value, an empty one included, reads as taxable (과세).
    return tmgubn.trimmed() == u"1" ? u"면세"_s : u"과세"_s;
}

QString taxListChkWord(const QString &tmchk)
{
    return tmchk.trimmed() == u"0" ? u"청구"_s : u"영수"_s;
}

QString taxListCodeName(const QString &code, const QString &name)
{
    // Code C01 with name Hana gives "[ C01 ] Hana".
    return u"[ "_s + code.trimmed() + u" ] "_s + name.trimmed();
}

QString taxListSiteCell(const QString &code, const QString &name)
{
    // Without this test an invoice with no site, and every purchase row, would print a pair of
    // empty brackets.
    if (code.trimmed().isEmpty() && name.trimmed().isEmpty())
        return {};
    return taxListCodeName(code, name);
}

TaxListQuery taxRegisterQuery(bool sales, bool nameOrder, const QString &member,
                              const QString &user, const QString &fromKey, const QString &toKey)
{
    TaxListQuery q;
    // The bounds are compared with date and number joined, so 202403050010 to 202403060003 starts
    // at number 0010 of the first day and ends at number 0003 of the next. The numbers 3 and 4 in
    // the order by clause are select positions, the site code and site name, so a column inserted
    // before them changes the sort. The left join keeps sales invoices without a site.
    q.sql = u"select t.tmccode, c.cname, "_s
            + (sales ? u"coalesce(t.tmcscode, '') as tmcscode, coalesce(s.sname, '') as sname, "_s
                     : u"''::text as tmcscode, ''::text as sname, "_s)
            + u"t.tmdate, t.tmno, t.tmremark, t.tmgubn, t.tmchk, w.supply as tmkumk,"
              " w.tax as tmvat, w.total as tmtkumk from taxmast t"_s
            + taxWonJoin(u"t"_s, u"w"_s) + taxListCustomerJoin(u"t.tmccode"_s)
            + (sales ? u" left join site s on s.member_mid = t.tmcmid and s.scode = t.tmcscode"_s
                     : QString())
            + u" where t.member_mid = $1 and t.tmdate || t.tmno between $3 and $4"
              " and t.tmkind = $5 order by "_s
            + (nameOrder ? u"c.cname, t.tmccode"_s : u"t.tmccode, c.cname"_s)
            + (sales ? u", 3, 4"_s : QString()) + u", t.tmdate, t.tmno"_s;
    q.params = {member, user, fromKey, toKey, sales ? u"1"_s : u"0"_s};
    return q;
}

TaxListQuery taxSummaryQuery(bool sales, bool nameOrder, const QString &member, const QString &user,
                             const QString &fromDate, const QString &toDate)
{
    // The grouping repeats the select expressions, so a null site code and an empty one fall into
    // one row. For purchases the cast is needed: PostgreSQL rejects a bare string constant in
    // group by.
    const QString site =
        sales ? u"coalesce(t.tmcscode, ''), coalesce(s.sname, '')"_s : u"''::text, ''::text"_s;
    TaxListQuery q;
    q.sql = u"select t.tmccode, c.cname, "_s
            + (sales ? u"coalesce(t.tmcscode, '') as tmcscode, coalesce(s.sname, '') as sname, "_s
                     : u"''::text as tmcscode, ''::text as sname, "_s)
            + u"sum(w.supply) as tmkumk, sum(w.tax) as tmvat, sum(w.total) as tmtkumk"
              " from taxmast t"_s
            + taxWonJoin(u"t"_s, u"w"_s) + taxListCustomerJoin(u"t.tmccode"_s)
            + (sales ? u" left join site s on s.member_mid = t.tmcmid and s.scode = t.tmcscode"_s
                     : QString())
            + u" where t.member_mid = $1 and t.tmdate between $3 and $4 and t.tmkind = $5"
              " group by t.tmccode, c.cname, "_s
            + site + u" order by "_s
            + (nameOrder ? u"c.cname, t.tmccode"_s : u"t.tmccode, c.cname"_s)
            + (sales ? u", 3, 4"_s : QString());
    q.params = {member, user, fromDate, toDate, sales ? u"1"_s : u"0"_s};
    return q;
}

// Stacks four selections of equal shape, each filling its own amounts and zeros elsewhere, and
// adds them up per customer. Invoices and settlements thus never multiply each other, as they
// would in a direct join. A customer appears with entries on only one side, or only from before
// the period.
TaxListQuery settlementSummaryQuery(const QString &side, const QString &member, const QString &user,
                                    const QString &fromDate, const QString &toDate)
{
    // Each selection gives ccode and the eight amounts (0 where it has none): jtmkumk, tdkumk,
    // tdvat, ntkumk, jakumk, dahkumk, dankumk, nakumk. Lines with equal values all count.
    const QString zero = u"0::numeric"_s;
    auto invoices = [&](const QString &amounts, const QString &when) {
        return u"select m.tmccode as ccode, "_s + amounts + taxListInvoices() + when;
    };
    auto settlements = [&](const QString &amounts, const QString &when) {
        return u"select a.adjmast_admccode as ccode, "_s + amounts
               + u" from adjdetail a where a.adjmast_member_mid = $1"
                 " and a.adjmast_admkind = $5 and "_s
               + when;
    };
    const QString cash = u"coalesce(a.addhkumk, 0)"_s;
    const QString note = u"coalesce(a.addnkumk, 0)"_s;
    // The order is earlier invoices, invoices of the period, settlements of the period, earlier
    // settlements. Every selection must give exactly eight amounts in the order of the alias list
    // below, which is why the zeros are counted out. An invoice of 100 plus 10 tax within the
    // period gives 0, 100, 10, 110, 0, 0, 0, 0; an earlier settlement of 50 gives 50 in the fifth
    // place only. Entries after the upper bound match none of them.
    const QString inner =
        invoices(u"w.total, "_s + QStringList(7, zero).join(u", "_s), u"m.tmdate < $3"_s)
        + u" union all "_s
        + invoices(zero + u", w.supply, w.tax, w.total, "_s + QStringList(4, zero).join(u", "_s),
                   u"m.tmdate between $3 and $4"_s)
        + u" union all "_s
        + settlements(QStringList(5, zero).join(u", "_s) + u", "_s + cash + u", "_s + note + u", "_s
                          + cash + u" + "_s + note,
                      kSettleDate + u" between $3 and $4"_s)
        + u" union all "_s
        + settlements(QStringList(4, zero).join(u", "_s) + u", "_s + cash + u" + "_s + note
                          + u", "_s + QStringList(3, zero).join(u", "_s),
                      kSettleDate + u" < $3"_s);
    TaxListQuery q;
    q.sql = u"select m.ccode, c.cname, sum(m.jtmkumk) as jmkumk, sum(m.tdkumk) as tdkumk,"
            " sum(m.tdvat) as tdvat, sum(m.tdkumk) + sum(m.tdvat) as tdtkumk,"
            " sum(m.ntkumk) as nmkumk, sum(m.jakumk) as jakumk, sum(m.dahkumk) as dahkumk,"
            " sum(m.dankumk) as dankumk, sum(m.dahkumk) + sum(m.dankumk) as dakumk,"
            " sum(m.nakumk) as nakumk,"
            " sum(m.ntkumk) - sum(m.nakumk) as mjikumk"
            " from ("_s
            + inner
            + u") as m (ccode, jtmkumk, tdkumk, tdvat, ntkumk, jakumk, dahkumk, dankumk, nakumk)"_s
            + taxListCustomerJoin(u"m.ccode"_s)
            + u" group by m.ccode, c.cname order by c.cname, m.ccode"_s;
    q.params = {member, user, fromDate, toDate, side};
    return q;
}

// Combines everything up to the end date into one line per customer, date and sequence. Entries
// from before the period are folded into a single opening line, so the running balance starts from
// what was carried over.
TaxListQuery settlementLedgerQuery(const QString &side, const QString &member, const QString &user,
                                   const QString &fromDate, const QString &toDate)
{
    // Swaps the value of an entry dated before the period for a fixed marker. With a start of
    // 20240301, a January invoice of 110 and a February settlement of 50 both become date 00000000
    // and sequence 0000, and the outer grouping merges them into one line that sorts ahead of all
    // real dates.
    auto before = [](const QString &date, const QString &earlier, const QString &within) {
        return u"case when "_s + date + u" < $3 then "_s + earlier + u" else "_s + within
               + u" end"_s;
    };
    // Turns 202403 into 2024.03; a null gives an empty text, which keeps the longer text it is
    // joined into from becoming null.
    auto yearMonth = [](const QString &ym) {
        return u"coalesce(substr("_s + ym + u", 1, 4) || '.' || substr("_s + ym + u", 5, 2), '')"_s;
    };
    // An invoice's text is the largest of its lines' texts (name and site); one without lines
    // shows the site alone.
    const QString lineText = u"left(coalesce(%1, '') || ' ' || coalesce(s.sname, ''), 90)"_s;
    // There is an upper date limit only, since the earlier invoices are needed for the opening
    // line. The inner query matches all five key parts of the invoice, so lines of another invoice
    // with the same number cannot supply the text.
    const QString invoices =
        u"select m.tmccode, "_s + before(u"m.tmdate"_s, u"'00000000'"_s, u"m.tmdate"_s) + u", "_s
        + before(u"m.tmdate"_s, u"'0000'"_s, u"m.tmno"_s) + u", "_s
        + before(u"m.tmdate"_s, u"'이월'"_s,
                 u"coalesce((select max("_s + lineText.arg(u"d.tdname"_s)
                     + u") from taxdetail d where d.taxmast_member_mid = m.member_mid"
                       " and d.taxmast_tmscode = m.tmscode and d.taxmast_tmdate = m.tmdate"
                       " and d.taxmast_tmno = m.tmno and d.taxmast_tmkind = m.tmkind), "_s
                     + lineText.arg(u"null"_s) + u")"_s)
        + u", w.total, 0::numeric"_s
        + taxListInvoices(
            u" left join site s on s.member_mid = m.tmcmid and s.scode = m.tmcscode"_s)
        + u"m.tmdate <= $4"_s;
    // Sequence 9999 places settlements after the day's lower-numbered invoices. As it is the same
    // for all of them, a customer's settlements of one day merge into one line with their amounts
    // added.
    const QString settlements =
        u"select a.adjmast_admccode, "_s + before(kSettleDate, u"'00000000'"_s, kSettleDate)
        + u", "_s + before(kSettleDate, u"'0000'"_s, u"'9999'"_s) + u", "_s
        + before(kSettleDate, u"'이월'"_s,
                 u"left("_s + yearMonth(u"a.addinym"_s)
                     + u" || ' ' || coalesce(a.addno, '')"
                       " || ' ' || "_s
                     + yearMonth(u"a.addedate"_s) + u" || ' ' || coalesce(b.bname, ''), 90)"_s)
        + u", 0::numeric, coalesce(a.addhkumk, 0) + coalesce(a.addnkumk, 0) from adjdetail a"
          " left join bank b on b.member_mid = a.adjmast_member_mid and b.bcode = a.addbcode"
          " where a.adjmast_member_mid = $1 and "_s
        + kSettleDate + u" <= $4 and a.adjmast_admkind = $5"_s;
    TaxListQuery q;
    // Merged entries show the largest of their texts, while their amounts are summed. The order by
    // code and name keeps each customer's lines together, which prepareSettlementLedger depends
    // on.
    q.sql = u"select m.ccode, c.cname, m.adate, m.seq, max(m.gubn)::varchar(90) as gubn,"
            " sum(m.tdtkumk) as tdtkumk, sum(m.dakumk) as dakumk from ("_s
            + invoices + u" union all "_s + settlements
            + u") as m (ccode, adate, seq, gubn, tdtkumk, dakumk)"_s
            + taxListCustomerJoin(u"m.ccode"_s)
            + u" group by m.ccode, c.cname, m.adate, m.seq"
              " order by m.ccode, c.cname, m.adate, m.seq"_s;
    q.params = {member, user, fromDate, toDate, side};
    return q;
}

report::RowSource prepareTaxListRows(const report::RowSource &rows, TaxListKind kind, bool sales)
{
    // The group of each row: customer and site (register, sales), customer (register purchases
    // and totals of sales), or one group over all rows (totals of purchases).
    auto groupOf = [&](int r) -> QString {
        if (kind == TaxListKind::Summary && !sales)
            return {};
        QString key = taxListText(rows, r, u"tmccode"_s);
        // The separator keeps the parts apart: without it, customer A1 with site 2 and customer A
        // with site 12 would share a key.
        if (kind == TaxListKind::Register && sales)
            key += u'\x1f' + taxListText(rows, r, u"tmcscode"_s);
        return key;
    };
    return taxListWithColumns(
        rows, {u"custcell"_s, u"sitecell"_s, u"gubnword"_s, u"chkword"_s}, [&](int r) {
            const QString code = taxListText(rows, r, u"tmccode"_s);
            const QString name = taxListText(rows, r, u"cname"_s);
            // A customer is named only on the first of its consecutive rows within a group, so a
            // sales customer with two sites is named again at the second site in the register.
            // Code and name are compared as well because all purchase totals share one group. The
            // test reads the source rows, not the blanked output, so a third row is recognised
            // too.
            const bool repeated = r > 0 && groupOf(r - 1) == groupOf(r)
                                  && taxListText(rows, r - 1, u"tmccode"_s) == code
                                  && taxListText(rows, r - 1, u"cname"_s) == name;
            return QVariantList{repeated ? QString() : taxListCodeName(code, name),
                                taxListSiteCell(taxListText(rows, r, u"tmcscode"_s),
                                                taxListText(rows, r, u"sname"_s)),
                                taxListGubnWord(taxListText(rows, r, u"tmgubn"_s)),
                                taxListChkWord(taxListText(rows, r, u"tmchk"_s))};
        });
}

report::RowSource filterSettlementSummary(const report::RowSource &rows, int zeroBalance)
{
    report::RowSource out(rows.columns());
    for (int r = 0; r < rows.rowCount(); ++r) {
        bool keep = true;
        // Choice 0 drops rows whose mjikumk is zero, choice 2 keeps rows with cash and note
        // settlements that do not add up to zero, and any other value keeps all rows. Under choice
        // 2 a cash amount of 50 and a note of -50 cancel out and drop the row.
        if (zeroBalance == 0)
            keep = !taxListAmount(rows, r, u"mjikumk"_s).isZero();
        else if (zeroBalance == 2)
            keep = !(taxListAmount(rows, r, u"dahkumk"_s) + taxListAmount(rows, r, u"dankumk"_s))
                        .isZero();
        if (!keep)
            continue;
        QVariantList values;
        for (int c = 0; c < rows.columns().size(); ++c)
            values << rows.value(r, c);
        out.appendRow(values);
    }
    return out;
}

report::RowSource prepareSettlementLedger(const report::RowSource &rows)
{
    QList<Decimal> balances(rows.rowCount());
    auto customerOf = [&](int r) {
        return taxListText(rows, r, u"ccode"_s) + u'\x1f' + taxListText(rows, r, u"cname"_s);
    };
    // Each pass handles one customer's run of rows and restarts the balance at zero. The inner
    // loop always accepts the row at first, so end moves on and the loop finishes. An opening line
    // of 110 less 50 gives 60, and a following invoice of 40 gives 100.
    for (int first = 0; first < rows.rowCount();) {
        Decimal balance(0);
        int end = first;
        while (end < rows.rowCount() && customerOf(end) == customerOf(first)) {
            balance +=
                taxListAmount(rows, end, u"tdtkumk"_s) - taxListAmount(rows, end, u"dakumk"_s);
            balances[end] = balance;
            ++end;
        }
        first = end;
    }
    return taxListWithColumns(rows, {u"datecell"_s, u"balance"_s, u"cnamecell"_s}, [&](int r) {
        const QString d = taxListText(rows, r, u"adate"_s).trimmed();
        QString cell;
        // The marker date from the query becomes the carried-over caption (이월금액), 20240305 becomes
        // 2024.03.05, and a text of any other length is shown as it is.
        if (d == u"00000000")
            cell = u"이월금액"_s;
        else if (d.size() == 8)
            cell = d.left(4) + u'.' + d.mid(4, 2) + u'.' + d.right(2);
        else
            cell = d;
        return QVariantList{cell, QVariant::fromValue(balances[r]),
                            u"[ "_s + taxListText(rows, r, u"cname"_s).trimmed() + u" ]"_s};
    });
}

}   // namespace korvo
