/*
 * Builds elements of each kind from a name and a box, setting what that kind needs and leaving the
 * rest at the defaults. Some builders rest on others: a data text starts as an expression and an
 * ellipse as a rectangle, and each then replaces the kind. A picture file is read whole and passed
 * to the byte loader, so both sources are decoded alike.
 */
#include "platform/report/element.h"

#include <QFile>

namespace korvo::report {

namespace {

Element make(ElementKind kind, const QString &name, const QRectF &rect)
{
    Element e;
    e.kind = kind;
    e.name = name;
    e.rect = rect;
    return e;
}

}   // namespace

Element Element::label(const QString &name, const QString &text, const QRectF &rect)
{
    Element e = make(ElementKind::Label, name, rect);
    e.text = text;
    return e;
}

Element Element::data(const QString &name, const QString &field, const QRectF &rect,
                      const QString &numberMask)
{
    // Reuses expr() for the mask and its right alignment. The function stays empty, because a Data
    // element takes its value from the field.
    Element e = expr(name, {}, rect, numberMask);
    e.kind = ElementKind::Data;
    e.field = field;
    return e;
}

Element Element::expr(const QString &name, std::function<QVariant(const PrintContext &)> value,
                      const QRectF &rect, const QString &numberMask)
{
    Element e = make(ElementKind::Expression, name, rect);
    e.expression = std::move(value);
    e.numberMask = numberMask;
    // Masked figures are right-aligned so that their digits line up; aligned() can still change
    // this afterwards.
    if (!numberMask.isEmpty())
        e.alignment = Qt::AlignRight | Qt::AlignTop;
    return e;
}

Element Element::systemValue(const QString &name, SystemValue value, const QRectF &rect)
{
    Element e = make(ElementKind::System, name, rect);
    e.system = value;
    e.alignment = Qt::AlignRight | Qt::AlignTop;
    return e;
}

Element Element::rectangle(const QString &name, const QRectF &rect, const QColor &fill)
{
    Element e = make(ElementKind::Rectangle, name, rect);
    e.brushColor = fill;
    return e;
}

Element Element::ellipse(const QString &name, const QRectF &rect, const QColor &fill)
{
    Element e = rectangle(name, rect, fill);
    e.kind = ElementKind::Ellipse;
    return e;
}

Element Element::line(const QString &name, const QPointF &from, const QPointF &to)
{
    // The rect keeps the line's direction: from (10,20) to (50,5) gives width 40 and height -15.
    // Normalizing it would turn the line into the other diagonal.
    return make(ElementKind::Line, name, QRectF(from, to));
}

Element Element::image(const QString &name, const QImage &picture, const QRectF &rect)
{
    Element e = make(ElementKind::Picture, name, rect);
    e.picture = picture;
    return e;
}

QImage Element::pictureFromFile(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened gives a null image, the same result as bytes that cannot be
    // decoded.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return pictureFromBytes(file.readAll());
}

QImage Element::pictureFromBytes(const QByteArray &bytes)
{
    QImage image;
    // No format is passed, so QImage detects it from the bytes themselves and a file's extension
    // plays no part.
    if (!image.loadFromData(bytes))
        return {};
    return image;
}

}   // namespace korvo::report
