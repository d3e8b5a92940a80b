#pragma once
// Where the texts of a laid-out page stand as drawn: each text's box narrowed to its widest line
// and to the height of its lines as the text is aligned in it (a text wider than its box is cut
// at the box's sides). The list
// tests read from it which texts run into each other and which are cut.
#include "platform/report/reportdocument.h"
#include "platform/report/textmeasure.h"

#include <QStringList>

#include <algorithm>

namespace korvo::test {

struct DrawnText
{
    QString name;
    QString text;
    QRectF extent;
    bool cut = false;   // wider than its box
};

inline QList<DrawnText> drawnTexts(const report::ReportDocument &doc, int page)
{
    QList<DrawnText> out;
    for (const report::PageItem &item : doc.pages.value(page).items) {
        if (item.kind != report::ItemKind::Text)
            continue;
        qreal width = 0;
        for (const QString &line : item.lines)
            width = std::max(width, report::TextMeasure::width(line, item.font));
        if (width <= 0)
            continue;
        QRectF r = item.rect;
        const bool cut = width > r.width() + 0.5;
        if (!cut) {
            if (item.alignment & Qt::AlignRight)
                r.setLeft(r.right() - width);
            else if (item.alignment & Qt::AlignHCenter)
                r = QRectF(r.center().x() - width / 2, r.top(), width, r.height());
            else
                r.setWidth(width);
        }
        // Vertically the lines' height, placed as aligned.
        const qreal height = item.lines.size() * report::TextMeasure::lineHeight(item.font);
        if (height < r.height()) {
            if (item.alignment & Qt::AlignBottom)
                r.setTop(r.bottom() - height);
            else if (item.alignment & Qt::AlignVCenter)
                r = QRectF(r.left(), r.center().y() - height / 2, r.width(), height);
            else
                r.setHeight(height);
        }
        out.append({item.name, item.lines.join(u'|'), r, cut});
    }
    return out;
}

inline QString named(const DrawnText &t)
{
    return t.name + QStringLiteral(" '") + t.text + QStringLiteral("'");
}

// "name 'text' / name 'text'" for each two texts of the page whose drawn extents overlap.
inline QStringList textsRunningTogether(const report::ReportDocument &doc, int page)
{
    const QList<DrawnText> texts = drawnTexts(doc, page);
    QStringList out;
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j) {
            const QRectF both = texts[i].extent.intersected(texts[j].extent);
            if (both.width() > 0.5 && both.height() > 0.5)
                out << named(texts[i]) + QStringLiteral(" / ") + named(texts[j]);
        }
    return out;
}

// The names and texts of the page's texts wider than their boxes whose names start so.
inline QStringList textsCut(const report::ReportDocument &doc, int page, const QString &prefix)
{
    QStringList out;
    for (const DrawnText &t : drawnTexts(doc, page))
        if (t.cut && t.name.startsWith(prefix, Qt::CaseInsensitive))
            out << named(t);
    return out;
}

}   // namespace korvo::test
