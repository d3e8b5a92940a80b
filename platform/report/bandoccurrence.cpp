/*
 * Turns a band definition into one printable instance. The constructor copies the box, colour and
 * visibility of each element and resolves its text from the print context; the setters then find a
 * copy by name and change it, leaving the band untouched. The copies point back to the band's
 * elements, and the occurrence to its band and context, so these must outlive it and the band's
 * element list must not change meanwhile.
 */
#include "platform/report/bandoccurrence.h"

#include "platform/data/values.h"

#include "platform/report/formatmask.h"
#include "platform/report/printcontext.h"

using namespace Qt::StringLiterals;

namespace korvo::report {

namespace {

// Null gives an empty text before either mask is tried, so a missing figure prints blank. A number
// mask takes precedence over an edit mask.
QString elementText(const QVariant &value, const Element &e)
{
    if (value.isNull())
        return {};
    if (!e.numberMask.isEmpty())
        return formatNumber(value, e.numberMask);
    if (!e.editMask.isEmpty())
        return formatEditMask(korvo::valueText(value), e.editMask);
    return korvo::valueText(value);
}

}   // namespace

QString elementText(const Element &e, const PrintContext &context)
{
    switch (e.kind) {
    case ElementKind::Label:
        return e.text;
    case ElementKind::Data:
        return elementText(context.field(e.field), e);
    case ElementKind::Expression:
        // Calling an empty std::function would throw, so an expression element without one shows
        // an empty text.
        return e.expression ? elementText(e.expression(context), e) : QString();
    case ElementKind::System:
        if (e.system == SystemValue::PageNumber)
            return QString::number(context.pageNumber());
        return context.printDate().toString(u"yyyy.MM.dd"_s);
    default:
        return {};
    }
}

BandOccurrence::BandOccurrence(const Band &band, const PrintContext &context)
    : m_band(&band)
    , m_context(&context)
    , m_height(band.height)
{
    m_elements.reserve(band.elements.size());
    for (const Element &e : band.elements) {
        ResolvedElement r;
        r.element = &e;
        r.rect = e.rect;
        r.color = e.color;
        r.visible = e.visible;
        // Shapes and pictures keep an empty text.
        if (e.isText())
            r.text = elementText(e, context);
        m_elements.append(r);
    }
}

ResolvedElement *BandOccurrence::find(const QString &name)
{
    for (ResolvedElement &r : m_elements)
        if (r.element->name.compare(name, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

QString BandOccurrence::text(const QString &name) const
{
    // The cast only reuses the search in find(); nothing is changed here. An unknown name reads
    // the same as an empty text.
    const ResolvedElement *r = const_cast<BandOccurrence *>(this)->find(name);
    return r ? r->text : QString();
}

bool BandOccurrence::setText(const QString &name, const QString &text)
{
    ResolvedElement *r = find(name);
    if (!r)
        return false;
    r->text = text;
    r->textSet = true;
    return true;
}

bool BandOccurrence::setElementVisible(const QString &name, bool visible)
{
    ResolvedElement *r = find(name);
    if (r)
        r->visible = visible;
    // The pointer converts to bool: true when the element was found.
    return r;
}

bool BandOccurrence::setElementRect(const QString &name, const QRectF &rect)
{
    ResolvedElement *r = find(name);
    if (r)
        r->rect = rect;
    return r;
}

bool BandOccurrence::setElementColor(const QString &name, const QColor &color)
{
    ResolvedElement *r = find(name);
    if (r)
        r->color = color;
    return r;
}

}   // namespace korvo::report
