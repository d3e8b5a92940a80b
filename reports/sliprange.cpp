/*
 * Runs one print of the report centre's slips, from choices to finished report. The registered
 * factory builds the form, and its constructor does the work in order: check kind and owner, run
 * the range query, add partner site names, build the slip report, then adapt it to many documents.
 * Success leaves a report in m_report; a failure returns early with only an error text in m_data,
 * so findReport() then yields null. The query's sort order and the group keys depend on each
 * other: rows of one document must arrive together, because a change in a key field starts the
 * next document.
 */
#include "reports/sliprange.h"

#include "app/core/appcontext.h"
#include "app/core/slipkind.h"
#include "app/print/reportrun.h"
#include "platform/data/connection.h"
#include "platform/report/bandoccurrence.h"
#include "platform/report/datasetrows.h"
#include "platform/report/printcontext.h"
#include "reports/slipprint.h"
#include "reports/statement_data.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A name made only of spaces counts as missing, so the head never prints a caption with nothing
// behind it.
bool slipRangeIsBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The print form of the report centre's slip run.
class SlipRangeForm final : public PrintForm
{
public:
    SlipRangeForm(AppContext &ctx, const PrintRequest &request, QObject *owner)
    {
        // toInt() gives 0 for text that is not a number, so such a request ends in the same
        // message as an unsupported number. Both tables must know the kind, as both pointers are
        // dereferenced below.
        const SlipPrintKind *print = slipPrintKind(request.gsPrtKind.toInt());
        const SlipKind *kind = slipKind(request.gsPrtKind.toInt());
        if (!print || !kind) {
            m_data.error = u"출력할 수 없는 전표 종류입니다: "_s + request.gsPrtKind;
            return;
        }
        // The range and the sort choice come from the owner rather than from the request.
        // dynamic_cast also returns null for a null owner, so both cases end here.
        const auto *centre = dynamic_cast<const ReportCentreInput *>(owner);
        if (!centre) {
            m_data.error = u"전표 범위 출력은 보고서출력 화면에서 실행합니다."_s;
            return;
        }
        const ReportCentreChoices choices = centre->reportCentreChoices();
        const SlipPrintQuery q = slipRangeQuery(*kind, *print, choices.nameOrder);
        // The values follow the placeholders of slipRangeQuery(): $1 member, $2 and $3 the first
        // and last date and number, $4 the user whose chosen warehouses and customers apply.
        auto rows =
            ctx.SQLConnection.query(q.sql, {ctx.signIn.gsMemberId, choices.fromDateNo.trimmed(),
                                            choices.toDateNo.trimmed(), ctx.signIn.gsUserId});
        if (!rows) {
            m_data.error = rows.error().message;
            return;
        }
        report::RowSource source = report::rowsOf(rows.value());
        // These are the kinds for which slipRangeQuery() fills pccode and pscode (its estimate and
        // partnerSite cases), so the two lists must change together. An empty result skips the
        // second query.
        if (source.rowCount() > 0
            && (kind->code == 8 || kind->code == 11 || kind->code == 12 || kind->code == 14
                || kind->code == 15)) {
            auto sites = readBuyerSiteNames(ctx.SQLConnection, ctx.signIn.gsMemberId);
            if (!sites) {
                m_data.error = sites.error().message;
                return;
            }
            source = withSiteNames(source, sites.value());
        }
        // An empty range still counts as opened, with a row count of 0; that tells it apart from a
        // failed query, which returned above with an error.
        m_data.opened = true;
        m_data.rows = source.rowCount();
        // The copy drops the single document number, because the run spans many documents and the
        // page head takes each number from the rows.
        PrintRequest slip = request;
        slip.gsPrtDateNo.clear();
        // The closing box's date is the one the centre's head prints.
        QString printDate = request.gsPrtDate.trimmed();
        // With a ReportCentre as owner its print date replaces the request's, even when it is
        // blank; a blank result then falls back to the server date.
        if (const auto *settings = dynamic_cast<const ReportCentre *>(owner))
            printDate = settings->reportCentreSettings().printDate.trimmed();
        m_report = slipPrintReport(slip, *print, source,
                                   printDate.isEmpty() ? ctx.signIn.gsServerDate : printDate,
                                   slipRangeGroupKeys(kind->code));
        // Must follow the assignment above, since adapt() dereferences m_report.
        adapt();
    }

