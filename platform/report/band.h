#pragma once

// A horizontal strip of a report page and its elements. What a band is (page header, detail,
// group footer, ...) is given by where the report holds it. Heights and positions are layout
// units. A band may have a child band, printed right after it each time it prints.
#include "platform/report/element.h"

#include <QList>

#include <functional>
#include <memory>

namespace korvo::report {

class BandOccurrence;
class PrintContext;

enum class BandKind {
    PageHeader,
    PageFooter,
    ColumnHeader,
    GroupHeader,
    GroupFooter,
    Detail,
    SubDetail,
    Summary,
    Child
};

QString bandKindName(BandKind kind);

struct Band
{
    Band() = default;
    Band(BandKind k, const QString &n, qreal h = 0)
        : kind(k)
        , name(n)
        , height(h)
    { }

    BandKind kind = BandKind::Detail;
    QString name;
    qreal height = 0;
    QList<Element> elements;
    QColor background;   // invalid: no fill
    bool enabled = true;
    bool firstPageOnly = false;   // printed on the report's first page only
    // Printed only when this answers true (no predicate: always).
    std::function<bool(const PrintContext &)> printIf;
    // Called for each occurrence before it is placed; may change texts, visibility and height of
    // that occurrence only.
    std::function<void(BandOccurrence &)> beforePrint;
    std::shared_ptr<Band> child;

    Element &add(const Element &e)
    {
        elements.append(e);
        return elements.last();
    }
    Element *element(const QString &elementName);
    const Element *element(const QString &elementName) const;
    // The child band, made when missing.
    Band &childBand(const QString &childName = {});
    // Makes the band d units higher and moves down every element for which moves() answers true.
    void grow(qreal d, const std::function<bool(const Element &)> &moves);
    // True when the band prints anything at all.
    bool isActive() const { return enabled && (height > 0 || !elements.isEmpty() || beforePrint); }
};

}   // namespace korvo::report
