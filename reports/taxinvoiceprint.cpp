/*
 * Prints tax invoices from a snapshot: the run's settings are settled first, then the database is
 * read and each invoice's page data computed, and finally a form hands the result to the report
 * bands. The band callbacks run later and share that snapshot read-only, issuing no queries of
 * their own. Failures found while loading travel in the form's print data, so a form is created
 * even when there is nothing valid to print. Registration has to happen before the registry can
 * create any of these forms.
 */
#include "reports/taxinvoiceprint.h"

#include "app/core/appcontext.h"
#include "app/print/reportrun.h"
#include "platform/report/bandoccurrence.h"
#include "reports/statement_a4.h"
#include "reports/statement_data.h"
#include "reports/statement_half.h"
#include "reports/statementhead.h"
#include "reports/taxinvoice_page.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace korvo {

// The window path returns early with a single key; the range path takes its bounds and switches
// from the centre. With a null centre a range run keeps sales true, leaves both bounds empty and
// asks for neither sites nor statements.
TaxInvoiceRun taxInvoiceRun(const PrintRequest &request, const ReportCentreChoices *centre,
                            bool range, bool half, const QString &defaultScode,
                            const QString &userId)
{
    TaxInvoiceRun r;
    r.range = range;
    r.buyerNames = request.gsPrtOption == u"1"_s;
    r.copyCaption = request.gsPrtCopyKind == u"0"_s ? u"(공급받는자용)"_s : u"(공급자용)"_s;
    if (!range) {
        const TaxPrintKey key = taxPrintKey(request.gsPrtDateNo);
        r.valid = key.valid;
        r.sales = key.sales;
        r.receipt = key.receipt;
        r.siteText = key.sales ? request.gsPrtSiteName : QString();
        // Both bounds hold the same key, which narrows the range query to one invoice: date
        // 20240305 and number 0012 give 202403050012 twice. The user id stays empty here, while a
        // range passes it and leaves the default scode empty.
        r.query = {key.sales, key.date + key.number, key.date + key.number, defaultScode, {}};
        return r;
    }
    r.receiptFromKey = false;
    r.halfStatements = half;
    QString from, to;
    if (centre) {
        r.sales = !centre->purchaseSide;
        from = centre->fromDateNo.trimmed();
        to = centre->toDateNo.trimmed();
        // Purchase invoices never print sites or statements.
        r.siteFromInvoice = r.sales && centre->siteNameInRemark;
        r.statements = r.sales && centre->linkedStatements;
    }
    r.query = {r.sales, from, to, {}, userId};
    return r;
}

