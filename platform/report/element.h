#pragma once

// One element of a band: a label, a data text (a row field under a mask), an expression, a
// system value, a rectangle, an ellipse, a line or a picture. Positions are layout units relative
// to the band's top left corner. Elements are plain values; builders below set the usual defaults.
#include "platform/report/fontspec.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QVariant>

#include <functional>

namespace korvo::report {

class PrintContext;

enum class ElementKind { Label, Data, Expression, System, Rectangle, Ellipse, Line, Picture };
enum class SystemValue { PageNumber, PrintDate };

struct Element
{
    ElementKind kind = ElementKind::Label;
    QString name;
    QRectF rect;

    // Texts
    QString text;                                               // label caption
    QString field;                                              // data text: the row field
    std::function<QVariant(const PrintContext &)> expression;   // expression: its value
    SystemValue system = SystemValue::PageNumber;
    QString numberMask;   // "#,##0", ...
    QString editMask;     // "!9999.99.99;0; "
    FontSpec font;
    QColor color = Qt::black;
    QColor background;   // invalid: transparent
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool autoSize = false;   // the box takes the size of its text
    bool wordWrap = false;   // long lines wrap inside the box
    bool stretch = false;    // the box (and its band) grows to show every wrapped line
    // A one-line text wider than its box is drawn in a font small enough to show it whole (a
    // figure never loses a digit or its sign), never below kShrinkFloor points. A text under a
    // number mask always does. A wrapped text (wordWrap) that may shrink takes a font small
    // enough for all its lines to fit the box's height; so does a one-line text (not under a
    // mask) that is too wide for its box even at the floor: its lines then fill the box.
    bool shrinkToFit = false;
    static constexpr qreal kShrinkFloor = 4.0;

    // Shapes: outline and fill. A line runs from the rect's top left to its bottom right.
    QColor penColor = Qt::black;
    qreal penWidth = 1.0;
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor brushColor;   // invalid: no fill

    // Pictures: drawn scaled into the rect, or at their own size with autoSize.
    QImage picture;

    bool visible = true;
    bool firstPageOnly = false;   // printed on the report's first page only
    // An expression evaluated again when its band is placed on the page, where the context
    // tells whether the band is the first of its kind there (firstOfKindOnPage).
    bool placeTime = false;

    bool isText() const { return kind <= ElementKind::System; }

    static Element label(const QString &name, const QString &text, const QRectF &rect);
    static Element data(const QString &name, const QString &field, const QRectF &rect,
                        const QString &numberMask = {});
    static Element expr(const QString &name, std::function<QVariant(const PrintContext &)> value,
                        const QRectF &rect, const QString &numberMask = {});
    static Element systemValue(const QString &name, SystemValue value, const QRectF &rect);
    static Element rectangle(const QString &name, const QRectF &rect, const QColor &fill = {});
    static Element ellipse(const QString &name, const QRectF &rect, const QColor &fill = {});
    static Element line(const QString &name, const QPointF &from, const QPointF &to);
    static Element image(const QString &name, const QImage &picture, const QRectF &rect);

    // Pictures from a file or from bytes (JPEG, BMP, PNG); a file that is missing or cannot be
    // read gives an empty picture.
    static QImage pictureFromFile(const QString &fileName);
    static QImage pictureFromBytes(const QByteArray &bytes);

    // Chainable setters for the common text settings.
    Element &withFont(const FontSpec &f)
    {
        font = f;
        return *this;
    }
    Element &withFont(qreal size, bool bold = false)
    {
        font.size = size;
        font.bold = bold;
        return *this;
    }
    Element &aligned(Qt::Alignment a)
    {
        alignment = a;
        return *this;
    }
    Element &wrapped(bool on = true)
    {
        wordWrap = on;
        return *this;
    }
    Element &shrinking(bool on = true)
    {
        shrinkToFit = on;
        return *this;
    }
};

}   // namespace korvo::report
