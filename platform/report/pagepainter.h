#pragma once

// Paints one laid-out page. The painter's coordinates must be layout units (1/96 inch) from the
// paper's top left corner; the painter may be scaled to any device (screen image, printer, PDF).
#include "platform/report/reportdocument.h"

class QPainter;

namespace korvo::report {

class PagePainter
{
public:
    static void paint(QPainter &painter, const ReportPage &page);
    // Scales the painter so that layout units map onto a device of the given dots per inch.
    static void scaleToDevice(QPainter &painter);
};

}   // namespace korvo::report
