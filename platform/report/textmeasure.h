#pragma once

// Text measurement in layout units (1/96 inch), independent of any screen: how wide a text is,
// how high one line is, and into which lines a text wraps at a given width. Explicit breaks are
// "\r\n", "\r" or "\n"; wrapping prefers word boundaries and breaks a word only when it is wider
// than the line. Needs a QGuiApplication (for the font database), no display.
#include "platform/report/fontspec.h"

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

}   // namespace korvo::report
