/*
 * Supports changes to a band's layout: elements are found by name, a child band is made on first
 * request, and a band can gain height while chosen elements move down.
 */
#include "platform/report/band.h"

using namespace Qt::StringLiterals;

namespace korvo::report {

QString bandKindName(BandKind kind)
{
    switch (kind) {
    case BandKind::PageHeader:
        return u"pageHeader"_s;
    case BandKind::PageFooter:
        return u"pageFooter"_s;
    case BandKind::ColumnHeader:
        return u"columnHeader"_s;
    case BandKind::GroupHeader:
        return u"groupHeader"_s;
    case BandKind::GroupFooter:
        return u"groupFooter"_s;
    case BandKind::Detail:
        return u"detail"_s;
    case BandKind::SubDetail:
        return u"subDetail"_s;
    case BandKind::Summary:
        return u"summary"_s;
    case BandKind::Child:
        return u"child"_s;
    }
    return {};
}

// The first match wins, so a duplicate name hides later elements. The pointer holds only until the
// elements list is changed.
Element *Band::element(const QString &elementName)
{
    for (Element &e : elements)
        if (e.name.compare(elementName, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

const Element *Band::element(const QString &elementName) const
{
    return const_cast<Band *>(this)->element(elementName);
}

Band &Band::childBand(const QString &childName)
{
    // An existing child is returned unchanged and childName is then ignored. Without a name, the
    // child of "detail" is called "detailChild".
    if (!child)
        child = std::make_shared<Band>(BandKind::Child,
                                       childName.isEmpty() ? name + u"Child"_s : childName);
    return *child;
}

void Band::grow(qreal d, const std::function<bool(const Element &)> &moves)
{
    height += d;
    // Boxes are shifted, not resized; a negative d lowers the height and moves the chosen elements
    // up.
    for (Element &e : elements)
        if (moves(e))
            e.rect.translate(0, d);
}

}   // namespace korvo::report
