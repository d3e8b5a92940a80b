#pragma once

// Lays a report out into pages, once. The report's rows are read in order; bands are placed top
// to bottom and a new page starts when the next band does not fit above the page footer (a band
// taller than an empty page is placed anyway and runs over). The page footer of a page is
// prepared when the page starts, so that its height (which its callback may set for that page)
// keeps room at the bottom.
#include "platform/report/bandoccurrence.h"
#include "platform/report/report.h"
#include "platform/report/reportdocument.h"

#include <optional>

namespace korvo::report {

class ReportLayout
{
public:
    explicit ReportLayout(const Report &report);
    ReportDocument run();

private:
    enum class PageStart { First, NewDocument, Overflow, Section };

    void startPage(PageStart how);
    void finishPage();
    qreal room() const { return m_bottom - m_y; }
    ReportPage &page() { return m_doc.pages.last(); }

    // The occurrence of a band for the current row, with its final height; none when the band
    // does not print here (disabled, first page only, print condition, hidden by its callback).
    std::optional<BandOccurrence> resolve(const Band &band);
    qreal measure(BandOccurrence &occurrence) const;
    // Places the occurrence at the current position and then the band's child.
    void place(BandOccurrence &occurrence, bool body);
    void printBand(const Band &band, bool body = true);
    void printBandAfterBlankRows(const Band &band, const BlankRows &blankRows, const Band &rowBand);
    void placeBlankRows(int count, const BlankRows &blankRows, const Band &rowBand);
    void printSubRows(const RowSource &sub);
    void printSubSection(const RowSource &sub);
    void printSubSheets(const RowSource &sub);
    void newSectionPage();
    // A band record starting at the current position; endBand files it and moves below it.
    PageBand beginBand(const QString &name, BandKind kind, qreal height);
    void endBand(PageBand &record, bool body);
    void printGroupHeader(int level);
    void addSums(bool subDetail);
    void resetSums(int fromLevel);

    const Report &m_report;
    ReportDocument m_doc;
    PrintContext m_context;
    QHash<QString, Decimal> m_sums;
    QRectF m_body;
    qreal m_y = 0;
    qreal m_bottom = 0;
    int m_pageNumber = 0;
    bool m_bodyContent = false;
    bool m_inSection = false;      // the page belongs to a sub-detail section
    bool m_afterSection = false;   // a section ended: the next body band starts a new page
    std::optional<BandOccurrence> m_footer;
};

}   // namespace korvo::report
