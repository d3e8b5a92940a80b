#pragma once
// Reading a PDF back in tests: its text (pdftotext), page count (pdfinfo) and fonts (pdffonts).
#include "tests/support/deadline.h"

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace korvo::test {

inline QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!helperFinished(p))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdftotext finds blanks between words from the gaps; compare texts without any blanks.
inline QString squeezed(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    return text;
}

// The text of one page (1-based), or of all pages for 0.
inline QString pdfText(const QString &file, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << file << QStringLiteral("-");
    return runTool(QStringLiteral("pdftotext"), args);
}

inline int pdfPages(const QString &file)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    for (const QString &line : info.split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// A word of a PDF page with its box in points, as pdftotext -bbox finds it.
struct PdfWord
{
    QString text;
    QRectF box;
};

// The words of one page (1-based).
inline QList<PdfWord> pdfWords(const QString &file, int page)
{
    const QString html =
        runTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                 QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        out.append({text, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                 QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

// The words of one page (1-based) whose centres lie in `box` (points), in reading order: line by
// line from the top, left to right within a line.
inline QList<PdfWord> pdfWordsIn(const QString &file, int page, const QRectF &box)
{
    QList<PdfWord> words;
    for (const PdfWord &w : pdfWords(file, page))
        if (box.contains(w.box.center()))
            words << w;
    std::sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) {
        return a.box.top() + 1 < b.box.top()
               || (std::abs(a.box.top() - b.box.top()) <= 1 && a.box.left() < b.box.left());
    });
    return words;
}

// The font lines of pdffonts (name, type, encoding, embedded, subset, unicode, object).
inline QStringList pdfFonts(const QString &file)
{
    QStringList lines =
        runTool(QStringLiteral("pdffonts"), {file}).split(u'\n', Qt::SkipEmptyParts);
    return lines.size() > 2 ? lines.mid(2) : QStringList();
}

}   // namespace korvo::test
