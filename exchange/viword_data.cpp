// The order-request inboxes: their lists, lines and photos. Every value travels as a parameter;
// the orderer's rows are read through the server's reading functions.
#include "exchange/viword.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "app/lookups/hlponedialog.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The unconfirmed requests, of one orderer in the by-company inbox. In the inbox's own order
// (by date) the first rows come first (p_first, see docs/list-queries.md).
QString viwOrdUnconfirmedSql(bool byCompany, bool byPartner)
{
    // The by-request inbox passes a literal null and has no p_sender, so loadUnconfirmed may add
    // that value only for the by-company one. The date order ends with orderer and site, the rest
    // of a request's key, so rows of equal date and number keep a fixed order when only the first
    // rows are read.
    return u"select * from korvo_order_inbox("_s + (byCompany ? u":p_sender"_s : u"null"_s)
           + u", :p_first) order by "_s
           + (byPartner ? u"ename, sname, omdate desc, omno"_s
                        : u"omdate desc, omno, site_member_mid, site_scode"_s);
}

// The member's confirmed copies whose request date lies in the range, with the number of the
// statements made from each and the greatest of their numbers. The orderer's names come from
// one call for the whole list (see docs/list-queries.md).
QString viwOrdConfirmedSql(bool byCompany, bool byPartner)
{
    // The bounds are dates widened by the lowest and highest number: 20240301 to 20240331 becomes
    // 202403010000 to 202403319999, so both end days are included whole. loadConfirmed lists its
    // values in the order the parameters first appear here. The left joins keep copies without
    // statements, names or customer; two statements show as 2건, none as an empty text. A new plain
    // column in the select also has to go into the group by.
    return uR"(
with o as materialized (
    select * from ord2mast o
     where o.site_member_mid = :p_mid
       and o.basecode between :p_from || '0000' and :p_to || '9999'
       and o.omchk not in ('1', '6') and o.basecode is not null)"_s
           + (byCompany ? u" and o.site_scode = '$$$$' and o.omccode = :p_ccode"_s : QString())
           + uR"(
), n as materialized (
    select n.* from (select array_agg(ommid) s, array_agg(omscode) c,
                            array_agg(substr(basecode, 1, 8)) d, array_agg(substr(basecode, 9, 4)) o
                       from o) k
     cross join lateral korvo_received_names_of('order', k.s, k.c, k.d, k.o) n
)
select o.site_member_mid, o.site_scode, o.omdate, o.omno, o.omsucode, o.omccode, o.ommid,
       o.omchk, o.omman, o.omcman, o.omkumk, o.omvat, o.omtkumk,
       case when o.omrefer like '재발송%' then '재발송' else '' end omrefer,
       o.stdelicon_stdecode, o.stsetcon_stsecode, o.omsdate, o.omscode, o.omrefer1, o.basecode,
       case when count(s.smno) > 0 then count(s.smno) || '건' else '' end smdate,
       max(s.smno) smno, c.cname, n.sname, n.sbasis, d.stdename stdname, t.stsename stsname,
       substr(o.basecode, 1, 4) || '.' || substr(o.basecode, 5, 2) || '.'
           || substr(o.basecode, 7, 2) basedate,
       substr(o.basecode, 9, 4) baseno
  from o
  left join supmast s on s.site_member_mid = o.site_member_mid and s.smmid = o.ommid
                     and s.smscode = o.omscode and s.basecode = o.basecode
  left join customer c on c.member_mid = o.site_member_mid and c.ccode = o.omccode
  left join n on n.sender = o.ommid and n.scode = o.omscode
             and n.ymd = substr(o.basecode, 1, 8)::bpchar and n.no = substr(o.basecode, 9, 4)
  left join stdelicon d on d.stdecode = o.stdelicon_stdecode
  left join stsetcon t on t.stsecode = o.stsetcon_stsecode
 group by o.site_member_mid, o.site_scode, o.omdate, o.omno, o.omsucode, o.omccode, o.ommid,
       o.omchk, o.omman, o.omcman, o.omkumk, o.omvat, o.omtkumk, o.omrefer, o.stdelicon_stdecode,
       o.stsetcon_stsecode, o.omsdate, o.omscode, o.omrefer1, o.basecode, c.cname, n.sname,
       n.sbasis, d.stdename, t.stsename order by )"_s
           + (byPartner ? u"c.cname, n.sname, o.basecode desc"_s
                        : u"o.basecode desc, c.cname, n.sname"_s);
}

