/*
 * Paints the report's pages through a PDF writer into memory, corrects the finished bytes and only
 * then passes them to the target device. The correction finds the streams that map glyphs to text,
 * replaces radical codes in them and rewrites each changed stream with its new length. Since that
 * moves everything behind it, the cross-reference table and the startxref value are then shifted
 * by the recorded length changes.
 */
#include "platform/report/pdfexport.h"

#include "platform/report/pagepainter.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace korvo::report {

namespace {

// The unified ideograph a Kangxi radical or supplementary radical stands for; 0 for other codes.
ushort unifiedIdeograph(ushort code)
{
    // Compatibility normalization does the mapping, for example U+2F47 to U+65E5. A radical it
    // leaves unchanged has no counterpart and gives 0.
    if (!((code >= 0x2e80 && code <= 0x2eff) || (code >= 0x2f00 && code <= 0x2fdf)))
        return 0;
    const QString unified = QString(QChar(code)).normalized(QString::NormalizationForm_KC);
    if (unified.size() != 1 || unified.front().unicode() == code)
        return 0;
    return unified.front().unicode();
}

QByteArray hex4(uint value)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

// One text map (the content of its stream) with the radicals replaced; a range that maps a run
// of glyphs onto a run of codes becomes a list when a radical lies in the run.
QByteArray unifyTextMap(const QByteArray &map, bool *changed)
{
    // Matches "<first> <last> <start>" as well as "<first> <last> [<code> ...]", with four hex
    // digits per number. Entries of another form are left as they are.
    static const QRegularExpression range(
        uR"(<([0-9A-Fa-f]{4})> <([0-9A-Fa-f]{4})> (?:<([0-9A-Fa-f]{4})>|\[([^\]]*)\]))"_s);
    static const QRegularExpression code(uR"(<([0-9A-Fa-f]{4})>)"_s);
    const QString text = QString::fromLatin1(map);
    QString out;
    qsizetype done = 0;
    for (auto it = range.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const uint first = m.captured(1).toUInt(nullptr, 16);
        const uint last = m.captured(2).toUInt(nullptr, 16);
        QList<uint> codes;
        if (m.capturedLength(3) > 0) {
            const uint start = m.captured(3).toUInt(nullptr, 16);
            // A run is spelled out code by code, as the ideographs of neighbouring radicals are
            // not neighbours: "<0005> <0007> <2F46>" becomes a list of 65E0, 65E5 and 66F0.
            for (uint g = first; g <= last; ++g)
                codes << start + (g - first);
        } else {
            for (auto c = code.globalMatch(m.captured(4)); c.hasNext();)
                codes << c.next().captured(1).toUInt(nullptr, 16);
        }
        bool radical = false;
        for (uint &c : codes) {
            if (const ushort u = c <= 0xffff ? unifiedIdeograph(ushort(c)) : 0) {
                c = u;
                radical = true;
            }
        }
        // Nothing is copied here: `done` stays put, so this entry goes out unchanged with the text
        // before the next replaced one, or with the tail.
        if (!radical)
            continue;
        out += text.mid(done, m.capturedStart() - done);
        QString entry = u"<"_s + m.captured(1) + u"> <"_s + m.captured(2) + u"> "_s;
        if (codes.size() == 1) {
            entry += u"<"_s + QString::fromLatin1(hex4(codes.front())) + u">"_s;
        } else {
            entry += u"["_s;
            for (uint c : codes)
                entry += u"<"_s + QString::fromLatin1(hex4(c)) + u"> "_s;
            entry += u"]"_s;
        }
        out += entry;
        done = m.capturedEnd();
        *changed = true;
    }
    // The flag is only ever set, never cleared, so the caller must pass it in as false.
    if (!*changed)
        return map;
    out += text.mid(done);
    return out.toLatin1();
}

}   // namespace

