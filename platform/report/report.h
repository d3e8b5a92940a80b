#pragma once

// A report definition: page, rows and bands. Fill it, then lay it out once with ReportLayout; the
// resulting pages serve preview, print and PDF alike.
//
// Order on a page: page header, column header, then the body (group headers, details with their
// sub-details, group footers, summary), the page footer at the bottom. Groups are nested, the
// first the outermost; a group breaks when its key (the text of its key fields joined, or its key
// function) changes. Sums add a field or an expression over the rows and restart when their group
// starts (resetGroup = index of the group; -1 for the whole report); read inside a detail band
// they are running values that include the current row.
#include "platform/report/band.h"
#include "platform/report/pagesetup.h"
#include "platform/report/printcontext.h"
#include "platform/report/rowsource.h"

#include <QDate>
#include <optional>

namespace korvo::report {

// Ruled blank rows that fill the page down to the footer block: copies of the detail band's
// rectangles, one row per detail-band height, the marker text on the first of them.
struct BlankRows
{
    bool enabled = false;
    std::optional<Element> marker;
};

struct Group
{
    QString name;
    QStringList keyFields;
    std::function<QString(const PrintContext &)> key;   // used instead of keyFields when set
    Band header{BandKind::GroupHeader, {}};
    Band footer{BandKind::GroupFooter, {}};
    bool newPage = false;   // each group starts on a new page, under the full column header
    BlankRows blankRows;    // filled after the group's last detail, before its footer

    QString keyFor(const PrintContext &context) const;
};

// The sub-detail rows of a main row printed as a section of their own instead of one band per
// row after the detail. The section starts a new page and keeps its pages: on its first page
// its header stands where the column header would, on later pages its continuation header (the
// header again when there is none); the report's column header is left out on them. After its
// last row come ruled blank rows counted from the sub-detail band (when enabled) and its footer;
// whatever follows the section starts a new page. A main row without sub rows has no section.
//
// With sheetRows > 0 the section prints as sheets instead: for each run of sheetRows sub rows a
// new page holding the header band once, which reads the run from PrintContext::sheet(); no
// sub-detail bands, no footer.
struct SubDetailSection
{
    bool enabled = false;
    Band header{BandKind::ColumnHeader, {}};
    std::shared_ptr<Band> headerContinuation;
    Band footer{BandKind::GroupFooter, {}};
    BlankRows blankRows;
    int sheetRows = 0;
};

struct SumDef
{
    QString name;
    QString field;                                         // the field added ...
    std::function<QVariant(const PrintContext &)> value;   // ... or this value, when set
    int resetGroup = -1;
    bool overSubDetail = false;   // adds the sub-detail rows instead of the main rows
};

class Report
{
public:
    QString title;   // also the preview caption and the print job's name
    PageSetup page;
    bool printIfEmpty = false;
    QDate printDate = QDate::currentDate();

    RowSource rows;
    Band pageHeader{BandKind::PageHeader, {}};
    Band pageFooter{BandKind::PageFooter, {}};
    Band columnHeader{BandKind::ColumnHeader, {}};
    // Printed instead of the column header on the later pages of one document (the report, or a
    // group that starts on a new page); none: the column header repeats.
    std::shared_ptr<Band> columnHeaderContinuation;
    QList<Group> groups;
    Band detail{BandKind::Detail, {}};
    Band subDetail{BandKind::SubDetail, {}};
    // The sub-detail rows of the current main row.
    std::function<RowSource(const PrintContext &)> subRows;
    SubDetailSection subSection;   // off: one sub-detail band per sub row right after the detail
    Band summary{BandKind::Summary, {}};
    BlankRows summaryBlankRows;   // filled after the last detail, before the summary
    QList<SumDef> sums;

    Group &addGroup(const QString &name, const QStringList &keyFields);
    void addSum(const QString &name, const QString &field, int resetGroup = -1);
    // Any band by name (ignoring case), child bands included; null when none or for an empty name.
    Band *band(const QString &name);
};

}   // namespace korvo::report
