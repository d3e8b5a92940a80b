#pragma once

// One printing of a band: its elements with the texts of this row, their boxes and visibility,
// and the band's height and visibility. A band's beforePrint callback receives it and may change
// any of these; the change holds for this occurrence only.
#include "platform/report/band.h"

namespace korvo::report {

struct ResolvedElement
{
    const Element *element = nullptr;
    QString text;
    QRectF rect;
    QColor color;
    bool visible = true;
    bool textSet = false;   // text given by a callback
};

class BandOccurrence
{
public:
    BandOccurrence(const Band &band, const PrintContext &context);

    const Band &band() const { return *m_band; }
    const PrintContext &context() const { return *m_context; }

    qreal height() const { return m_height; }
    void setHeight(qreal height) { m_height = height; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Element changes by name (ignoring case); false when the band has no such element.
    QString text(const QString &name) const;
    bool setText(const QString &name, const QString &text);
    bool setElementVisible(const QString &name, bool visible);
    bool setElementRect(const QString &name, const QRectF &rect);
    bool setElementColor(const QString &name, const QColor &color);
    ResolvedElement *find(const QString &name);

    QList<ResolvedElement> &elements() { return m_elements; }
    const QList<ResolvedElement> &elements() const { return m_elements; }

private:
    const Band *m_band;
    const PrintContext *m_context;
    QList<ResolvedElement> m_elements;
    qreal m_height;
    bool m_visible = true;
};

// The text an element shows for the context (data under its mask, expression value, system value).
QString elementText(const Element &element, const PrintContext &context);

}   // namespace korvo::report
