/*
 * Supplies building blocks for document prints: cells for a report band, SQL fragments, row
 * reading and the print date. The SQL helpers paste their arguments into the text as expressions,
 * so they are meant for column names and placeholders, while values go through the parameters of
 * docRows. readDocRun leads from the print request through the statement run to the caller's
 * reader, and its DocRun is what a DocPrintForm is built from.
 */
#include "reports/docparts.h"

#include "app/core/appcontext.h"
#include "app/print/reportrun.h"
#include "platform/data/connection.h"
#include "platform/report/datasetrows.h"
#include "reports/statement_request.h"

using namespace Qt::StringLiterals;

namespace korvo {

report::FontSpec docFont(qreal size, bool bold)
{
    report::FontSpec f;
    f.family = u"굴림체"_s;
    f.size = size;
    f.bold = bold;
    return f;
}

// One name yields two elements: "Total" gives the frame qrsTotal and the caption qrlTotal. The
// caption is inset by 1 on both sides to keep clear of the frame.
void addDocLabelCell(report::Band &band, const QString &name, const QString &text,
                     const QRectF &rect, qreal size, bool bold)
{
    band.add(report::Element::rectangle(u"qrs"_s + name, rect));
    band.add(report::Element::label(u"qrl"_s + name, text, rect.adjusted(1, 0, -1, 0))
                 .withFont(docFont(size, bold))
                 .aligned(Qt::AlignCenter));
}

// Returns the text element, not the frame, so a caller can go on styling the value. The insets of
// 4 and 3 leave 93 for text in a cell 100 wide.
report::Element &addDocValueCell(report::Band &band, const QString &name, const QString &field,
                                 const QRectF &rect, qreal size, bool bold)
{
    band.add(report::Element::rectangle(u"qrs"_s + name, rect));
    return band.add(report::Element::data(u"qrd"_s + name, field, rect.adjusted(4, 0, -3, 0))
                        .withFont(docFont(size, bold))
                        .aligned(Qt::AlignLeft | Qt::AlignVCenter)
                        .wrapped());
}

// Null and blank parts are treated alike: area "02" and number "1234" with "-" give "02-1234", a
// blank area gives "1234". The separator lands inside a quoted SQL literal, so it must not contain
// a single quote.
QString docPhoneSql(const QString &area, const QString &number, const QString &separator)
{
    return u"case when coalesce(trim(%2), '') = '' then null "
           "when coalesce(trim(%1), '') = '' then trim(%2) "
           "else trim(%1) || '%3' || trim(%2) end"_s.arg(area, number, separator);
}

// Lateral, so memberExpr may name a column of a table earlier in the query. The limit of 1 keeps
// the join from multiplying the printed rows, and the left join on true keeps a row whose member
// has no company, with nulls in these columns.
QString docCompanyJoin(const QString &memberExpr, const QString &alias)
{
    return u" left join lateral (select e.eno, coalesce(e.esname, '') || coalesce(e.ename, '') "
           "as p_ename, e.ename, trim(coalesce(e.eaddr1, '') || ' ' || coalesce(e.eaddr2, '') "
           "|| ' ' || coalesce(e.eaddr3, '')) as p_eaddr, e.eowner, e.eman, "_s
           + docPhoneSql(u"e.ddd_ddno"_s, u"e.etel"_s, u"-"_s) + u" as entel, "_s
           + docPhoneSql(u"e.ddd_ddno_efax"_s, u"e.efax"_s, u"-"_s)
           + u" as enfax from enter e where e.member_mid = "_s + memberExpr
           + u" order by e.ecode limit 1) "_s + alias + u" on true"_s;
}

Result<report::RowSource> docRows(Connection &conn, const QString &sql, const QVariantList &params)
{
    auto r = conn.query(sql, params);
    if (!r)
        return r.error();
    return report::rowsOf(r.value());
}

DocRun readDocRun(AppContext &ctx, const PrintRequest &request, QObject *owner,
                  const DocLineReader &read)
{
    const StatementRun run = statementRunFor(request, owner);
    DocRun out;
    auto lines = read(ctx.SQLConnection, ctx.signIn.gsMemberId, ctx.signIn.gsUserId, run);
    if (lines) {
        // The rows are moved out of the result, so the count below is taken from out.rows. On
        // failure the rows stay empty and only the error text is set.
        out.rows = std::move(lines.value());
        out.data.opened = true;
        out.data.rows = out.rows.rowCount();
    } else {
        out.data.error = lines.error().message;
    }
    return out;
}

// The centre's date counts only when the caller is not "1" and the owner really is a ReportCentre;
// a null or other owner makes the cast null. A centre date of mere spaces is trimmed to empty and
// falls through to the request's date.
QString docPrintDate(AppContext &ctx, const PrintRequest &request, QObject *owner)
{
    if (request.gsPrtCaller != u"1"_s) {
        if (const auto *centre = dynamic_cast<const ReportCentre *>(owner)) {
            const QString date = centre->reportCentreSettings().printDate.trimmed();
            if (!date.isEmpty())
                return date;
        }
    }
    return request.gsPrtDate.isEmpty() ? ctx.signIn.gsServerDate : request.gsPrtDate;
}

// Cuts by position and does not check the digits, so it expects yyyymmdd. Leading zeros stay:
// "20260305" gives 03 for the month and 05 for the day.
QString docDateText(const QString &yyyymmdd)
{
    const QString d = yyyymmdd.trimmed();
    if (d.isEmpty())
        return {};
    return d.mid(0, 4) + u"년 "_s + d.mid(4, 2) + u"월 "_s + d.mid(6, 2) + u"일"_s;
}

}   // namespace korvo
