/*
 * Reads everything a transaction-statement print needs before the form is built, and registers the
 * six print forms. A registered factory runs loadStatementSource and moves the result into the A4
 * or half-page maker; StatementForm then holds it as shared, constant data. The style chooses
 * between the lines linked to an invoice and those of the statement run, and with them the site
 * text and the extra reads. The first failed read ends the loading with its message in data.error,
 * so a source can come back partly filled.
 */
#include "reports/statementprint.h"

#include "app/core/appcontext.h"
#include "app/print/reportrun.h"
#include "reports/lineshares.h"

using namespace Qt::StringLiterals;

namespace korvo {

StatementSource loadStatementSource(AppContext &ctx, const PrintRequest &request, QObject *owner,
                                    StatementStyle style)
{
    StatementSource s;
    s.style = style;
    s.run = statementRunFor(request, owner);
    Connection &conn = ctx.SQLConnection;
    const QString &member = ctx.signIn.gsMemberId;

    Result<report::RowSource> lines =
        style.linked ? readLinkedStatementLines(conn, member, request.gsPrtDateNo, s.run.buyerNames)
                     : readStatementLines(conn, member, ctx.signIn.gsUserId, s.run);
    if (!lines) {
        s.data.error = lines.error().message;
        return s;
    }
    // Each line's amount prints as its whole-won share (sdkumkwon) of the statement's supply
    // amount, or of the invoice's for statements printed under their invoice, so that the lines
    // add up to the printed supply amount.
    const QStringList document = style.linked
                                     ? QStringList{u"trtdate"_s, u"trtno"_s}
                                     : QStringList{u"site_scode"_s, u"smdate"_s, u"smno"_s};
    s.lines =
        withLineShares(lines.value(), document, u"sdsno"_s, {{u"sdkumk"_s, u"sdkumkwon"_s, {}}});
    // Set as soon as the lines are read, so a later failure returns with opened true and an error
    // beside it; a reader of data has to look at both.
    s.data.opened = true;
    s.data.rows = s.lines.rowCount();
    if (style.linked)
        s.emptyMessage = u"연결된 거래명세서가 없습니다."_s;
    // Without rows the seal, invoice totals and site names are not read and keep their defaults.
    // The linked message is set before this return because this is the case it is for.
    if (s.data.rows == 0)
        return s;

    auto seal = readStatementSeal(conn, member);
    if (!seal) {
        s.data.error = seal.error().message;
        return s;
    }
    s.seal = seal.value();
    if (style.linked) {
        auto totals = readInvoiceTotals(conn, member, request.gsPrtScode, request.gsPrtDateNo);
        if (!totals) {
            s.data.error = totals.error().message;
            return s;
        }
        s.invoice = totals.value();
        // The read can succeed without finding the invoice, so this case gets its own error
        // instead of totals that belong to nothing.
        if (!s.invoice.found) {
            s.data.error = u"세금계산서 "_s + request.gsPrtDateNo + u" 을(를) 찾을 수 없습니다."_s;
            return s;
        }
        s.invoiceSite = request.gsPrtSiteName;
    } else if (s.run.siteFromStatement) {
        auto names = readBuyerSiteNames(conn, member);
        if (!names) {
            s.data.error = names.error().message;
            return s;
        }
        s.siteNames = names.value();
    }
    return s;
}

// A linked print shows the invoice's site on every row, and a run from a window shows the run's
// one site name; only the remaining runs look at the row. Those need siteFromStatement and a row
// of 0 or more, else the cell is empty.
QString statementSiteText(const StatementSource &source, int row)
{
    if (source.style.linked)
        return source.invoiceSite;
    if (source.run.fromWindow)
        return source.run.siteName;
    if (!source.run.siteFromStatement || row < 0)
        return {};
    // Customer and site code, trimmed and joined by a bar: "0012 " and "3" look up "0012|3". A
    // pair missing from the hash gives an empty string.
    const QString key = source.lines.value(row, u"smccode"_s).toString().trimmed() + u'|'
                        + source.lines.value(row, u"smscode"_s).toString().trimmed();
    return source.siteNames.value(key);
}

StatementForm::StatementForm(StatementSource source, const QString &reportName)
    : m_source(std::make_shared<const StatementSource>(std::move(source)))
    , m_reportName(reportName)
{ }

// The name matches in either letter case. The pointer is to the form's own member, so it is valid
// only as long as the form.
report::Report *StatementForm::findReport(const QString &name)
{
    return name.compare(m_reportName, Qt::CaseInsensitive) == 0 ? &m_report : nullptr;
}

void registerStatementPrints()
{
    struct Entry
    {
        QString code;
        bool half;
        StatementStyle style;
    };
    const QList<Entry> entries{
        {u"Q201000"_s, false, {}},
        {u"Q201010"_s, true, {}},
        {u"Q201002"_s, false, {true, false}},
        {u"Q201012"_s, true, {true, false}},
        {u"Q201002Old"_s, false, {true, true}},
        {u"Q201012Old"_s, true, {true, true}},
    };
    for (const Entry &e : entries) {
        // The lambda copies its entry because the local list is gone when a form is opened.
        // Q201012Old, for instance, registers as TfrmQ201012Old and builds the half page under the
        // report name qrptQ201012Old.
        PrintFormRegistry::instance().add(
            u"Tfrm"_s + e.code, u"거래명세서"_s,
            [e](AppContext &ctx, const PrintRequest &request, QObject *owner) {
                StatementSource source = loadStatementSource(ctx, request, owner, e.style);
                return e.half ? makeStatementHalf(std::move(source), u"qrpt"_s + e.code)
                              : makeStatementA4(std::move(source), u"qrpt"_s + e.code);
            });
    }
}

}   // namespace korvo
