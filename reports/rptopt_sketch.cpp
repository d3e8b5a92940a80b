/*
 * Paints a miniature page with its top, left and bottom margins as shaded strips and grey lines in
 * place of text. setMargins stores the three values and asks for a repaint, and paintEvent works
 * out all positions afresh from them and the current widget size.
 */
#include "reports/rptopt_sketch.h"

#include <QPainter>

namespace korvo {

RptPageSketch::RptPageSketch(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(120, 160);
}

void RptPageSketch::setMargins(int top, int left, int bottom)
{
    m_top = top;
    m_left = left;
    m_bottom = bottom;
    update();
}

void RptPageSketch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // drawRect's outline reaches one pixel beyond the rectangle at the right and bottom, so 3
    // there and 2 at the other sides leave an even border.
    const QRect page = rect().adjusted(2, 2, -3, -3);
    p.fillRect(page, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(page);
    const QColor strip(200, 200, 230);
    p.fillRect(QRect(page.left() + 1, page.top() + 1, page.width() - 1, m_top), strip);
    p.fillRect(QRect(page.left() + 1, page.bottom() - m_bottom, page.width() - 1, m_bottom), strip);
    p.fillRect(QRect(page.left() + 1, page.top() + 1 + m_top, m_left,
                     page.height() - 1 - m_top - m_bottom),
               strip);
    p.setPen(Qt::darkGray);
    const QRect body(page.left() + 1 + m_left, page.top() + 1 + m_top, page.width() - 1 - m_left,
                     page.height() - 1 - m_top - m_bottom);
    for (int y = body.top() + 8; y < body.bottom() - 4; y += 10)
        p.drawLine(body.left() + 6, y, body.right() - 6, y);
}

}   // namespace korvo
