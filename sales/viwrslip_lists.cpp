// The lists of the three related-slip views, by the kind of the opening window. Every value is
// a parameter; the lists show the date as "yyyy.mm.dd" (mdatet) and keep it as "yyyymmdd".
#include "sales/viwrslip.h"

#include "app/core/appcontext.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Builds two select columns from one date column, without a leading "select" or a trailing comma:
// 20240315 comes out as mdatet "2024.03.15" and mdate "20240315". openRow needs mdate, and
// ordering by it sorts by day, so every list query takes its date through here.
QString dated(const QString &column)
{
    return u"substr("_s + column + u", 1, 4) || '.' || substr("_s + column
           + u", 5, 2) || '.' || substr("_s + column + u", 7, 2) mdatet, "_s + column + u" mdate"_s;
}

// The grids show mdatet only; mdate stays in the row unseen for openRow.
const QStringList kDateNo{u"mdatet;일 자;80"_s, u"mno;번호;40"_s};
const QStringList kDateNoCust{u"mdatet;일 자;80"_s, u"mno;번호;40"_s, u"cname;거래처명;150"_s};

// The links of one line as the source ("rp") or the target ("rn") of a kind pair.
QString linkWhere(const char *from, const char *to, bool asSource, bool withScode)
{
    // The side decides which end of the link the opening line is. As source, linkWhere("08", "12",
    // true, false) compares rpstcode, rpdate and rpno and finds what was made from the line; as
    // target it compares the rn columns and finds where the line came from.
    const QString side = asSource ? u"rp"_s : u"rn"_s;
    // The conditions are tied to the alias r, so a query with two links must keep the opening line
    // on r and read the far end from r1. The kinds are joined in as text and come from literals in
    // the callers; the values of the line stay parameters.
    return u"r.rmid = :p_mid and r.slipkind_slcode = '"_s + QLatin1String(from)
           + u"' and r.slipkind_slcode_rnkind = '"_s + QLatin1String(to) + u"' "_s
           + (withScode ? u"and r."_s + side + u"scode = :p_scode "_s : QString()) + u"and r."_s
           + side + u"stcode = :p_stcode and r."_s + side + u"date = :p_date and r."_s + side
           + u"no = :p_no"_s;
}

// The slips made from the links' targets, with warehouse and customer names.
QString targetsSql(const QString &where)
{
    // Several links to the same slip fold into one row through distinct. scode and ccode are
    // selected although no column shows them: openRow passes them on, so the slip opens with its
    // own warehouse and customer rather than the opener's. The joins are inner, so a link without
    // a matching customer or site is not listed.
    return u"select distinct "_s + dated(u"r.rndate"_s)
           + u", r.rnno mno, s.scode, s.sname, c.cname, "
             "c.ccode from relslip r join customer c on c.member_mid = r.rmid and c.ccode = r.rnccode "
             "join site s on s.member_mid = r.rmid and s.scode = r.rnscode where "_s
           + where + u" order by mdate, mno"_s;
}

// The tax invoices that gathered the slips of `alias`'s target side.
QString invoicesSql(const QString &from, const QString &where, const QString &alias,
                    const char *side)
{
    // `alias` names the link whose target was invoiced: r for a direct link, r1 at the end of a
    // chain, while `where` still holds the opening line on r. An invoice reached through several
    // links appears once because of the group by. `side` is "1" for the sales and "0" for the
    // purchase invoices.
    return u"select "_s + dated(u"t.trtdate"_s) + u", t.trtno mno, c.cname, c.ccode from "_s + from
           + u" join taxrslip t on t.trmid = "_s + alias + u".rmid and t.trslcode = "_s + alias
           + u".slipkind_slcode_rnkind and t.trscode = "_s + alias + u".rnscode and t.trdate = "_s
           + alias + u".rndate and t.trno = "_s + alias + u".rnno and t.trtgubn = '"_s
           + QLatin1String(side) + u"' join customer c on c.member_mid = "_s + alias
           + u".rmid and c.ccode = "_s + alias + u".rnccode where "_s + where
           + u" group by t.trtdate, t.trtno, c.cname, c.ccode order by mdate, mno"_s;
}

