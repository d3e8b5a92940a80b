#include "platform/report/pagepainter.h"

#include "platform/report/textmeasure.h"

#include <QPaintDevice>
#include <QPainter>

namespace korvo::report {

namespace {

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
    const qreal lineHeight = TextMeasure::lineHeight(item.font);
    const qreal textHeight = lineHeight * item.lines.size();
    qreal y = item.rect.top();
    if (item.alignment & Qt::AlignBottom)
        y = item.rect.bottom() - textHeight;
    else if (item.alignment & Qt::AlignVCenter)
        y = item.rect.top() + (item.rect.height() - textHeight) / 2;
    const int horizontal = int(item.alignment & Qt::AlignHorizontal_Mask);
    for (const QString &line : item.lines) {
        // A line box a little higher than the line, so that glyphs are never clipped at its
        // edges; text wider than the box is clipped at its sides.
        const QRectF box(item.rect.left(), y - lineHeight / 2, item.rect.width(), lineHeight * 2);
        p.drawText(box, horizontal | Qt::AlignVCenter, line);
        y += lineHeight;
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
    case ItemKind::Rectangle: p.drawRect(item.rect); break;
    case ItemKind::Ellipse: p.drawEllipse(item.rect); break;
    case ItemKind::Line: p.drawLine(item.rect.topLeft(), item.rect.bottomRight()); break;
    default: break;
    }
}

} // namespace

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
        case ItemKind::Text: paintText(painter, item, deviceDpi); break;
        case ItemKind::Picture: painter.drawImage(item.rect, item.picture); break;
        default: paintShape(painter, item); break;
        }
    }
    painter.restore();
}

} // namespace korvo::report