// The lines of a request as the orderer's rows hold them; odwon is each amount as the
// orderer's print shows it, its whole-won share of the request (every line of it is read).
QString viwOrdRequestLinesSql()
{
    // A line without a material name gets a fixed text in its place, and known tells the caller as
    // 1 or 0 whether the material is known. The sno, passed on as odsno, is what the photo query
    // later uses to find the line's picture.
    return uR"(
select l.sno odsno, l.seq odseq, l.stitem_stcode, coalesce(l.stname, '※ 자재 없음') stname,
       l.stsize, l.stunit, l.icode odicode, l.iname, l.qty odqty, l.upr odupr, l.kumk odkumk,
       )"_s + wholeWonShareSql(u"l.kumk"_s, {}, u"l.sno"_s)
           + uR"( odwon,
       l.remark odremark, l.brand odbrand, case when l.stknown then '1' else '0' end known
  from korvo_received_lines('order', :p_mid, :p_scode, :p_date, :p_no) l
 order by l.sno)"_s;
}

// The lines of a confirmed copy with the amounts it stores; odwon as for a request's lines.
QString viwOrdCopyLinesSql()
{
    // One expression feeds both odkumk and the share in odwon, so the two columns start from the
    // same amount. In a copy with omchk 5 it is zero whatever is stored, and the unit price below
    // follows the same rule; a missing amount counts as zero.
    const QString amount = u"case when o.omchk = '5' then 0 else coalesce(d.odkumk, 0) end"_s;
    return uR"(
select d.stitem_stcode, m.stname, m.stsize, m.stunit, d.odicode, d.odqty,
       case when o.omchk = '5' then 0 else coalesce(d.odupr, 0) end odupr, )"_s
           + amount + u" odkumk, "_s + wholeWonShareSql(amount, {}, u"d.odsno"_s) + uR"( odwon,
       d.odremark, d.odbrand, d.odchk tchk, d.odsno
  from ord2detail d
  join ord2mast o on o.site_member_mid = d.ordmast_site_member_mid
                 and o.site_scode = d.ordmast_site_scode and o.omdate = d.ordmast_omdate
                 and o.omno = d.ordmast_omno
  left join meitem m on m.member_mid = d.ordmast_site_member_mid
                    and m.stitem_stcode = d.stitem_stcode
 where d.ordmast_site_member_mid = :p_mid and d.ordmast_site_scode = :p_scode
   and d.ordmast_omdate = :p_date and d.ordmast_omno = :p_no
 order by d.odsno)"_s;
}

// Finds the statements made from one copy by orderer, orderer's site and basecode. These are the
// fields the confirmed list joins supmast on, so the rows here match the count shown there; change
// both together.
const QString kViwOrdStatementsSql = uR"(
select s.site_scode, s.smdate, s.smno from supmast s
 where s.site_member_mid = :p_mid and s.smmid = :p_ommid and s.smscode = :p_omscode
   and s.basecode = :p_basecode
 order by s.smdate, s.smno)"_s;

}   // namespace