QByteArray unifyRadicalsInTextMaps(const QByteArray &pdf)
{
    // The text maps as the writer makes them: "<< /Length n >>", then a stream that declares a
    // CMap of glyph ranges to codes.
    static const QRegularExpression streamHead(uR"(<< /Length (\d+) >>\nstream\n)"_s);
    struct Change
    {
        qsizetype from;    // where the replaced part began in the input
        qsizetype delta;   // how much longer it became
    };
    QList<Change> changes;
    QByteArray out;
    qsizetype done = 0;
    // Latin-1 gives one character per byte, so match positions in this string are also byte
    // offsets in `pdf`.
    const QString latin = QString::fromLatin1(pdf);
    for (auto it = streamHead.globalMatch(latin); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype start = m.capturedEnd();
        const qsizetype length = m.captured(1).toLongLong();
        // Skips a match that lies inside a stream already replaced, and a length that would run
        // past the end of the data.
        if (m.capturedStart() < done || start + length > pdf.size())
            continue;
        const QByteArray content = pdf.mid(start, length);
        if (!content.contains("begincmap") || !content.contains("beginbfrange"))
            continue;
        bool changed = false;
        const QByteArray unified = unifyTextMap(content, &changed);
        if (!changed)
            continue;
        const QByteArray head =
            "<< /Length " + QByteArray::number(unified.size()) + " >>\nstream\n";
        out += pdf.mid(done, m.capturedStart() - done);
        out += head;
        out += unified;
        // The head counts too, since the length may gain a digit: content growing from 990 to 1010
        // bytes gives a delta of 21.
        changes.append({m.capturedStart(),
                        (head.size() + unified.size()) - (start + length - m.capturedStart())});
        done = start + length;
    }
    if (changes.isEmpty())
        return pdf;
    out += pdf.mid(done);

    // Maps an offset in the input to its place in the output by adding the deltas of the changes
    // that began before it. With +8 at 500 and +12 at 900, offset 400 stays, 700 becomes 708 and
    // 1000 becomes 1020.
    const auto moved = [&changes](qsizetype offset) {
        qsizetype shifted = offset;
        for (const Change &c : changes) {
            if (c.from < offset)
                shifted += c.delta;
        }
        return shifted;
    };
    // The cross-reference table: "xref", "0 n", then n entries of 20 bytes.
    const qsizetype xref = out.lastIndexOf("\nxref\n");
    // Without a table to correct, the changed streams would leave stale offsets, so the input is
    // returned untouched.
    if (xref < 0)
        return pdf;
    qsizetype line = xref + 6;
    const qsizetype lineEnd = out.indexOf('\n', line);
    const QList<QByteArray> section = out.mid(line, lineEnd - line).split(' ');
    const int count = section.size() == 2 ? section[1].toInt() : 0;
    qsizetype entry = lineEnd + 1;
    for (int i = 0; i < count; ++i, entry += 20) {
        // Byte 17 follows the ten-digit offset, the five-digit generation and their two spaces.
        // Only entries marked 'n' hold a byte offset; free ones hold an object number, which must
        // not shift.
        if (entry + 20 > out.size() || out.at(entry + 17) != 'n')
            continue;
        const qsizetype offset = out.mid(entry, 10).toLongLong();
        // Padding to ten digits keeps the entry at 20 bytes, on which the loop's step depends.
        out.replace(entry, 10, QByteArray::number(moved(offset)).rightJustified(10, '0'));
    }
    const qsizetype startxref = out.lastIndexOf("startxref\n");
    if (startxref >= 0) {
        const qsizetype at = startxref + 10;
        const qsizetype end = out.indexOf('\n', at);
        const qsizetype old = out.mid(at, end - at).toLongLong();
        // This number may change its width, as it stands behind the table and no recorded offset
        // points past it.
        out.replace(at, end - at, QByteArray::number(moved(old)));
    }
    return out;
}

// Opening empties an existing file of that name, and a failed export removes it, so no partial PDF
// stays behind.
bool PdfExport::write(const ReportDocument &document, const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = u"PDF 파일을 만들 수 없습니다: %1 (%2)"_s.arg(fileName, file.errorString());
        return false;
    }
    const bool ok = write(document, &file, error);
    file.close();
    if (!ok)
        file.remove();
    return ok;
}

bool PdfExport::write(const ReportDocument &document, QIODevice *device, QString *error)
{
    if (document.isEmpty()) {
        if (error)
            *error = u"출력할 페이지가 없습니다."_s;
        return false;
    }
    // Written in memory first: the text maps are mended before the file gets the bytes.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(document.title);
    writer.setCreator(u"korvo"_s);
    // Must be set before the painter begins, as that opens the first page with the layout then in
    // force.
    writer.setPageLayout(document.page.pageLayout());
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = u"PDF 파일을 만들 수 없습니다."_s;
        return false;
    }
    PagePainter::scaleToDevice(painter);
    for (int i = 0; i < document.pageCount(); ++i) {
        // The first page is already open once the painter has begun; a call for it too would leave
        // a blank page in front.
        if (i > 0)
            writer.newPage();
        PagePainter::paint(painter, document.pages[i]);
    }
    // Ending the painter completes the PDF, with its cross-reference table and trailer, so the
    // buffer may be read only after this.
    if (!painter.end()) {
        if (error)
            *error = u"PDF 파일을 만들 수 없습니다."_s;
        return false;
    }
    const QByteArray bytes = unifyRadicalsInTextMaps(buffer.data());
    // A short write counts as a failure too.
    if (device->write(bytes) != bytes.size()) {
        if (error)
            *error = u"PDF 파일을 쓰지 못했습니다: %1"_s.arg(device->errorString());
        return false;
    }
    return true;
}

}   // namespace korvo::report
