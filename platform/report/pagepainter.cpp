#include "platform/report/pagepainter.h"

#include "platform/report/textmeasure.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace korvo::report {

namespace {

// Draws one line from its baseline start. Blanks are not drawn but skipped: the Nanum gothic
// faces draw a blank with the glyph they also use for U+0001, so a drawn blank would read back
// from a PDF as that control character instead of a space.
void drawLine(QPainter &p, const QFontMetricsF &fm, qreal x, qreal baseline, const QString &line)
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
            p.drawText(QPointF(x + fm.horizontalAdvance(line.left(start)), baseline),
                       line.mid(start, end - start));
        start = end + 1;
    }
}

void paintText(QPainter &p, const PageItem &item, qreal deviceDpi)
{
    if (item.background.isValid())
        p.fillRect(item.rect, item.background);
    if (item.lines.isEmpty())
        return;
    QFont font = item.font.font();
    // Fonts are sized by the device's resolution; the painter's scale already maps layout units,
    // so the point size is corrected to come out at its size in layout units.
    font.setPointSizeF(item.font.size * unitsPerInch / deviceDpi);
    p.setFont(font);
    p.setPen(item.color);
    const QFontMetricsF fm(font, p.device());
    const qreal lineHeight = TextMeasure::lineHeight(item.font);
    const qreal textHeight = lineHeight * item.lines.size();
    qreal top = item.rect.top();
    if (item.alignment & Qt::AlignBottom)
        top = item.rect.bottom() - textHeight;
    else if (item.alignment & Qt::AlignVCenter)
        top = item.rect.top() + (item.rect.height() - textHeight) / 2;
    const qreal baselineOffset = (lineHeight - fm.height()) / 2 + fm.ascent();
    for (const QString &line : item.lines) {
        const qreal width = fm.horizontalAdvance(line);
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
        drawLine(p, fm, x, top + baselineOffset, line);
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
    p.setBrush(item.brushColor.isValid() ? QBrush(item.brushColor) : QBrush(Qt::NoBrush));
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
    for (const PageItem &item : page.items) {
        switch (item.kind) {
        case ItemKind::Text:
            paintText(painter, item, deviceDpi);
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
