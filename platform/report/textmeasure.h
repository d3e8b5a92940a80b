#pragma once

// Text measurement in layout units (1/96 inch), independent of any screen: how wide a text is,
// how high one line is, and into which lines a text wraps at a given width. Explicit breaks are
// "\r\n", "\r" or "\n"; wrapping prefers word boundaries and breaks a word only when it is wider
// than the line. Needs a QGuiApplication (for the font database), no display.
#include "platform/report/fontspec.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

namespace korvo::report {

class TextMeasure
{
public:
    static qreal lineHeight(const FontSpec &font);
    static qreal ascent(const FontSpec &font);
    // Width of the widest explicit line.
    static qreal width(const QString &text, const FontSpec &font);
    // The lines the text takes in a box of the given width (word wrap on) or its explicit lines
    // (wrap off).
    static QStringList lines(const QString &text, const FontSpec &font, qreal width,
                             bool wrap = true);
    static int lineCount(const QString &text, const FontSpec &font, qreal width)
    {
        return int(lines(text, font, width).size());
    }
    // "\r\n" and lone "\r" become "\n".
    static QString normalizedBreaks(const QString &text);
};

// A font's metrics on one device and the widths of the texts measured in it so far: a report
// repeats its texts (names, codes, figures) row after row, and each is measured once. Bounded,
// so that a report of many distinct texts does not keep them all.
class TextWidths
{
public:
    TextWidths(const QFont &font, const QPaintDevice *device)
        : fm(font, device)
    { }

    qreal width(const QString &text)
    {
        const auto known = widths_.constFind(text);
        if (known != widths_.cend())
            return *known;
        if (widths_.size() >= kMaxWidths)
            widths_.clear();
        const qreal w = fm.horizontalAdvance(text);
        widths_.insert(text, w);
        return w;
    }

    const QFontMetricsF fm;

private:
    static constexpr qsizetype kMaxWidths = 20000;
    QHash<QString, qreal> widths_;
};

}   // namespace korvo::report