namespace {

// What one run reads, once.
struct TaxInvoiceSource
{
    TaxInvoiceRun run;
    report::RowSource invoices;
    // Parallel to invoices: pages[i] belongs to row i. The list is shorter when loading stopped
    // early, so readers must check the index or use value().
    QList<TaxInvoicePageData> pages;                // per invoice row
    QHash<QString, report::RowSource> statements;   // by invoice date + number
    QImage seal;
    PrintForm::Data data;
};

// A failed read puts its message in data.error and returns what was gathered so far, so the caller
// has to look at data before printing. Site names and statements are read only when the run asks
// for them.
TaxInvoiceSource loadTaxInvoiceSource(AppContext &ctx, const PrintRequest &request, QObject *owner,
                                      bool range, bool half)
{
    TaxInvoiceSource s;
    // A null owner, or one that is no report centre, gives null here, and taxInvoiceRun then uses
    // its defaults.
    const auto *centre = dynamic_cast<const ReportCentreInput *>(owner);
    const ReportCentreChoices choices =
        centre ? centre->reportCentreChoices() : ReportCentreChoices{};
    s.run = taxInvoiceRun(request, centre ? &choices : nullptr, range, half,
                          ctx.signIn.gsDefaultScode, ctx.signIn.gsUserId);
    if (!s.run.valid) {
        s.data.error = u"출력할 세금계산서의 일자와 번호가 올바르지 않습니다."_s;
        return s;
    }
    Connection &conn = ctx.SQLConnection;
    const QString &member = ctx.signIn.gsMemberId;
    auto invoices = readTaxInvoices(conn, member, s.run.query);
    if (!invoices) {
        s.data.error = invoices.error().message;
        return s;
    }
    s.invoices = std::move(invoices.value());
    // Set as soon as the invoices are read: a later failure leaves opened true beside an error,
    // and an empty range is opened with zero rows and no error.
    s.data.opened = true;
    s.data.rows = s.invoices.rowCount();
    if (s.data.rows == 0)
        return s;

    auto lines = readTaxInvoiceLines(conn, member, s.run.query);
    auto seal = readTaxInvoiceSeal(conn, member);
    if (!lines || !seal) {
        s.data.error = !lines ? lines.error().message : seal.error().message;
        return s;
    }
    s.seal = seal.value();
    QHash<QString, QString> siteNames;
    if (s.run.siteFromInvoice) {
        auto names = readBuyerSiteNames(conn, member);
        if (!names) {
            s.data.error = names.error().message;
            return s;
        }
        siteNames = names.value();
    }
    if (s.run.statements) {
        auto statements = readLinkedStatementsOfRange(conn, member, s.run.query.fromDateNo,
                                                      s.run.query.toDateNo, s.run.buyerNames);
        if (!statements) {
            s.data.error = statements.error().message;
            return s;
        }
        s.statements = statements.value();
    }
    // One page is appended per row, in row order. Skipping a row here would shift the page data of
    // all later invoices.
    for (int row = 0; row < s.invoices.rowCount(); ++row) {
        auto text = [&](const QString &f) { return s.invoices.value(row, f).toString().trimmed(); };
        TaxInvoicePageInput input;
        input.sales = s.run.sales;
        // In a range only a stored 0 means a payment request (청구); any other text, even an empty
        // one, counts as a receipt (영수), the same split as taxListChkWord.
        input.receipt = s.run.receiptFromKey ? s.run.receipt : text(u"tmchk"_s) != u"0"_s;
        // The lookup key is customer code, bar, site code, such as C01|02; a pair without an entry
        // gives an empty site.
        input.site = s.run.siteFromInvoice
                         ? siteNames.value(text(u"tmccode"_s) + u'|' + text(u"tmcscode"_s))
                         : s.run.siteText;
        input.lines =
            lines->value(taxInvoiceKey(text(u"tmscode"_s), text(u"tmdate"_s), text(u"tmno"_s)));
        QString error;
        s.pages.append(taxInvoicePageData(s.invoices, row, input, &error));
        if (!error.isEmpty()) {
            s.data.error = error;
            return s;
        }
    }
    return s;
}

// The distinct remarks of the statements behind the sub rows, in their order.
QString taxStatementRemarks(const report::RowSource *rows)
{
    // Remarks are compared after trimming and blanks are dropped, so "A", "", "A " and "B" give "A
    // B". The set finds duplicates while the list keeps the first-seen order.
    if (!rows)
        return {};
    QStringList remarks;
    QSet<QString> seen;
    for (int i = 0; i < rows->rowCount(); ++i) {
        const QString r = rows->value(i, u"smrefer1"_s).toString().trimmed();
        if (!r.isEmpty() && !seen.contains(r)) {
            seen.insert(r);
            remarks << r;
        }
    }
    return remarks.join(u' ');
}

// Owns the report and shares the loaded source with the callbacks it installs. They hold their own
// shared pointer instead of the form, so the data lives as long as any of them.
class TaxInvoiceForm final : public PrintForm
{
public:
    TaxInvoiceForm(TaxInvoiceSource source, const QString &reportName)
        : m_source(std::make_shared<const TaxInvoiceSource>(std::move(source)))
        , m_reportName(reportName)
    {
        build();
    }

    report::Report *findReport(const QString &name) override
    {
        // The report stays owned by the form; any other name gives null.
        return name.compare(m_reportName, Qt::CaseInsensitive) == 0 ? &m_report : nullptr;
    }
    Data printData() const override { return m_source->data; }

private:
    void build();
    void buildA4Statements(qreal width);
    void buildHalfStatements(qreal width);

