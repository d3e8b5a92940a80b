/*
 * Decodes a template file into lines, fills the placeholders and encodes the page again. Lines
 * from decodeTemplate fit fillTemplate, which uses one set of marks for the page and one per
 * document line; encodePage takes the filled lines. The charset reported by decodeTemplate has to
 * reach encodePage, so that the page keeps the encoding it was read in. Only placeDefaultTemplate
 * touches the disk.
 */
#include "app/messages/mailtemplate.h"

#include "platform/os/cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

QString fillTemplateLine(const QString &line, const QList<TemplateMark> &marks)
{
    QString out;
    out.reserve(line.size());
    for (QChar c : line) {
        // With two marks for the same character, the first in the list wins.
        const auto it = std::find_if(marks.cbegin(), marks.cend(),
                                     [c](const TemplateMark &m) { return m.mark == c; });
        if (it == marks.cend())
            out += c;
        else
            out += it->html;
    }
    return out;
}

QString markText(const QString &plain)
{
    return plain.toHtmlEscaped();
}

QList<TemplateMark> textMarks(const QList<std::pair<QString, QString>> &plain)
{
    QList<TemplateMark> marks;
    marks.reserve(plain.size());
    // front() needs a character, so an empty placeholder string must not be passed.
    for (const auto &[mark, value] : plain)
        marks.append({mark.front(), markText(value)});
    return marks;
}

FilledTemplate fillTemplate(const QStringList &templateLines, const TemplateBlock &block,
                            const QList<TemplateMark> &page,
                            const QList<QList<TemplateMark>> &lines)
{
    FilledTemplate out;
    const int n = int(templateLines.size());
    if (n >= block.first && n < block.last) {
        out.refusal = u"%1 기초화일의 형식이 올바르지 않습니다.\r"
                      "(%2 부분은 %3번째 줄부터 %4번째 줄까지입니다. 현재 %5줄)"_s
                          .arg(block.document, block.lines)
                          .arg(block.first)
                          .arg(block.last)
                          .arg(n);
        return out;
    }
    for (int number = 1; number <= n; ++number) {
        if (number < block.first || number > block.last) {
            out.lines << fillTemplateLine(templateLines.at(number - 1), page);
            continue;
        }
        if (number > block.first)
            continue;   // written with the block
        // Two document lines and a block of six lines give twelve output lines; without document
        // lines the block is left out.
        for (const QList<TemplateMark> &marks : lines) {
            for (int b = block.first; b <= block.last; ++b)
                out.lines << fillTemplateLine(templateLines.at(b - 1), marks);
        }
    }
    return out;
}

bool placeDefaultTemplate(const QString &path, const QString &resource)
{
    if (QFileInfo::exists(path))
        return true;
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // NewOnly: a file the member puts there meanwhile is kept, not overwritten.
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(path);
    // flush() belongs to the test because buffered bytes may fail only when they are written to
    // the disk.
    const bool written = out.write(bytes) == bytes.size() && out.flush();
    out.close();
    if (!written)
        out.remove();   // no half template left behind
    return written;
}

QStringList decodeTemplate(const QByteArray &bytes, QByteArray *charset)
{
    // Stateless makes a sequence cut off at the end of the bytes an error, so such a file is read
    // in the code page instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        *charset = "utf-8";
    } else {
        text = cp949::decode(bytes);
        *charset = "KS_C_5601-1987";
    }
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    // Two lines ended by CR LF split into three parts: the empty third is dropped and the CR is
    // chopped off the others.
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();   // the end of the last line
    for (QString &l : lines) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    return lines;
}

QByteArray encodePage(const QStringList &lines, const QByteArray &charset)
{
    const QString text = lines.join(u"\r\n"_s) + u"\r\n"_s;
    return charset == "utf-8" ? text.toUtf8() : cp949::encode(text);
}

}   // namespace korvo