// Sets the rights, the default date range and the first list, in that order. Load errors are shown
// by the loaders themselves and do not stop the form from opening.
Result<void> OrderInbox::FormCreate()
{
    // Menu tag 1 means view only. It has to be set before the first writeAllowed call below, which
    // reads it.
    m_viewOnly = m_host.menuTag(u"mitmOrder"_s) == 1;
    for (QWidget *w : {static_cast<QWidget *>(bt2), static_cast<QWidget *>(bbtnSupGo)})
        w->setEnabled(writeAllowed());
    pmnConfirm->setEnabled(writeAllowed());
    pmnDelete->setEnabled(writeAllowed());

    const QString today = m_ctx.signIn.gsServerDate;
    const int year = today.left(4).toInt();
    const int month = today.mid(4, 2).toInt();
    {
        // The signals are blocked so that nothing reacts to a range of which only one end is set.
        const QSignalBlocker b1(meditHdate), b2(meditHdate2);
        meditHdate->setYmd(today.left(6) + u"01"_s);
        // The range is the whole current month: with a server date of 20240215 it runs from
        // 20240201 to 20240229. The day is padded to two digits to keep the eight-digit form.
        meditHdate2->setYmd(today.left(6)
                            + fLPad(QString::number(fDaysInMonth(year, month)), 2, u"0"_s));
    }
    // Comes before the requests, because loadUnconfirmed takes the orderer from the current row of
    // this list.
    if (m_byCompany)
        loadCompanyLists();
    {
        // Blocked so that choosing the tab does not load it as well; the call below loads it once.
        const QSignalBlocker block(PgOrd);
        PgOrd->setCurrentIndex(0);
    }
    loadUnconfirmed();
    return {};
}

// Reloads only the tab in view. The other one is read afresh when the user turns to it, so the
// actions also use this as their general refresh.
void OrderInbox::PgOrdChange()
{
    if (PgOrd->currentIndex() == 0)
        loadUnconfirmed();
    else
        loadConfirmed();
}

// Reads the two side lists of the by-company inbox: the orderers that filter the first tab and the
// customers that filter the second.
void OrderInbox::loadCompanyLists()
{
    // Remembers the chosen orderer, because the reopening below loses the current row.
    const QString keep = cdstOrdMastList.isActive()
                             ? cdstOrdMastList.fieldByName(u"site_member_mid"_s).asString()
                             : QString();
    // Raised while data sets are being replaced and lowered right after, before any message box.
    // Each loader here keeps to this pattern, and lowers it on failure too.
    m_loading = true;
    auto companies = openWithValues(cdstOrdMastList, m_ctx.sckiTotal, u"dstpSupFind5"_s,
                                    u"select site_member_mid, ename from korvo_order_senders() "
                                    "order by ename"_s,
                                    {});
    auto customers = openWithValues(
        cdstCustMast, m_ctx.sckiTotal, u"dstpSupFind4"_s,
        u"select member_mid, ccode, cname from customer where member_mid = :p_mid order by cname"_s,
        {m_ctx.signIn.gsMemberId});
    m_loading = false;
    // Both lists are opened before either is judged, and one message is enough: the orderers'
    // error goes first. Leaving here skips the sorting and the return to the remembered row.
    if (!companies || !customers) {
        showError(!companies ? companies.error().message : customers.error().message);
        return;
    }
    cdstOrdMastList.setIndexFieldNames(u"ename"_s);
    cdstCustMast.setIndexFieldNames(u"cname"_s);
    // Returns to the remembered orderer. One that has dropped out of the list cannot be found, and
    // the lists then follow whichever row is current.
    if (!keep.isEmpty())
        cdstOrdMastList.locate(u"site_member_mid"_s, {keep});
    // The columns are set up once. Later loads find the grid already bound to this data set and
    // leave it alone; the first grid answers for both.
    if (DBGrid4->dataSet() != &cdstOrdMastList) {
        setupListGrid(DBGrid4, {GridColumn(u"ename"_s, u"발주요청업체"_s, 160)}, &cdstOrdMastList);
        setupListGrid(DBGrid5, {GridColumn(u"cname"_s, u"거래처"_s, 160)}, &cdstCustMast);
    }
}

