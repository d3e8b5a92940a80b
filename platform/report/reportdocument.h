#pragma once

// A laid-out report: its pages as display lists. Each page holds the bands placed on it and the
// items they drew, in page coordinates (layout units from the paper's top left corner). Preview,
// print and PDF paint the same pages; dump() writes them as text, one line per page, band and item.
#include "platform/report/band.h"
#include "platform/report/fontspec.h"
#include "platform/report/pagesetup.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>

namespace korvo::report {

enum class ItemKind { Text, Rectangle, Ellipse, Line, Picture };

struct PageItem
{
    ItemKind kind = ItemKind::Text;
    QString name;
    QRectF rect;
    // Text: its lines as laid out, font, colour, alignment inside rect, background.
    QStringList lines;
    FontSpec font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor background;
    bool cut = false;   // the box of fixed height could not show every line; the rest is left out
    // Shapes
    QColor penColor = Qt::black;
    qreal penWidth = 1.0;
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor brushColor;
    // Picture
    QImage picture;
};

}   // namespace korvo::report

// Pages hold thousands of items; they move in memory as plain bytes.
Q_DECLARE_TYPEINFO(korvo::report::PageItem, Q_RELOCATABLE_TYPE);

namespace korvo::report {

struct PageBand
{
    QString name;
    BandKind kind = BandKind::Detail;
    qreal top = 0;
    qreal height = 0;
    int firstItem = 0;
    int itemCount = 0;
};

struct ReportPage
{
    QList<PageBand> bands;
    QList<PageItem> items;
};

class ReportDocument
{
public:
    QString title;
    PageSetup page;
    QList<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.isEmpty(); }
    // All text of a page, line by line, in drawing order.
    QStringList pageText(int pageIndex) const;
    QString dump() const;
};

}   // namespace korvo::report