    // The form keeps ownership of the report, so the pointer is valid only while the form lives.
    // The name matches in either letter case.
    report::Report *findReport(const QString &name) override
    {
        return m_report && name.compare(u"qrptQ307004"_s, Qt::CaseInsensitive) == 0 ? m_report.get()
                                                                                    : nullptr;
    }
    Data printData() const override { return m_data; }

private:
    // The rows with the partner's site name (sname1) looked up by customer and site code.
    static report::RowSource withSiteNames(const report::RowSource &rows,
                                           const QHash<QString, QString> &sites)
    {
        // The result is a new row source with sname1 as its last column, so the existing columns
        // keep their positions and each row's values can be copied by index.
        QStringList columns = rows.columns();
        columns << u"sname1"_s;
        report::RowSource out(columns);
        for (int r = 0; r < rows.rowCount(); ++r) {
            QVariantList values;
            for (int c = 0; c < rows.columns().size(); ++c)
                values << rows.value(r, c);
            // The key has to be built as readBuyerSiteNames() builds it: customer "C01 " and site
            // "02" give "C01|02". A pair without an entry yields an empty name, and the head then
            // prints the customer without a slash.
            const QString key = rows.value(r, u"pccode"_s).toString().trimmed() + u'|'
                                + rows.value(r, u"pscode"_s).toString().trimmed();
            values << sites.value(key);
            out.appendRow(values);
        }
        return out;
    }

    // The slip's report as the range prints it: head lines from the document that starts the
    // page, a group per document, one-line names and remarks in a 24-high line.
    void adapt()
    {
        report::Report &rpt = *m_report;
        // Assigning the hook replaces the one the page header had, so it has to set the head texts
        // itself. It reads them from the context's row, which lets each page show its own
        // document.
        rpt.pageHeader.beforePrint = [](report::BandOccurrence &o) {
            const report::PrintContext &c = o.context();
            const SlipRangeHeadLines lines =
                slipRangeHeadLines(c.text(u"sname"_s), c.text(u"sname1"_s), c.text(u"cname"_s));
            o.setText(u"qlblSname"_s, lines.warehouse);
            o.setText(u"qlblCname"_s, lines.customer);
            if (lines.warehouseLow) {
                if (report::ResolvedElement *e = o.find(u"qlblSname"_s))
                    e->rect.moveTop(e->rect.top() + 11);   // to the customer line
            }
            o.setText(u"qlblYYYYMMDD"_s,
                      slipPrintDateNoText(c.text(u"yyyymmdd"_s) + c.text(u"no1"_s)));
        };
        // The line is cut to 24 high and its elements are refitted to that height here, whatever
        // places they had before.
        report::Band &detail = rpt.detail;
        detail.height = 24;
        for (report::Element &e : detail.elements) {
            if (e.kind == report::ElementKind::Rectangle) {
                // One more than the band height, so a box that starts at the band's top ends on
                // the top edge of the next line's box and the two borders coincide. The continue
                // keeps boxes out of the text placement below.
                e.rect.setHeight(25);
                continue;
            }
            // Text covers 5 to 19 of the 24, which leaves equal space above and below.
            e.rect.moveTop(5);
            e.rect.setHeight(14);
            if (e.name == u"QRDBText1"_s || e.name == u"QRDBText7"_s) {
                e.wordWrap = false;
                e.font.size = 9;
            }
            // A remark too long for the one line shrinks into lines that fill its cell, never
            // past it; a short one stays the one line at 9 points.
            if (e.name == u"QRDBText7"_s) {
                // setTop() keeps the bottom edge and so changes the height; the height is
                // therefore set after it, and the cell ends up covering 1 to 24.
                e.rect.setTop(1);
                e.rect.setHeight(23);
                e.alignment = Qt::AlignLeft | Qt::AlignVCenter;
            }
        }
    }

