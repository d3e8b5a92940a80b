// The two descriptions of the purchase-side document print, their rows and their registration.
#include "reports/purchasedoc.h"

#include "app/core/appcontext.h"
#include "app/print/reportrun.h"
#include "platform/data/connection.h"
#include "platform/ui/displayformat.h"
#include "reports/docparts.h"
#include "reports/statement_request.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The supplier's columns from customer c; a code missing from the list prints as its name.
QString purchaseDocSupplierColumns(const QString &codeExpr)
{
    // codeExpr is pasted into the SQL, so it must be a column and not a value. Without the
    // coalesce, one missing address part would make the whole address null; trim cuts the ends, so
    // an empty middle part leaves two blanks inside.
    return u"coalesce(c.cname, "_s + codeExpr
           + u") as cname, c.cowner, c.cno, "
             "trim(coalesce(c.caddr1, '') || ' ' || coalesce(c.caddr2, '') || ' ' || "
             "coalesce(c.caddr3, '')) as caddr, "_s
           + docPhoneSql(u"c.ddd_ddno"_s, u"c.ctel"_s, u")"_s) + u" as ctel, "_s
           + docPhoneSql(u"c.ddd_ddno_cfax"_s, u"c.cfax"_s, u")"_s) + u" as cfax"_s;
}

// The alias en has to be the one passed to docCompanyJoin in both readers.
const QString kPurchaseDocCompany =
    QStringLiteral("en.eno, en.ename, en.eowner, en.p_eaddr, en.entel, en.enfax");

}   // namespace

// Header and lines are joined inside, so an order without lines gives no row, while a missing
// lookup keeps the line. The unit price is derived: an amount of 12000 for a quantity of 4 gives
// 3000, a quantity of 0 gives null, and a missing quantity counts as 1.
Result<report::RowSource> readPurchaseOrderLines(Connection &conn, const QString &memberId,
                                                 const QString &userId, const StatementRun &run)
{
    QString sql =
        u"select m.site_member_mid as mid, m.site_scode as scode, "
        "trim(coalesce(s.sname, '') || '  ' || m.site_scode) as whname, m.omccode as ccode, "
        "m.omdate as ymd, m.omno as no1, m.omsdate as sdate, m.omman as man, "
        "m.omrefer1 as refer1, st.stsename, sd.stdename, m.omtkumk as tkumk, m.omvat as vat, "
        "m.omcman as cman, d.odsno as sno, d.odchk, "
        "case when d.odqty = 0 then null else coalesce(d.odkumk, 0) / coalesce(d.odqty, 1) end "
        "as upr, coalesce(me.stname, d.stitem_stcode) as stname, me.stsize, me.stunit, "
        "d.odqty as qty, d.odkumk as kumk, d.odremark as remark, "_s
        + kPurchaseDocCompany + u", "_s + purchaseDocSupplierColumns(u"m.omccode"_s)
        + u" from ordmast m join orddetail d on d.ordmast_site_member_mid = m.site_member_mid "
          "and d.ordmast_site_scode = m.site_scode and d.ordmast_omdate = m.omdate "
          "and d.ordmast_omno = m.omno "
          "left join site s on s.member_mid = m.site_member_mid and s.scode = m.site_scode "
          "left join customer c on c.member_mid = m.site_member_mid and c.ccode = m.omccode "
          "left join stsetcon st on st.stsecode = m.stsetcon_stsecode "
          "left join stdelicon sd on sd.stdecode = m.stdelicon_stdecode "
          "left join meitem me on me.member_mid = d.ordmast_site_member_mid "
          "and me.stitem_stcode = d.stitem_stcode"_s
        + docCompanyJoin(u"m.site_member_mid"_s, u"en"_s)
        + u" where m.site_member_mid = $1 and m.omdate || m.omno between $2 and $3"_s;
    // $1 to $3 are common to both ways of running and the branches below go on from $4, so this
    // list must follow the numbering in the text. The range compares date and number as one joined
    // text.
    QVariantList params{memberId, run.fromDateNo, run.toDateNo};
    if (run.fromWindow) {
        // An empty customer code lifts the customer condition, which is why $5 appears twice.
        sql += u" and m.site_scode = $4 and ($5 = '' or m.omccode = $5)"_s;
        params << run.scode << run.ccode;
    } else {
        // exists tests the user's choice without joining it, so a line cannot come out twice
        // however often the views hold a match.
        sql += u" and exists (select 1 from vw_tm_site s2 where s2.tm_mid = m.site_member_mid"
               " and s2.tm_uid = $4 and s2.tm_chk = '0' and s2.scode = m.site_scode)"
               " and exists (select 1 from vw_tm_customer vc where vc.tm_mid = m.site_member_mid"
               " and vc.tm_uid = $4 and vc.tm_chk = '0' and vc.ccode = m.omccode)"_s;
        params << userId;
    }
    // Starts with the layout's group fields, so that the lines of an order stay in one group.
    sql += u" order by m.site_scode, m.omdate, m.omno, d.odsno"_s;
    return docRows(conn, sql, params);
}

