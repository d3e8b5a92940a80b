#include "platform/report/pagepainter.h"

#include "platform/report/textmeasure.h"

#include <QPaintDevice>
#include <QPainter>

#include <memory>
#include <vector>

namespace korvo::report {

namespace {

// What drawing the texts of one font needs on a device of one resolution, made once: the font
// sized for the device, its metrics and the widths of the texts already measured. A report
// repeats its texts (names, codes, figures) row after row; each is measured once.
class DeviceFont
{
public:
    DeviceFont(const FontSpec &style, qreal deviceDpi, const QPaintDevice *device)
        : style(style)
        , dpi(deviceDpi)
        , font(sizedFont(style, deviceDpi))
        , widths(font, device)
        , lineHeight(TextMeasure::lineHeight(style))
        , baselineOffset((lineHeight - widths.fm.height()) / 2 + widths.fm.ascent())
    { }

    qreal width(const QString &text) { return widths.width(text); }

    const FontSpec style;
    const qreal dpi;
    const QFont font;
    TextWidths widths;
    const qreal lineHeight;
    const qreal baselineOffset;

private:
    // Fonts are sized by the device's resolution; the painter's scale already maps layout
    // units, so the point size is corrected to come out at its size in layout units.
    static QFont sizedFont(const FontSpec &style, qreal deviceDpi)
    {
        QFont f = style.font();
        f.setPointSizeF(style.size * unitsPerInch / deviceDpi);
        return f;
    }
};

// The fonts met so far on this thread (a report uses a handful; a short list compared field by
// field is the fastest lookup).
DeviceFont &deviceFont(const FontSpec &style, qreal deviceDpi, const QPaintDevice *device)
{
    thread_local std::vector<std::unique_ptr<DeviceFont>> fonts;
    for (const std::unique_ptr<DeviceFont> &f : fonts)
        if (f->dpi == deviceDpi && f->style == style)
            return *f;
    fonts.push_back(std::make_unique<DeviceFont>(style, deviceDpi, device));
    return *fonts.back();
}

// The painter's state while a page is painted: a font, pen or brush is set only when it differs
// from the one in place, so that a device that records state (PDF) records each change once.
struct PaintState
{
    const DeviceFont *font = nullptr;
};

// Draws one line from its baseline start. Blanks are not drawn but skipped: the Nanum gothic
// faces draw a blank with the glyph they also use for U+0001, so a drawn blank would read back
// from a PDF as that control character instead of a space.
void drawLine(QPainter &p, DeviceFont &font, qreal x, qreal baseline, const QString &line)
{
    if (!line.contains(u' ')) {
        p.drawText(QPointF(x, baseline), line);
        return;
    }
    int start = 0;
    while (start < line.size()) {
        int end = start;
        while (end < line.size() && line[end] != u' ')
            ++end;
        if (end > start)
            p.drawText(QPointF(x + font.width(line.left(start)), baseline),
                       line.mid(start, end - start));
        start = end + 1;
    }
}

// A solid pen of `color`; the pen in place serves when it is one (text is filled with the pen's
// colour, its width and joins do not matter).
void setTextPen(QPainter &p, const QColor &color)
{
    const QPen &pen = p.pen();
    if (pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern
        && pen.color() == color)
        return;
    p.setPen(color);
}

void paintText(QPainter &p, const PageItem &item, qreal deviceDpi, PaintState &state)
{
    if (item.background.isValid())
        p.fillRect(item.rect, item.background);
    if (item.lines.isEmpty())
        return;
    DeviceFont &font = deviceFont(item.font, deviceDpi, p.device());
    if (state.font != &font) {
        p.setFont(font.font);
        state.font = &font;
    }
    setTextPen(p, item.color.isValid() ? item.color : QColor(Qt::black));
    const qreal lineHeight = font.lineHeight;
    const qreal textHeight = lineHeight * item.lines.size();
    qreal top = item.rect.top();
    if (item.alignment & Qt::AlignBottom)
        top = item.rect.bottom() - textHeight;
    else if (item.alignment & Qt::AlignVCenter)
        top = item.rect.top() + (item.rect.height() - textHeight) / 2;
    for (const QString &line : item.lines) {
        const qreal width = font.width(line);
        qreal x = item.rect.left();
        if (item.alignment & Qt::AlignRight)
            x = item.rect.right() - width;
        else if (item.alignment & Qt::AlignHCenter)
            x = item.rect.left() + (item.rect.width() - width) / 2;
        // Text wider than its box is cut at the box's sides.
        const bool clip = width > item.rect.width() + 0.5;
        if (clip) {
            p.save();
            p.setClipRect(QRectF(item.rect.left(), top - lineHeight, item.rect.width(),
                                 lineHeight * 3),
                          Qt::IntersectClip);
        }
        drawLine(p, font, x, top + font.baselineOffset, line);
        if (clip)
            p.restore();
        top += lineHeight;
    }
}

void paintShape(QPainter &p, const PageItem &item)
{
    if (item.penStyle == Qt::NoPen || item.penWidth <= 0)
        p.setPen(Qt::NoPen);
    else
        p.setPen(QPen(item.penColor, item.penWidth, item.penStyle, Qt::SquareCap, Qt::MiterJoin));
    // A brush equal to the one in place is not set again (the painter compares brushes by
    // identity, not by value).
    const QBrush &brush = p.brush();
    if (!item.brushColor.isValid()) {
        if (brush.style() != Qt::NoBrush)
            p.setBrush(Qt::NoBrush);
    } else if (brush.style() != Qt::SolidPattern || brush.color() != item.brushColor
               || !brush.transform().isIdentity()) {
        p.setBrush(item.brushColor);
    }
    switch (item.kind) {
    case ItemKind::Rectangle:
        p.drawRect(item.rect);
        break;
    case ItemKind::Ellipse:
        p.drawEllipse(item.rect);
        break;
    case ItemKind::Line:
        p.drawLine(item.rect.topLeft(), item.rect.bottomRight());
        break;
    default:
        break;
    }
}

}   // namespace

void PagePainter::scaleToDevice(QPainter &painter)
{
    const qreal dpi = painter.device()->logicalDpiX();
    painter.scale(dpi / unitsPerInch, painter.device()->logicalDpiY() / unitsPerInch);
}

void PagePainter::paint(QPainter &painter, const ReportPage &page)
{
    const qreal deviceDpi = painter.device()->logicalDpiY();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    PaintState state;
    for (const PageItem &item : page.items) {
        switch (item.kind) {
        case ItemKind::Text:
            paintText(painter, item, deviceDpi, state);
            break;
        case ItemKind::Picture:
            painter.drawImage(item.rect, item.picture);
            break;
        default:
            paintShape(painter, item);
            break;
        }
    }
    painter.restore();
}

}   // namespace korvo::report