    std::unique_ptr<report::Report> m_report;
    Data m_data;
};

}   // namespace

// Assembles the statement from the kind's table and column names, so one routine serves kinds with
// different keys. Only values travel as parameters.
SlipPrintQuery slipRangeQuery(const SlipKind &kind, const SlipPrintKind &print, bool nameOrder)
{
    // Header and line keys run in parallel: 0 member, 1 warehouse, 2 date, 3 number. Position 1 is
    // read only for kinds with a warehouse key, but date and number stay at 2 and 3 for the others
    // too.
    const QStringList &h = kind.headerKey;
    const QStringList &l = kind.lineKey;
    const int code = kind.code;
    const bool rfq = code == 7;
    const bool estimate = code == 8;
    const bool partnerSite = code == 11 || code == 12 || code == 14 || code == 15;
    const bool noCustomer = code == 17 || code == 18;
    const bool warehouse = kind.hasWarehouseKey();
    const QString m = kind.letter + u"m"_s;
    const QString d = kind.letter + u"d"_s;

    QString join = u"d."_s + l[0] + u" = m."_s + h[0];
    if (warehouse)
        join += u" and d."_s + l[1] + u" = m."_s + h[1];
    join += u" and d."_s + l[2] + u" = m."_s + h[2] + u" and d."_s + l[3] + u" = m."_s + h[3];

    // Typed empty texts stand in for what a kind lacks, so the result has the same columns for
    // every kind.
    QString sname = u"''::text"_s, ccode = u"''::text"_s, cname = u"''::text"_s;
    QString pccode = u"''::text"_s, pscode = u"''::text"_s;
    QString from = kind.headerTable + u" m join "_s + kind.lineTable + u" d on "_s + join;
    if (warehouse) {
        // An inner join on purpose: it limits the documents to the warehouses marked for user $4.
        from += u" join vw_tm_site s on s.tm_mid = m."_s + h[0] + u" and s.scode = m."_s + h[1]
                + u" and s.tm_uid = $4 and s.tm_chk = '0'"_s;
        sname = u"s.sname"_s;
    }
    if (rfq) {
        // The inner join repeats the lines per recipient: three lines sent to two recipients give
        // six rows. The customer is joined loosely, so an unknown recipient prints its code.
        from += u" join assest a on a.aefmid = m.member_mid and a.aescode = m.fmscode"_s
                u" and a.aedate = m.fmdate and a.aeno = m.fmno"_s
                u" left join customer c on c.member_mid = a.aefmid and c.ccode = a.aeccode"_s;
        ccode = u"a.aeccode"_s;
        cname = u"coalesce(c.cname, a.aeccode)"_s;
    } else if (!noCustomer) {
        const QString customer = estimate ? u"m.emccode"_s : u"m."_s + m + u"ccode"_s;
        // This join limits the documents to the customers marked for the user, as the warehouse
        // join does for sites.
        from += u" join vw_tm_customer c on c.tm_mid = m."_s + h[0] + u" and c.ccode = "_s
                + customer + u" and c.tm_uid = $4 and c.tm_chk = '0'"_s;
        ccode = u"c.ccode"_s;
        cname = u"c.cname"_s;
        // Only the codes are selected here. The site name is looked up after the query, so a code
        // without a site cannot drop a document.
        if (estimate) {
            pccode = u"m.emccode"_s;
            pscode = u"m.emfscode"_s;
        } else if (partnerSite) {
            pccode = u"m."_s + m + u"ccode"_s;
            pscode = u"m."_s + m + u"scode"_s;
        }
    }
    from += u" left join meitem st on st.member_mid = d."_s + l[0]
            + u" and st.stitem_stcode = d.stitem_stcode"_s
            + u" left join item i on i.member_mid = d."_s + l[0] + u" and i.icode = d."_s
            + kind.costItem;

    const QString zero = u"0::numeric"_s;
    // Prices need both the print kind's flag and a price column in the slip kind; otherwise both
    // amounts are numeric zeros, which keeps the column types equal.
    const bool priced = print.priced && !kind.price.isEmpty();
    SlipPrintQuery q;
    // Date and number are compared as one text with both ends included, so "201103050002" lies
    // between "201103010001" and "201103319999". This relies on fixed-width dates and numbers.
    q.sql = u"select m."_s + h[0] + u" as member_mid, "_s
            + (warehouse ? u"m."_s + h[1] : u"''::text"_s) + u" as scode, "_s + sname
            + u" as sname, "_s + ccode + u" as ccode, "_s + cname + u" as cname, "_s + pccode
            + u" as pccode, "_s + pscode + u" as pscode, m."_s + h[2] + u" as yyyymmdd, m."_s + h[3]
            + u" as no1, d."_s + kind.lineNo + u" as sno, d.stitem_stcode as stcode, "_s
            + u"coalesce(st.stname, d.stitem_stcode) as stname, st.stsize, st.stunit, "_s
            + u"coalesce(d."_s + kind.quantity + u", 0) as qty, "_s
            + (priced ? u"coalesce(d."_s + kind.price + u", 0) as upr, coalesce(d."_s + kind.amount
                            + u", 0) as kumk, "_s
                      : zero + u" as upr, "_s + zero + u" as kumk, "_s)
            + u"d."_s + d + u"remark as remark, i.iname, m."_s + print.remarkColumn
            + u" as refer1 from "_s + from + u" where m."_s + h[0] + u" = $1 and m."_s + h[2]
            + u" || m."_s + h[3] + u" between $2 and $3"_s;
    const QString lines = nameOrder ? u"stname, stcode, stsize"_s : u"stcode, stname, stsize"_s;
    // Document fields come before the material fields, otherwise lines of different documents
    // would mix. The bare names refer to the selected columns, so a material without a name sorts
    // by its code.
    QString order = u" order by yyyymmdd, no1, "_s;
    if (!estimate)
        order += u"scode, "_s;
    if (!noCustomer)
        order += u"ccode, "_s;
    q.sql += order + lines + u", sno"_s;
    return q;
}

