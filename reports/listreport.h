#pragma once

// The list reports of the report centre: each form is a description (title, paper, columns,
// groups with their footers, head lines, period label, zero-row test) and a query with every
// value a parameter. One print form class (reports/listreport.cpp) reads the rows, drops the
// zero rows when the centre asks, and lays the report out: column captions on grey 221,
// subtotal and total rows on grey 235, the runner's head and foot on the bands "qbndPHead" and
// "qbndPFoot".
//
// A form registers itself with registerListReport(code, caption, build); the runner then creates
// it as "Tfrm" + code and finds its report as "qrpt" + code.
#include "app/print/reportrun.h"
#include "platform/data/connection.h"
#include "platform/data/result.h"
#include "platform/report/rowsource.h"
#include "platform/ui/displayformat.h"

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace korvo {

// Masks of the list reports.
inline const QString kListQtyMask = QString::fromUtf16(kQuantityFormatWithZero);   // quantities
inline const QString kListAmountMask = QStringLiteral("###,###,###,##0");   // amounts of a row
inline const QString kListSumMask = QStringLiteral("#,##0");                // subtotals and totals

// What a form's description and query are made from: the signed-in member and user, the centre's
// choices and the member's price names.
struct ListRun
{
    QString memberId;
    QString userId;
    ReportCentreChoices choices;
    std::array<QString, 8> uprNames;

    // Period keys: year, month, day and number joined (shorter when the report hides a part);
    // dates: year, month and day only.
    QString fromKey() const;
    QString toKey() const;
    QString fromDate() const;
    QString toDate() const;
};

// One printed column. A row prints on as many lines as its columns reach: a column stands on
// `line` (0 the upper) and covers `lines` lines from there (a cell as high as the row covers them
// all). Columns of each line are placed left to right in their order; a column over several
// lines starts after the furthest of them. In the caption row a column without a caption of its
// own under one of the same place and width extends that caption cell.
struct ListColumn
{
    QString caption;   // caption cell; "\n" breaks it
    QString field;     // row field; empty prints an empty cell
    int width = 60;    // layout units (1/96 inch)
    QString mask;      // number mask of a row; empty: text, left-aligned
    int line = 0;
    int lines = 1;
    bool summed = false;   // summed in group footers and the summary (mask kListSumMask)
    QString over;          // caption spanning the adjacent columns with the same text ("월 계")
    QString editMask;      // edit mask of a text ("!9999.99.99;0; ")
    bool lastInGroup = false;   // group footers print the value of the group's last row

    static ListColumn text(const QString &caption, const QString &field, int width)
    {
        ListColumn c;
        c.caption = caption;
        c.field = field;
        c.width = width;
        return c;
    }
    static ListColumn number(const QString &caption, const QString &field, int width,
                             const QString &mask)
    {
        ListColumn c = text(caption, field, width);
        c.mask = mask;
        return c;
    }
    // An empty cell (no caption, no field) that keeps a line of a multi-line row ruled.
    static ListColumn blank(int width, int printedLine)
    {
        return text({}, {}, width).onLine(printedLine);
    }
    ListColumn &sum()
    {
        summed = true;
        return *this;
    }
    ListColumn &under(const QString &caption)
    {
        over = caption;
        return *this;
    }
    ListColumn &onLine(int printedLine)
    {
        line = printedLine;
        return *this;
    }
    ListColumn &onLines(int first, int count)
    {
        line = first;
        lines = count;
        return *this;
    }
    ListColumn &edited(const QString &mask)
    {
        editMask = mask;
        return *this;
    }
    ListColumn &closing()
    {
        lastInGroup = true;
        return *this;
    }
};

// A break of the rows. Each level may start a new page and print a footer row that sums the
// summed columns of its rows under its caption.
struct ListGroup
{
    QStringList keys;   // row fields whose change starts a new group
    bool newPage = false;
    QString footerCaption;    // empty: no footer
    int footerFromRows = 0;   // the footer prints only after a group of at least this many rows
};

// A line of the page head ("창    고 : 전 체"): the caption, then the fixed text or the field of
// the page's first row.
struct ListHeadLine
{
    QString caption;       // "창    고 :", "거 래 처 :", "현    장 :"
    QString field;         // read from the first row of the page ...
    QString fixed;         // ... or this text ("전 체")
    bool period = false;   // ... or the period label ("작업일자 : 2024.01.01( 0001 ) ~ ...")

    // The report's period as a line of the head ("qlblPeriod") instead of centred under the title.
    static ListHeadLine periodLine(const QString &caption)
    {
        ListHeadLine l;
        l.caption = caption;
        l.period = true;
        return l;
    }
};

enum class ListPeriod {
    None,
    KeysWithNumbers,   // "2024.01.01( 0001 ) ~ 2024.01.31( 9999 )"
    DatesOnly,         // "2024.01.01 ~ 2024.01.31"
    WorkYear,          // "작업년도 : 2024 년"
};

struct ListQuery
{
    QString sql;
    QVariantList params;
};

struct ListReportDef
{
    QString designTitle;   // the form's design name (the printed title is the centre's)
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    QList<ListColumn> columns;
    QList<ListGroup> groups;   // outermost first
    QString summaryCaption;    // empty: no summary row
    QList<ListHeadLine> headLines;
    ListPeriod period = ListPeriod::None;
    QString orderLabel;   // "< 명칭순 >" / "< 코드순 >" at the head's right; empty: none
    // The rows are kept only when one of these fields is not zero, when the centre's "0 일때"
    // asks for it (ReportCentreChoices::zeroRowsHidden). Empty: every row prints.
    QStringList zeroFields;
    ListQuery query;
    // Optional step over the query's rows before the zero test (added columns, site names, ...);
    // the connection is the member's. Answers an error text, or empty.
    std::function<QString(Connection &, report::RowSource &)> prepare;
};

using ListReportBuild = std::function<ListReportDef(const ListRun &)>;

// What a list form may do to the report centre once its run is over, implemented by the centre.
class ListReportCentre
{
public:
    virtual ~ListReportCentre() = default;
    // Empties the material search box and hides its panel.
    virtual void clearMaterialSearch() = 0;
};

// A form's closing step on the centre that ran it.
using ListReportClose = std::function<void(ListReportCentre &)>;

// Registers the form "Tfrm" + code (report "qrpt" + code) with the runner, with its closing step.
void registerListReport(const QString &code, const QString &caption, ListReportBuild build,
                        ListReportClose close = {});

// The codes of the registered list forms, in order, and the description a code builds for a run
// (none for a code not registered); for tests and the benchmark.
QStringList listReportCodes();
std::optional<ListReportDef> listReportDef(const QString &code, const ListRun &run);

// The closing step of the list form "Tfrm" + code on the centre, after every run of it (printed,
// shown, or ended without rows); nothing for a form without one or another form.
void closeListReport(const QString &code, ListReportCentre &centre);

// The period label of the head as the description asks for it.
QString listPeriodText(ListPeriod period, const ReportCentreChoices &choices);

// True when the row holds a non-zero value in one of the fields (nulls count as 0).
bool listRowHasValue(const report::RowSource &rows, int row, const QStringList &fields);

// The report a description lays out over the given rows, with the head band "qbndPHead", the
// foot band "qbndPFoot", the column header "qbndColumn", the detail "qbndDetail", group footers
// "qbndGFoot1" ... and the summary "qbndSummary". Exposed for tests and the benchmark.
std::unique_ptr<report::Report> listReport(const ListReportDef &def, const ListRun &run,
                                           report::RowSource rows);

// The rows of a description: its query on the connection, its preparation and the zero test.
// An error answers the server's message.
Result<report::RowSource> listRows(Connection &conn, const ListReportDef &def, const ListRun &run);

}   // namespace korvo
