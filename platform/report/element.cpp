#include "platform/report/element.h"

#include <QFile>

namespace korvo::report {

Element Element::label(const QString &name, const QString &text, const QRectF &rect)
{
    Element e;
    e.kind = ElementKind::Label;
    e.name = name;
    e.text = text;
    e.rect = rect;
    return e;
}

Element Element::data(const QString &name, const QString &field, const QRectF &rect,
                      const QString &numberMask)
{
    Element e;
    e.kind = ElementKind::Data;
    e.name = name;
    e.field = field;
    e.rect = rect;
    e.numberMask = numberMask;
    if (!numberMask.isEmpty())
        e.alignment = Qt::AlignRight | Qt::AlignTop;
    return e;
}

Element Element::expr(const QString &name, std::function<QVariant(const PrintContext &)> value,
                      const QRectF &rect, const QString &numberMask)
{
    Element e;
    e.kind = ElementKind::Expression;
    e.name = name;
    e.expression = std::move(value);
    e.rect = rect;
    e.numberMask = numberMask;
    if (!numberMask.isEmpty())
        e.alignment = Qt::AlignRight | Qt::AlignTop;
    return e;
}

Element Element::systemValue(const QString &name, SystemValue value, const QRectF &rect)
{
    Element e;
    e.kind = ElementKind::System;
    e.name = name;
    e.system = value;
    e.rect = rect;
    e.alignment = Qt::AlignRight | Qt::AlignTop;
    return e;
}

Element Element::rectangle(const QString &name, const QRectF &rect, const QColor &fill)
{
    Element e;
    e.kind = ElementKind::Rectangle;
    e.name = name;
    e.rect = rect;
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
    Element e;
    e.kind = ElementKind::Line;
    e.name = name;
    e.rect = QRectF(from, to);
    return e;
}

Element Element::image(const QString &name, const QImage &picture, const QRectF &rect)
{
    Element e;
    e.kind = ElementKind::Picture;
    e.name = name;
    e.picture = picture;
    e.rect = rect;
    return e;
}

QImage Element::pictureFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return pictureFromBytes(file.readAll());
}

QImage Element::pictureFromBytes(const QByteArray &bytes)
{
    QImage image;
    if (!image.loadFromData(bytes))
        return {};
    return image;
}

} // namespace korvo::report
