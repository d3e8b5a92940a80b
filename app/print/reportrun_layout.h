#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace korvo {

// Geometry of the page head and page foot that every print form shares: approval boxes, the
// title box with its shadow, print date, page number and the footer items. Pure functions from
// band sizes, texts and options to a list of items with their boxes, all in report layout pixels
// (1/96 inch). The report runner turns the items into elements of the print form's bands.

struct LayoutBox
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const LayoutBox &) const = default;
};

enum class HeadItemKind { Shape, Label, PageNumber, Picture };

// One element that the runner adds to a band. Items are listed in drawing order (later items
// lie on top of earlier ones).
struct HeadItem
{
    QString name;   // component name ("shpSign01", "qlblTitle", ...)
    HeadItemKind kind = HeadItemKind::Label;
    LayoutBox box;
    QString text;   // caption of a label; file name of a picture
    int fontSize = 9;
    bool bold = false;
    bool rightAligned = false;   // labels are centred, the page number is right-aligned
    bool wordWrap = true;
    unsigned int brush = 0xffffffu;   // fill of a shape, 0xRRGGBB
    bool printed = true;              // shown and enabled
};

// Text measurement and the byte length of a text in the Korean double-byte code page. The runner
// passes the engine's measurement; tests pass simple stand-ins.
struct HeadMetrics
{
    // Size of a text laid out auto-sized in the report font (lines split at "\r" or "\n").
    std::function<QSize(const QString &text, int pointSize, bool bold)> textSize;
    std::function<int(const QString &text)> byteLength;
};

// An approval line as the report centre hands it over: whether its switch is ticked and the
// approvers' titles in order.
struct ApprovalLine
{
    bool ticked = false;
    QStringList titles;
};

// Most approvers one line prints; further names are left out.
inline constexpr int kMaxApprovers = 8;

struct HeadSpec
{
    int bandWidth = 0;
    int bandHeight = 0;
    bool fromCentre = false;   // the report centre prints (approvals, switches); else a window
    ApprovalLine line1;
    ApprovalLine line2;
    QString title;
    QString printDate;           // "yyyymmdd"
    bool showPrintDate = true;   // centre switches; a window always shows both
    bool showPageNumber = true;
};

struct HeadPlan
{
    QList<HeadItem> items;
    int bandHeight = 0;   // the head band's height after growing
    int growth = 0;       // how far the band grew; the form's own head items move down by it
};

HeadPlan planReportHead(const HeadSpec &req, const HeadMetrics &metrics);

// Footer items of the report centre: 0 ISO text, 1 company name with the logo, 2 paper text.
struct FooterSlot
{
    bool ticked = true;
    int item = 0;
};

struct FootSpec
{
    int bandWidth = 0;
    int bandHeight = 0;
    bool fromCentre = false;
    QString companyName;   // a window: the signed-in company; the centre: the company row
    QString isoText;       // roisono
    QString paperText;     // ropsize
    QString posIso;        // roposiso: "0" left, "1" centre, "2" right; empty is left
    QString posName;       // roposename
    QString posPaper;      // ropospsize
    QString logoFile;      // empty: no logo
    QSize logoSize;        // the picture's own size
    std::array<FooterSlot, 3> slots{{{true, 0}, {true, 1}, {true, 2}}};   // left, centre, right
};

QList<HeadItem> planReportFoot(const FootSpec &req, const HeadMetrics &metrics);

// "yyyymmdd" written as year "." month "." day.
QString printDateText(const QString &yyyymmdd);

// True for the names of the items the runner adds; the form's own head items are the others.
bool isCommonHeadItem(const QString &name);

// Page margin in millimetres from an option column; empty (or not a number) gives 10.
int marginOrDefault(const QString &column);

struct PageRange
{
    int first = 0;   // 0 and 0: all pages
    int last = 0;
    bool operator==(const PageRange &) const = default;
};

// The page range of the centre's "전체" / "선택" choice; the last page is raised to the first.
PageRange pageRangeFor(bool all, bool selected, double fromPage, double toPage);

}   // namespace korvo