// The join to assest repeats the request's lines for its recipients: three lines sent to two
// customers give six rows, printed as two documents. A request without a recipient gives none.
Result<report::RowSource> readQuotationRequestLines(Connection &conn, const QString &memberId,
                                                    const QString &userId, const StatementRun &run)
{
    QString sql =
        u"select m.member_mid as mid, m.fmscode as scode, "
        "trim(coalesce(s.sname, '') || '  [ ' || m.fmscode || ' ]') as whname, "
        "a.aeccode as ccode, m.fmdate as ymd, m.fmno as no1, m.fmsdate as sdate, "
        "m.fmman as man, m.fmrefer1 as refer1, st.stsename, sd.stdename, m.fmtitle as title, "
        "d.fdsno as sno, coalesce(me.stname, d.stitem_stcode) as stname, me.stsize, me.stunit, "
        "d.fdqty as qty, d.fdremark as remark, "_s
        + kPurchaseDocCompany + u", "_s + purchaseDocSupplierColumns(u"a.aeccode"_s)
        + u", c.cman from favmast m join favdetail d on d.favmast_member_mid = m.member_mid "
          "and d.favmast_fmscode = m.fmscode and d.favmast_fmdate = m.fmdate "
          "and d.favmast_fmno = m.fmno "
          "join assest a on a.aefmid = m.member_mid and a.aescode = m.fmscode "
          "and a.aedate = m.fmdate and a.aeno = m.fmno "
          "left join site s on s.member_mid = m.member_mid and s.scode = m.fmscode "
          "left join customer c on c.member_mid = m.member_mid and c.ccode = a.aeccode "
          "left join stsetcon st on st.stsecode = m.stsetcon_stsecode "
          "left join stdelicon sd on sd.stdecode = m.stdelicon_stdecode "
          "left join meitem me on me.member_mid = d.favmast_member_mid "
          "and me.stitem_stcode = d.stitem_stcode"_s
        + docCompanyJoin(u"m.member_mid"_s, u"en"_s)
        + u" where m.member_mid = $1 and m.fmdate || m.fmno between $2 and $3"_s;
    QVariantList params{memberId, run.fromDateNo, run.toDateNo};
    if (run.fromWindow) {
        // The window's request prints for all its recipients; unlike the order, there is no
        // customer condition.
        sql += u" and m.fmscode = $4"_s;
        params << run.scode;
    } else {
        // The customer test looks at the recipient, so a request to three customers of which the
        // user chose one prints one document.
        sql += u" and exists (select 1 from vw_tm_site s2 where s2.tm_mid = m.member_mid"
               " and s2.tm_uid = $4 and s2.tm_chk = '0' and s2.scode = m.fmscode)"
               " and exists (select 1 from vw_tm_customer vc where vc.tm_mid = m.member_mid"
               " and vc.tm_uid = $4 and vc.tm_chk = '0' and vc.ccode = a.aeccode)"_s;
        params << userId;
    }
    // The recipient comes before date and number here and in the layout's group fields; the two
    // must change together.
    sql += u" order by m.fmscode, a.aeccode, m.fmdate, m.fmno, d.fdsno"_s;
    return docRows(conn, sql, params);
}

