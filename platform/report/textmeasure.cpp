#include "platform/report/textmeasure.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo::report {

namespace {

// A paint device of exactly 96 dots per inch, so that one device pixel is one layout unit.
QPaintDevice *unitDevice()
{
    static QImage image = [] {
        QImage im(4, 4, QImage::Format_ARGB32);
        im.setDotsPerMeterX(3780);
        im.setDotsPerMeterY(3780);
        return im;
    }();
    return &image;
}

const QFontMetricsF &metrics(const FontSpec &spec)
{
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    const QString key = spec.key();
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, std::make_shared<QFontMetricsF>(spec.font(), unitDevice()));
    return **it;
}

void wrapParagraph(const QString &paragraph, const FontSpec &spec, qreal width, QStringList &out)
{
    const QFontMetricsF &fm = metrics(spec);
    if (paragraph.isEmpty() || fm.horizontalAdvance(paragraph) <= width + 0.01) {
        out << paragraph;
        return;
    }
    QTextLayout layout(paragraph, spec.font(), unitDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(width, 1.0));
        QString piece = paragraph.mid(line.textStart(), line.textLength());
        // Blanks at a wrap point do not show at the end of the line.
        while (piece.size() > 1 && piece.endsWith(u' '))
            piece.chop(1);
        out << piece;
    }
    layout.endLayout();
}

} // namespace

QString TextMeasure::normalizedBreaks(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString t = text;
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\r', u'\n');
    return t;
}

qreal TextMeasure::lineHeight(const FontSpec &font)
{
    return metrics(font).height();
}

qreal TextMeasure::ascent(const FontSpec &font)
{
    return metrics(font).ascent();
}

qreal TextMeasure::width(const QString &text, const FontSpec &font)
{
    const QFontMetricsF &fm = metrics(font);
    qreal widest = 0;
    const QStringList parts = normalizedBreaks(text).split(u'\n');
    for (const QString &line : parts)
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

QStringList TextMeasure::lines(const QString &text, const FontSpec &font, qreal width, bool wrap)
{
    QStringList out;
    const QStringList paragraphs = normalizedBreaks(text).split(u'\n');
    for (const QString &paragraph : paragraphs) {
        if (wrap)
            wrapParagraph(paragraph, font, width, out);
        else
            out << paragraph;
    }
    return out;
}

} // namespace korvo::report
