/*
 * Writes a laid-out document as plain text, either the words of one page or a full listing of
 * pages, bands and items. The listing follows each band's run of items in the page's list, and the
 * small helpers above it format one item each by its kind. Sizes are rounded on the way out, so
 * the text describes the layout but cannot restore it.
 */
#include "platform/report/reportdocument.h"

using namespace Qt::StringLiterals;

namespace korvo::report {

namespace {

// Rounds to a tenth, so tiny measuring differences do not show: 12.34 becomes 123 and then 12.3,
// while 12.0 prints as 12.
QString num(qreal v)
{
    return QString::number(qRound(v * 10) / 10.0);
}

QString box(const QRectF &r)
{
    return num(r.left()) + u',' + num(r.top()) + u' ' + num(r.width()) + u'x' + num(r.height());
}

// Any alignment that is neither right nor centred, justified text included, reads as L.
QChar alignmentLetter(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return u'R';
    if (a & Qt::AlignHCenter)
        return u'C';
    return u'L';
}

QString itemLine(const PageItem &item)
{
    switch (item.kind) {
    case ItemKind::Text: {
        QString font = item.font.family + u' ' + num(item.font.size);
        if (item.font.bold)
            font += u'b';
        if (item.font.underline)
            font += u'u';
        return u"text %1 %2 %3 %4 \"%5\""_s.arg(item.name, box(item.rect), font)
            .arg(alignmentLetter(item.alignment))
            .arg(item.lines.join(u'|'));
    }
    case ItemKind::Rectangle:
    case ItemKind::Ellipse: {
        QString s = (item.kind == ItemKind::Rectangle ? u"rect %1 %2"_s : u"ellipse %1 %2"_s)
                        .arg(item.name, box(item.rect));
        if (item.brushColor.isValid())
            s += u" fill="_s + item.brushColor.name();
        return s;
    }
    case ItemKind::Line:
        return u"line %1 %2"_s.arg(item.name, box(item.rect));
    case ItemKind::Picture:
        return u"picture %1 %2 %3x%4px"_s.arg(item.name, box(item.rect))
            .arg(item.picture.width())
            .arg(item.picture.height());
    }
    return {};
}

}   // namespace

QStringList ReportDocument::pageText(int pageIndex) const
{
    QStringList out;
    // An index outside the pages gives an empty list, the same as a page without text.
    if (pageIndex < 0 || pageIndex >= pages.size())
        return out;
    for (const PageItem &item : pages[pageIndex].items)
        if (item.kind == ItemKind::Text)
            out << item.lines.join(u' ');
    return out;
}

QString ReportDocument::dump() const
{
    QString out;
    for (int p = 0; p < pages.size(); ++p) {
        out += u"page %1\n"_s.arg(p + 1);
        for (const PageBand &band : pages[p].bands) {
            out += u"  band %1 %2 top=%3 height=%4\n"_s.arg(bandKindName(band.kind), band.name,
                                                            num(band.top), num(band.height));
            for (int i = band.firstItem; i < band.firstItem + band.itemCount; ++i)
                out += u"    "_s + itemLine(pages[p].items[i]) + u'\n';
        }
    }
    return out;
}

}   // namespace korvo::report
