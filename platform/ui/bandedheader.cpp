/*
 * Paints a horizontal header in which some columns share a caption above their own. QHeaderView
 * asks for one section at a time, so a shared cell is never drawn in one go: each of its columns
 * draws the whole cell clipped to its own slice, and the slices join up. The bands are looked up
 * again at each paint, and replacing them triggers both a new layout and a repaint.
 */
#include "platform/ui/bandedheader.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace korvo {

BandedHeader::BandedHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void BandedHeader::setBands(const QList<Band> &bands)
{
    m_bands = bands;
    updateGeometry();
    viewport()->update();
}

const BandedHeader::Band *BandedHeader::bandOf(int logicalIndex) const
{
    // The first match wins if bands overlap, and a band with a count of 0 matches no column. The
    // pointer refers into m_bands, so it does not outlive the next setBands().
    for (const Band &b : m_bands)
        if (logicalIndex >= b.first && logicalIndex < b.first + b.count)
            return &b;
    return nullptr;
}

QSize BandedHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    const int row = fontMetrics().height() + 8;
    // The style's own height is kept when it is already larger than two text rows.
    size.setHeight(std::max(size.height(), 2 * row));
    return size;
}

// One header cell over `rect`, painted only inside `clip` (a band's cell is painted piece by
// piece, one section at a time).
void BandedHeader::paintCell(QPainter *painter, const QRect &rect, const QRect &clip,
                             const QString &text, int logicalIndex) const
{
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.text = text;
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::Middle;
    painter->save();
    painter->setClipRect(clip);
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
}

void BandedHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    const QString caption =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                : QString();
    const Band *band = bandOf(logicalIndex);
    if (!band) {
        paintCell(painter, rect, rect, caption, logicalIndex);
        return;
    }
    // The lower row takes the odd pixel: a height of 41 splits into 20 and 21, leaving no gap.
    const int upper = rect.height() / 2;
    QRect top(rect.left(), rect.top(), rect.width(), upper);
    QRect bottom(rect.left(), rect.top() + upper, rect.width(), rect.height() - upper);
    // The band's cell runs from its first to its last column, wherever they are scrolled.
    const int last = band->first + band->count - 1;
    // With two columns 60 and 80 wide starting at x = 100, the cell runs from 100 to 240. Both
    // columns centre the caption over the same 140 pixels, so its halves meet at 160.
    const int x0 = sectionViewportPosition(band->first);
    const int x1 = sectionViewportPosition(last) + sectionSize(last);
    paintCell(painter, QRect(x0, top.top(), x1 - x0, top.height()), top, band->caption,
              logicalIndex);
    paintCell(painter, bottom, bottom, caption, logicalIndex);
}

}   // namespace korvo