// The tax invoices made from the opening slip itself, named by the opener's customer.
QString ownInvoicesSql(const char *kind, const char *side)
{
    // No link table is needed, as the opener is itself the invoiced slip. The material is not
    // compared, so invoices of the whole slip appear whichever line is current. The casts give the
    // two bare parameters in the select list a type.
    return u"select "_s + dated(u"t.trtdate"_s)
           + u", t.trtno mno, :p_cname::varchar(40) cname, "
             ":p_ccode::varchar(4) ccode from taxrslip t where t.trmid = :p_mid and t.trscode = :p_scode "
             "and t.trdate = :p_date and t.trno = :p_no and t.trtgubn = '"_s
           + QLatin1String(side) + u"' and t.trslcode = '"_s + QLatin1String(kind)
           + u"' group by t.trtdate, t.trtno order by mdate, mno"_s;
}

// The second link of a chain: r1 continues where r ends (r's target is r1's source).
const QString kChain = u"relslip r join relslip r1 on r1.rmid = r.rmid and r1.rpscode = r.rnscode "
                       "and r1.rpdate = r.rndate and r1.rpno = r.rnno and r1.rpstcode = r.rnstcode "
                       "and r1.slipkind_slcode = '11' and r1.slipkind_slcode_rnkind = '13'"_s;
// The first link of a chain: r1 ends where r starts.
const QString kChainBack =
    u"relslip r join relslip r1 on r1.rmid = r.rmid and r1.rnscode = r.rpscode "
    "and r1.rndate = r.rpdate and r1.rnno = r.rpno and r1.rnstcode = r.rpstcode "
    "and r1.slipkind_slcode = '07' and r1.slipkind_slcode_rnkind = '11'"_s;

}   // namespace

TfrmViwRslip::TfrmViwRslip(AppContext &ctx, FormHost &host, QWidget *parent)
    : RelSlipView(ctx, host, u"frmViwRslip"_s, true, parent)
{
    // The order of the addList calls fixes the indexes chooseLists uses: 0 estimates, 1
    // statements, 2 tax invoices.
    addList(u"pnlEst"_s, u"견  적"_s, cdstRelslip,
            kDateNo + QStringList{u"cname;거래처명;150"_s, u"ccode;코드;40"_s}, 8);
    addList(u"pnlSup"_s, u"거래명세서"_s, cdstRelslip1,
            kDateNo + QStringList{u"sname;창고명;100"_s, u"cname;거래처명;150"_s}, 12);
    addList(u"pnlTax"_s, u"세금계산서"_s, cdstRelslip2, kDateNoCust, 121);
    pnlEst = lists()[0].panel;
    pnlSup = lists()[1].panel;
    pnlTax = lists()[2].panel;
    resize(460, 445);
}

void TfrmViwRslip::chooseLists()
{
    // The opener's own kind is hidden, as the slip would only list itself. With a kind other than
    // 8 or 12 no SQL is set and the lists stay empty.
    if (m_kind == 8) {
        hideList(0);
        // The estimate is the source here and is matched without a warehouse.
        setListSql(1, targetsSql(linkWhere("08", "12", true, false)));
        setListSql(2, invoicesSql(u"relslip r"_s, linkWhere("08", "12", true, false), u"r"_s, "1"));
    } else if (m_kind == 12) {
        hideList(1);
        // The statement is the target of the link, so the estimate is read from the rp columns,
        // its customer included.
        setListSql(0, u"select distinct "_s + dated(u"r.rpdate"_s)
                          + u", r.rpno mno, c.cname, c.ccode from relslip r join customer c "
                            "on c.member_mid = r.rmid and c.ccode = r.rpccode where "_s
                          + linkWhere("08", "12", false, true) + u" order by mdate, mno"_s);
        setListSql(2, ownInvoicesSql("12", "1"));
    }
}

TfrmViwRslip1::TfrmViwRslip1(AppContext &ctx, FormHost &host, QWidget *parent)
    : RelSlipView(ctx, host, u"frmViwRslip1"_s, true, parent)
{
    const QStringList slips = kDateNo + QStringList{u"sname;창고명;100"_s, u"cname;거래처명;150"_s};
    // Index 0 requests, 1 orders, 2 receipts, 3 tax invoices, in the order of the chain 07, 11,
    // 13. The requests select neither warehouse nor customer, so openRow uses the opener's
    // warehouse and an empty customer code for them.
    addList(u"pnlFav"_s, u"견적의뢰"_s, cdstRelslip, kDateNo, 7);
    addList(u"pnlOrd"_s, u"발  주"_s, cdstRelslip1, slips, 11);
    addList(u"pnlWar"_s, u"입  고"_s, cdstRelslip2, slips, 13);
    addList(u"pnlTax"_s, u"세금계산서"_s, cdstRelslip3, kDateNoCust, 131);
    pnlFav = lists()[0].panel;
    pnlOrd = lists()[1].panel;
    pnlWar = lists()[2].panel;
    pnlTax = lists()[3].panel;
    resize(460, 580);
}