    std::shared_ptr<const TaxInvoiceSource> m_source;
    QString m_reportName;
    report::Report m_report;
};

void TaxInvoiceForm::build()
{
    m_report.page.orientation = QPageLayout::Portrait;
    m_report.page.marginsMm = QMarginsF(10, 10, 10, 10);
    m_report.rows = m_source->invoices;
    report::Band &page = m_report.detail;
    page.name = u"QRBand1"_s;
    addTaxInvoicePage(page, {m_source->run.sales, m_source->seal});
    std::shared_ptr<const TaxInvoiceSource> source = m_source;
    // After a load error the report can hold more rows than there are pages; the index test leaves
    // such a row unfilled.
    page.beforePrint = [source](report::BandOccurrence &o) {
        const int row = o.context().row();
        if (row >= 0 && row < source->pages.size())
            fillTaxInvoicePage(o, source->pages[row]);
    };
    if (!m_source->run.statements)
        return;
    // The key must be built like that of the statements hash, trimmed date followed by trimmed
    // number. An invoice without linked statements gets a default-constructed row source.
    m_report.subRows = [source](const report::PrintContext &c) {
        return source->statements.value(c.text(u"tmdate"_s).trimmed()
                                        + c.text(u"tmno"_s).trimmed());
    };
    m_report.subSection.enabled = true;
    const qreal width = m_report.page.body().width();
    if (m_source->run.halfStatements)
        buildHalfStatements(width);
    else
        buildA4Statements(width);
}

void TaxInvoiceForm::buildA4Statements(qreal width)
{
    std::shared_ptr<const TaxInvoiceSource> source = m_source;
    StatementA4Parts parts;
    parts.linked = true;
    parts.copyCaption = source->run.copyCaption;
    parts.seal = source->seal;
    // The totals start from the invoice's own supply and tax amounts, not from a sum over the
    // statement lines.
    parts.totals = [](const report::PrintContext &c) -> std::array<Decimal, 3> {
        return statementTotals(c.field(u"tmkumk"_s), c.field(u"tmvat"_s));
    };
    parts.site = [source](const report::PrintContext &c) {
        return source->pages.value(c.row()).site;
    };
    parts.refer = [](const report::PrintContext &c) {
        return taxStatementRemarks(c.subRowSource());
    };

    report::SubDetailSection &section = m_report.subSection;
    section.header.name = u"ColumnHeaderBand1"_s;
    // Filled together with the full head and then kept by the section as its continuation header,
    // hence the shared pointer.
    auto shortHead = std::make_shared<report::Band>(report::BandKind::ColumnHeader,
                                                    u"ColumnHeaderBand1Short"_s, 67);
    addStatementA4Head(section.header, *shortHead, width, parts);
    section.headerContinuation = shortHead;
    m_report.subDetail.name = u"QRSubDetail1"_s;
    m_report.subDetail.kind = report::BandKind::SubDetail;
    addStatementA4Line(m_report.subDetail, parts);
    section.footer.name = u"groupFooterBand1"_s;
    addStatementA4Totals(section.footer, width, parts);
    // setStatementBlankRows takes a Group, but the statements sit in a sub-detail section, so a
    // temporary group carries the setting across.
    report::Group blank;
    setStatementBlankRows(blank);
    section.blankRows = blank.blankRows;
}

void TaxInvoiceForm::buildHalfStatements(qreal width)
{
    std::shared_ptr<const TaxInvoiceSource> source = m_source;
    const StatementHalfParts parts{true, false, source->seal};
    report::SubDetailSection &section = m_report.subSection;
    // A sheet holds ten statement rows. The header band prints the sheet with its lines, so the
    // sub-detail band is not set up as it is for A4.
    section.sheetRows = 10;
    section.header.name = u"ChildBand1"_s;
    addStatementHalfSheet(section.header, width, parts);
    section.header.beforePrint = [source, parts](report::BandOccurrence &o) {
        const report::PrintContext &c = o.context();
        const report::RowSource *lines = c.subRowSource();
        if (!lines)
            return;
        // Each occurrence fills only its own slice of the lines, given by first and count, while
        // the remarks are gathered from all of them.
        const report::SubSheet &sheet = c.sheet();
        StatementHalfSheetText text;
        text.date = c.text(u"tmdate"_s);
        text.number = c.text(u"tmno"_s);
        text.site = source->pages.value(c.row()).site;
        text.refer = taxStatementRemarks(lines);
        text.totals = statementTotals(c.field(u"tmkumk"_s), c.field(u"tmvat"_s));
        text.last = sheet.last;
        fillStatementHalfSheet(o, *lines, sheet.first, sheet.count, parts, text);
    };
}

}   // namespace

void registerTaxInvoicePrints()
{
    struct Entry
    {
        QString code;
        bool range;
        bool half;
    };
    const QList<Entry> entries{
        {u"Q501001"_s, false, false},
        {u"Q501000"_s, true, false},
        {u"Q501002"_s, true, true},
    };
    for (const Entry &e : entries) {
        // The entry is captured by value because the list is gone when the factory is called.
        // Q501001 becomes form TfrmQ501001 with report qrptQ501001, and the data is loaded anew
        // for each form created.
        PrintFormRegistry::instance().add(
            u"Tfrm"_s + e.code, u"세금계산서"_s,
            [e](AppContext &ctx, const PrintRequest &request, QObject *owner) {
                return std::make_unique<TaxInvoiceForm>(loadTaxInvoiceSource(ctx, request, owner,
                                                                             e.range, e.half),
                                                        u"qrpt"_s + e.code);
            });
    }
}

}   // namespace korvo
