/*
 * Measures and wraps text against a tiny in-memory image instead of a screen, so results come out
 * in layout units. Every measurement goes through a per-font cache entry that holds the metrics
 * and the widths already computed. Text is first cut at its explicit breaks; with wrapping on,
 * each paragraph too wide for the box then goes through QTextLayout.
 */
#include "platform/report/textmeasure.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace korvo::report {

namespace {

// A paint device of exactly 96 dots per inch, so that one device pixel is one layout unit.
QPaintDevice *unitDevice()
{
    static QImage image = [] {
        QImage im(4, 4, QImage::Format_ARGB32);
        // 96 dots per inch are 96 / 0.0254 = 3779.5 dots per metre; the setter takes whole
        // numbers, and 3780 rounds back to 96.
        im.setDotsPerMeterX(3780);
        im.setDotsPerMeterY(3780);
        return im;
    }();
    return &image;
}

// The widths of one font's texts in layout units.
struct Measured : TextWidths
{
    explicit Measured(const FontSpec &style)
        : TextWidths(style.font(), unitDevice())
        , style(style)
    { }

    const FontSpec style;
};

// Reports use a handful of fonts; a short list compared field by field is the fastest lookup.
Measured &measured(const FontSpec &font)
{
    // Entries are held by pointer so that references handed out earlier stay valid when the vector
    // grows and moves its elements.
    static std::vector<std::unique_ptr<Measured>> cache;
    for (const std::unique_ptr<Measured> &m : cache)
        if (m->style == font)
            return *m;
    cache.push_back(std::make_unique<Measured>(font));
    return *cache.back();
}

const QFontMetricsF &metrics(const FontSpec &font)
{
    return measured(font).fm;
}

void wrapParagraph(const QString &paragraph, const FontSpec &font, qreal width, QStringList &out)
{
    // The small tolerance keeps a text on one line when its box was sized to exactly its width and
    // rounding makes it slightly wider. An empty paragraph still adds one empty line, so blank
    // lines keep their height.
    if (paragraph.isEmpty() || measured(font).width(paragraph) <= width + 0.01) {
        out << paragraph;
        return;
    }
    QTextLayout layout(paragraph, font.font(), unitDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A zero or negative width is raised to 1 unit before the layout breaks the line.
        line.setLineWidth(std::max<qreal>(width, 1.0));
        QString piece = paragraph.mid(line.textStart(), line.textLength());
        // Blanks at a wrap point do not show at the end of the line.
        while (piece.size() > 1 && piece.endsWith(u' '))
            piece.chop(1);
        out << piece;
    }
    layout.endLayout();
}

}   // namespace

QString TextMeasure::normalizedBreaks(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString t = text;
    // The pair must go first: replacing single "\r" earlier would turn "\r\n" into two breaks and
    // add an empty line.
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
    Measured &m = measured(font);
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return m.width(text);
    qreal widest = 0;
    const QStringList parts = normalizedBreaks(text).split(u'\n');
    for (const QString &line : parts)
        widest = std::max(widest, m.width(line));
    return widest;
}

QStringList TextMeasure::lines(const QString &text, const FontSpec &font, qreal width, bool wrap)
{
    QStringList out;
    // Without wrapping or breaks the text is its own single line, and nothing needs measuring.
    if (!wrap && !text.contains(u'\n') && !text.contains(u'\r')) {
        out << text;
        return out;
    }
    // The split keeps empty parts: "a\n\nb" gives three lines, and an empty text gives one.
    const QStringList paragraphs = normalizedBreaks(text).split(u'\n');
    for (const QString &paragraph : paragraphs) {
        if (wrap)
            wrapParagraph(paragraph, font, width, out);
        else
            out << paragraph;
    }
    return out;
}

}   // namespace korvo::report