// Loads the first tab from the top down: requests, then the lines, remark and photo of the current
// one. Lines are loaded even after an error, so that they follow whatever the list now holds.
void OrderInbox::loadUnconfirmed()
{
    lblText->hide();
    // Cleared here because showLinePhoto writes the count only when there are lines; without this
    // an empty request would keep the previous count.
    StatusBar1->setPanelText(0, QString());
    SqlValues values{{u"p_first"_s, {}}};
    if (m_byCompany) {
        values.append(
            {u"p_sender"_s, cdstOrdMastList.isActive() && !cdstOrdMastList.isEmpty()
                                ? cdstOrdMastList.fieldByName(u"site_member_mid"_s).asString()
                                : QString()});
    }
    // The order by orderer is not the inbox's own: that list is read whole at once.
    const bool byPartner = rbSort2->isChecked();
    // Has to be set before the open. Zero asks for the whole list, which sorting by orderer needs.
    cdstOrdMast.setFirstRows(u"p_first"_s, byPartner ? 0 : kListFirstRows);
    const QString sql = viwOrdUnconfirmedSql(m_byCompany, byPartner);
    m_loading = true;
    auto opened = openDataSet(cdstOrdMast, m_ctx.sckiTotal, u"dstpFind4"_s, sql, values);
    m_loading = false;
    if (!opened)
        showError(opened.error().message);
    m_unconfirmedSql = sql;
    loadRequestLines();
}

// Loads what belongs to the current request. With no request the key is empty and the query still
// runs, so the lines of an earlier request do not stay on screen.
void OrderInbox::loadRequestLines()
{
    const OrderRequestKey key = currentRequest();
    m_loading = true;
    auto opened =
        openWithValues(cdstOrdDetail, m_ctx.sckiTotal, u"dstpFind3"_s, viwOrdRequestLinesSql(),
                       {key.sender, key.scode, key.date, key.no});
    m_loading = false;
    if (!opened)
        showError(opened.error().message);
    dmemRefer->setPlainText(cdstOrdMast.isActive() && !cdstOrdMast.isEmpty()
                                ? cdstOrdMast.fieldByName(u"omrefer1"_s).asString()
                                : QString());
    // Comes last, since it reads the current line's number from the lines just opened.
    showLinePhoto(false);
}

// Loads the second tab for the chosen date range, then what hangs on its current copy.
void OrderInbox::loadConfirmed()
{
    lblText->show();
    QVariantList values{m_ctx.signIn.gsMemberId, meditHdate->ymd(), meditHdate2->ymd()};
    if (m_byCompany) {
        // The by-company inbox filters this tab by the customer list, not by the orderer list used
        // on the first tab. The code goes in fourth, matching the extra condition of the query.
        values << (cdstCustMast.isActive() && !cdstCustMast.isEmpty()
                       ? cdstCustMast.fieldByName(u"ccode"_s).asString()
                       : QString());
    }
    const QString sql = viwOrdConfirmedSql(m_byCompany, rbSort4->isChecked());
    m_loading = true;
    auto opened = openWithValues(cdstMast, m_ctx.sckiTotal, u"DataSetProvider8"_s, sql, values);
    m_loading = false;
    if (!opened)
        showError(opened.error().message);
    m_confirmedSql = sql;
    loadCopyLines();
}

// Loads the lines, statements, remark and photo of the current copy. An empty number in the key
// stands for no copy; the queries still run, with empty values, to replace the former rows.
void OrderInbox::loadCopyLines()
{
    const OrderCopyKey key = currentCopy();
    const bool any = !key.no.isEmpty();
    auto text = [this](const QString &field) { return cdstMast.fieldByName(field).asString(); };
    m_loading = true;
    auto lines =
        openWithValues(cdstDetail, m_ctx.sckiTotal, u"DataSetProvider10"_s, viwOrdCopyLinesSql(),
                       {m_ctx.signIn.gsMemberId, key.scode, key.date, key.no});
    // The three links are read only when there is a copy, so no field is asked of an empty list.
    // They are the orderer's id, site and basecode, not the copy's own key used for the lines.
    auto statements =
        openWithValues(cdstSupSee, m_ctx.sckiTotal, u"dstpBranch"_s, kViwOrdStatementsSql,
                       {m_ctx.signIn.gsMemberId, any ? text(u"ommid"_s) : QString(),
                        any ? text(u"omscode"_s) : QString(),
                        any ? text(u"basecode"_s) : QString()});
    m_loading = false;
    if (!lines || !statements)
        showError(!lines ? lines.error().message : statements.error().message);
    dmemRefer1->setPlainText(any ? text(u"omrefer1"_s) : QString());
    showLinePhoto(true);
}