// Must name the same document fields as the sort in slipRangeQuery(): kind 8 has no warehouse
// there, kinds 17 and 18 no customer. Their sequence may differ, as a change in any one of them
// starts a document.
QStringList slipRangeGroupKeys(int kind)
{
    if (kind == 8)
        return {u"yyyymmdd"_s, u"no1"_s, u"ccode"_s};
    if (kind == 17 || kind == 18)
        return {u"scode"_s, u"yyyymmdd"_s, u"no1"_s};
    return {u"yyyymmdd"_s, u"no1"_s, u"scode"_s, u"ccode"_s};
}

// Customer "ABC" with site "Seoul" gives "거 래 처 : ABC/Seoul". A site name without a customer is
// ignored, as there is nothing to attach it to.
SlipRangeHeadLines slipRangeHeadLines(const QString &sname, const QString &sname1,
                                      const QString &cname)
{
    SlipRangeHeadLines lines;
    QString customer;
    if (!slipRangeIsBlank(cname)) {
        customer = u"거 래 처 : "_s + cname.trimmed();
        if (!slipRangeIsBlank(sname1))
            customer += u"/"_s + sname1.trimmed();
    }
    if (slipRangeIsBlank(sname)) {
        lines.customer = customer;
        return lines;
    }
    lines.warehouse = u"창    고 : "_s + sname.trimmed();
    lines.customer = customer;
    // Set only when a warehouse prints without a customer; the page header hook then moves that
    // line down by 11.
    lines.warehouseLow = customer.isEmpty();
    return lines;
}

// Has to run before a print with this form and report name is requested. The factory builds a new
// form for each request, and the owner is used only during construction.
void registerSlipRangePrint()
{
    PrintFormRegistry::instance().add(u"TfrmQ307004"_s, u"전표"_s,
                                      [](AppContext &ctx, const PrintRequest &request,
                                         QObject *owner) {
                                          return std::make_unique<SlipRangeForm>(ctx, request,
                                                                                 owner);
                                      });
}

}   // namespace korvo
