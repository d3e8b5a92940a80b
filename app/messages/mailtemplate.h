#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>

namespace korvo {

// The HTML templates of documents that are e-mailed (estimates, purchase orders): files the
// member keeps in the work folder, read line by line, whose placeholders are single characters
// (circled letters and digits, circled Hangul letters). Pure functions, but for the placing of
// the shipped default templates.

// The default templates shipped with the program, as resource paths.
inline constexpr QStringView kDefaultEstimateTemplate = u":/mail/estimate.htm";
inline constexpr QStringView kDefaultOrderTemplate = u":/mail/order.htm";

// Puts the shipped template `resource` at `path` (making its folder) when no file is there; a
// file already there, the member's own, is never replaced. False when there is still no file.
bool placeDefaultTemplate(const QString &path, const QString &resource);

// A placeholder and the HTML that takes its place.
struct TemplateMark
{
    QChar mark;
    QString html;
};

// The line with every placeholder of `marks` replaced, in one pass: a placeholder character
// inside a value stays as it is.
QString fillTemplateLine(const QString &line, const QList<TemplateMark> &marks);
// A plain value as HTML: "<", ">", "&" and quotes escaped.
QString markText(const QString &plain);
// Plain values keyed by their placeholder (one character each) as marks.
QList<TemplateMark> textMarks(const QList<std::pair<QString, QString>> &plain);

// A template with a block of lines (`block.first` to `block.last`, line numbers from 1) that is
// written once per line of the document: the lines outside the block are filled with `page`,
// the block with each document line's marks in turn. A template shorter than the block's first
// line has no block; one that ends inside the block is not used: no lines, and `refusal` says so
// with the names of the document and of its lines.
struct TemplateBlock
{
    int first;
    int last;
    QString document;   // "견적서"
    QString lines;      // "견적 내역"
};
struct FilledTemplate
{
    QStringList lines;
    QString refusal;
};
FilledTemplate fillTemplate(const QStringList &templateLines, const TemplateBlock &block,
                            const QList<TemplateMark> &page,
                            const QList<QList<TemplateMark>> &lines);

// A template file as text: UTF-8 when it is valid UTF-8, else the Korean code page. `charset`
// gets the mail character set of that encoding.
QStringList decodeTemplate(const QByteArray &bytes, QByteArray *charset);
// The filled page in the template's encoding, lines ended by CR LF.
QByteArray encodePage(const QStringList &lines, const QByteArray &charset);

}   // namespace korvo