// The key of the current request at the orderer: id, site, date and number. Without a current row
// it is empty, and callers test the number to find that out.
OrderRequestKey OrderInbox::currentRequest()
{
    if (!cdstOrdMast.isActive() || cdstOrdMast.isEmpty())
        return {};
    auto text = [this](const QString &field) { return cdstOrdMast.fieldByName(field).asString(); };
    return {text(u"site_member_mid"_s), text(u"site_scode"_s), text(u"omdate"_s), text(u"omno"_s)};
}

// The key of the member's own copy. It leaves out the member, which the queries here add from the
// sign-in. Empty without a current row, as for a request.
OrderCopyKey OrderInbox::currentCopy()
{
    if (!cdstMast.isActive() || cdstMast.isEmpty())
        return {};
    auto text = [this](const QString &field) { return cdstMast.fieldByName(field).asString(); };
    return {text(u"site_scode"_s), text(u"omdate"_s), text(u"omno"_s)};
}

void OrderInbox::showLinePhoto(bool confirmedTab)
{
    ClientDataSet &lines = confirmedTab ? cdstDetail : cdstOrdDetail;
    QLabel *box = confirmedTab ? Image1 : imgphoto;
    // Cleared before anything else, so that no early return or failed query leaves another line's
    // photo beside the current one.
    box->clear();
    if (!lines.isActive() || lines.isEmpty())
        return;
    showLineCount(lines);
    const QString sno = lines.fieldByName(u"odsno"_s).asString();
    // Only a starting value; both branches below replace it with their query's result.
    Result<QueryResult> photo = DbError::client(QString());
    if (confirmedTab) {
        const OrderCopyKey key = currentCopy();
        // The photo comes from the member's own table. The line number is compared with both ipsno
        // and ipseq, so a single picture is addressed per line.
        photo = m_host.SQLConnection().query(
            u"select encode(ipphoto, 'base64') from itemphoto where member_mid = $1 "
            "and ipgubn = '11' and ipscode = $2 and ipdate = $3 and ipno = $4 "
            "and ipsno = $5::numeric and ipseq = $5::numeric"_s,
            {m_ctx.signIn.gsMemberId, key.scode, key.date, key.no, sno});
    } else {
        const OrderRequestKey key = currentRequest();
        // The orderer's photo is read through a server function with the request's full key, not
        // from a table. Both queries return base64, because the result is taken as text.
        photo = m_host.SQLConnection().query(
            u"select encode(korvo_received_photo('order', $1, $2, $3, $4, $5::numeric), 'base64')"_s,
            {key.sender, key.scode, key.date, key.no, sno});
    }
    // A failed query, no row and a null photo all end the same way: the box stays empty and no
    // message interrupts moving through the lines.
    if (photo && photo->rowCount() == 1 && !photo->isNull(0, 0))
        showPhoto(box, photo->text(0, 0));
}

void OrderInbox::showPhoto(QLabel *box, const QString &base64)
{
    QPixmap picture;
    // The server breaks its base64 text into lines; Qt's decoder skips such characters by default,
    // so they need not be removed first.
    const QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    // A JPEG, else a bitmap.
    if (picture.loadFromData(bytes, "JPG") || picture.loadFromData(bytes))
        box->setPixmap(picture);
}

void OrderInbox::showLineCount(ClientDataSet &lines)
{
    // Shows the position and the total: record 3 of 12 ends in 3 / 12.
    StatusBar1->setPanelText(0, u"※자재갯수 : "_s + QString::number(lines.recNo()) + u" / "_s
                                    + QString::number(lines.recordCount()));
}

// Dates are compared as text, which works because year, month and day stand in that order with
// fixed widths. A range of one day is accepted; a reversed one is reported and the list stays as
// it was.
void OrderInbox::dateRangeChanged()
{
    if (meditHdate2->ymd() < meditHdate->ymd()) {
        showMessage(u"검색하시는 날자를 다시 설정해주세요."_s);
        return;
    }
    // On the first tab nothing is loaded, since requests are not filtered by date. The new range
    // takes effect when the second tab is next loaded.
    if (PgOrd->currentIndex() == 1)
        loadConfirmed();
}

}   // namespace korvo