// The static keeps one object at a fixed address, which the form and the registered factory both
// refer to. Titles and cells pair up by position, and the empty first title belongs to the tick
// column.
const PurchaseDocLayout &purchaseOrderLayout()
{
    static const PurchaseDocLayout layout{
        u"Q301000"_s,
        true,
        {u"scode"_s, u"ymd"_s, u"no1"_s},
        170,
        26,
        {{u"창    고"_s, u"whname"_s, u"구 입 처"_s, u"cname"_s},
         {u"발주일자"_s, u"ymd"_s, u"납기일자"_s, u"sdate"_s},
         {u"발주번호"_s, u"no1"_s, u"결재조건"_s, u"stsename"_s},
         {u"담당자"_s, u"man"_s, u"인도조건"_s, u"stdename"_s},
         {u"구입금액"_s, u"tkumk"_s, {}, {}}},
        {{}, u"품     명"_s, u"규 격"_s, u"단위"_s, u"수량"_s, u"단가"_s, u"금액"_s, u"비  고"_s},
        {{u"mark"_s, {}, 22},
         {u"stname"_s, {}, 190},
         {u"stsize"_s, {}, 110},
         {u"stunit"_s, {}, 46},
         {u"qty"_s, QString::fromUtf16(kQuantityFormatWithZero), 72},
         {u"upr"_s, u"#,###"_s, 80},
         {u"kumk"_s, u"#,###"_s, 95},
         {u"remark"_s, {}, 0}},
        363,
        u"수신처"_s,
        u"공급처"_s,
        u"상기와 같이 발주하오니 납기준수하여 입고바랍니다."_s,
    };
    return layout;
}

// The customer code is part of the document key, since one request can go to several recipients.
// There are no price or amount cells, and the last cell gets the page width less 565.
const PurchaseDocLayout &quotationRequestLayout()
{
    static const PurchaseDocLayout layout{
        u"Q302000"_s,
        false,
        {u"scode"_s, u"ccode"_s, u"ymd"_s, u"no1"_s},
        146,
        22,
        {{u"창    고"_s, u"whname"_s, u"거 래 처"_s, u"cname"_s},
         {u"의뢰일자"_s, u"ymd"_s, u"납기일자"_s, u"sdate"_s},
         {u"의뢰번호"_s, u"no1"_s, u"결재조건"_s, u"stsename"_s},
         {u"담당자"_s, u"man"_s, u"인도조건"_s, u"stdename"_s},
         {u"의뢰제목"_s, u"title"_s, {}, {}}},
        {u"품     명"_s, u"규 격"_s, u"단위"_s, u"수량"_s, u"비  고"_s},
        {{u"stname"_s, {}, 270},
         {u"stsize"_s, {}, 150},
         {u"stunit"_s, {}, 60},
         {u"qty"_s, QString::fromUtf16(kQuantityFormatWithZero), 90},
         {u"remark"_s, {}, 0}},
        339,
        u"갑"_s,
        u"을"_s,
        u"상기와 같이 견적 의뢰합니다."_s,
    };
    return layout;
}

void registerPurchaseDocPrints()
{
    for (const PurchaseDocLayout *layout : {&purchaseOrderLayout(), &quotationRequestLayout()}) {
        // The factory copies the pointer, not the loop variable's address, and the layout behind
        // it is static, so it stays usable after this function returns.
        PrintFormRegistry::instance().add(
            u"Tfrm"_s + layout->code, layout->order ? u"발주서"_s : u"견적의뢰서"_s,
            [layout](AppContext &ctx, const PrintRequest &request, QObject *owner) {
                // The reader must fit the layout, as the two queries return different columns;
                // both readers share one signature, so either can be handed on.
                return makePurchaseDoc(*layout,
                                       readDocRun(ctx, request, owner,
                                                  layout->order ? readPurchaseOrderLines
                                                                : readQuotationRequestLines),
                                       docPrintDate(ctx, request, owner));
            });
    }
}

}   // namespace korvo