void TfrmViwRslip1::chooseLists()
{
    // Receipts lie two links from a request: r runs from request to order, r1 from that order to
    // the receipt. The columns therefore come from r1, while the condition added later holds r.
    const QString receipts =
        u"select distinct "_s + dated(u"r1.rndate"_s)
        + u", r1.rnno mno, s.scode, s.sname, c.cname, c.ccode from "_s + kChain
        + u" join customer c on c.member_mid = r1.rmid and c.ccode = r1.rnccode "
          "join site s on s.member_mid = r1.rmid and s.scode = r1.rnscode where "_s;
    if (m_kind == 7) {
        hideList(0);
        const QString where = linkWhere("07", "11", true, true);
        setListSql(1, targetsSql(where));
        setListSql(2, receipts + where + u" order by mdate, mno"_s);
        // For a request the invoices hang on the receipts at the end of the chain, hence alias r1;
        // for an order, one link away from its receipts, r is enough.
        setListSql(3, invoicesSql(kChain, where, u"r1"_s, "0"));
    } else if (m_kind == 11) {
        hideList(1);
        setListSql(0, u"select distinct "_s + dated(u"r.rpdate"_s)
                          + u", r.rpno mno from relslip r where "_s
                          + linkWhere("07", "11", false, true) + u" order by mdate, mno"_s);
        setListSql(2, targetsSql(linkWhere("11", "13", true, true)));
        setListSql(3, invoicesSql(u"relslip r"_s, linkWhere("11", "13", true, true), u"r"_s, "0"));
    } else if (m_kind == 13) {
        hideList(2);
        // From a receipt the way leads back: r is the link from order to receipt, so its rp
        // columns give the order, and r1 in kChainBack is the link before it, whose rp columns
        // give the request.
        const QString where = linkWhere("11", "13", false, true);
        setListSql(0, u"select distinct "_s + dated(u"r1.rpdate"_s) + u", r1.rpno mno from "_s
                          + kChainBack + u" where "_s + where + u" order by mdate, mno"_s);
        setListSql(1, u"select distinct "_s + dated(u"r.rpdate"_s)
                          + u", r.rpno mno, s.scode, s.sname, c.cname, c.ccode from relslip r "
                            "join customer c on c.member_mid = r.rmid and c.ccode = r.rpccode "
                            "join site s on s.member_mid = r.rmid and s.scode = r.rpscode where "_s
                          + where + u" order by mdate, mno"_s);
        setListSql(3, ownInvoicesSql("13", "0"));
    }
}

TfrmViwRslipT::TfrmViwRslipT(AppContext &ctx, FormHost &host, QWidget *parent)
    : RelSlipView(ctx, host, u"frmViwRslipT"_s, false, parent)
{
    // This view runs over the tax invoice it was opened from, so a double click leaves that window
    // open and openRow does not look up the opener's kind. The list is not added here, because its
    // caption and target depend on the kind, which arrives after construction.
    m_closesOpener = false;
    resize(400, 360);
}

// The one list: the statements (sales) or goods receipts the invoice gathered.
void TfrmViwRslipT::chooseLists()
{
    const bool sales = m_kind == 12;
    // Adds a list at each call, so it relies on FormCreate calling it once. Any kind other than 12
    // is treated as goods receipts.
    addList(u"pnlSlip"_s, sales ? u"거래명세서"_s : u"입고전표"_s, cdstRelslip,
            kDateNo + QStringList{u"sname;창고명;120"_s, u"scode;코드;60"_s}, sales ? 12 : 13);
    // The parameters :p_date and :p_no are the invoice's here and are compared with trtdate and
    // trtno; trdate and trno in the result belong to the gathered slips. No customer is selected,
    // so openRow passes an empty code.
    setListSql(0, u"select "_s + dated(u"t.trdate"_s)
                      + u", t.trno mno, s.sname, s.scode from taxrslip t join site s "
                        "on s.member_mid = t.trmid and s.scode = t.trscode where t.trmid = :p_mid "
                        "and t.trslcode = '"_s
                      + (sales ? u"12"_s : u"13"_s)
                      + u"' and t.trtdate = :p_date and t.trtno = :p_no and t.trtgubn = '"_s
                      + (sales ? u"1"_s : u"0"_s) + u"' order by mdate, mno"_s);
}

}   // namespace korvo
