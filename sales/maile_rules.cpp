#include "sales/maile_rules.h"

#include "app/commproc.h"
#include "app/numcheck.h"
#include "platform/os/cp949.h"

#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString escaped(const QString &value)
{
    return value.toHtmlEscaped();
}

// The line placeholders and their values.
QList<std::pair<QString, QString>> lineValues(const EstMailLine &l)
{
    return {{u"ⓠ"_s, l.sno},  {u"ⓡ"_s, l.name}, {u"ⓢ"_s, l.size},
            {u"㉠"_s, {}},      {u"㉡"_s, {}},      {u"ⓣ"_s, l.unit},
            {u"ⓥ"_s, l.qty},  {u"ⓧ"_s, l.upr},  {u"ⓨ"_s, l.kumk}};
}

QList<std::pair<QString, QString>> pageValues(const EstMailValues &v)
{
    QList<std::pair<QString, QString>> all = {
        {u"ⓐ"_s, v.customer}, {u"ⓑ"_s, v.title},    {u"ⓒ"_s, v.place},
        {u"ⓓ"_s, v.dueDate},  {u"ⓔ"_s, v.validity}, {u"ⓕ"_s, v.payment},
        {u"ⓖ"_s, v.delivery}, {u"ⓗ"_s, v.company},  {u"ⓘ"_s, v.date},
        {u"ⓙ"_s, v.address},  {u"ⓚ"_s, v.owner},    {u"ⓜ"_s, v.manager},
        {u"ⓝ"_s, v.phone},    {u"ⓞ"_s, v.fax},      {u"ⓟ"_s, v.total},
    };
    all += lineValues(v.currentLine);
    all += {{u"①"_s, v.supply}, {u"②"_s, v.tax}, {u"③"_s, v.sum}, {u"④"_s, v.remarks}};
    for (const QString &empty : {u"⑤"_s, u"⑥"_s, u"⑦"_s, u"⑧"_s, u"⑨"_s, u"⑩"_s, u"⑪"_s,
                                 u"⑫"_s, u"㉢"_s})
        all.append({empty, QString()});
    return all;
}

// One pass over the line, so that a value holding a placeholder character stays as it is.
QString filled(const QString &line, const QList<std::pair<QString, QString>> &values)
{
    QString out;
    out.reserve(line.size());
    for (QChar c : line) {
        const auto it = std::find_if(values.cbegin(), values.cend(),
                                     [c](const auto &v) { return v.first.front() == c; });
        if (it == values.cend())
            out += c;
        else
            out += escaped(it->second);
    }
    return out;
}

} // namespace

EstMailBody fillEstimateTemplate(const QStringList &templateLines, const EstMailValues &values,
                                 const QList<EstMailLine> &lines)
{
    EstMailBody body;
    const int n = int(templateLines.size());
    if (n >= kEstBlockFirst && n < kEstBlockLast) {
        body.refusal = u"견적서 기초화일의 형식이 올바르지 않습니다.\r"
                       "(견적 내역 부분은 202번째 줄부터 235번째 줄까지입니다. 현재 %1줄)"_s.arg(n);
        return body;
    }
    const auto page = pageValues(values);
    for (int i = 0; i < n; ++i) {
        const int number = i + 1;
        if (number < kEstBlockFirst || number > kEstBlockLast) {
            body.lines << filled(templateLines.at(i), page);
            continue;
        }
        if (number > kEstBlockFirst)
            continue;   // written with the block
        for (const EstMailLine &l : lines) {
            const auto lineMarks = lineValues(l);
            for (int b = kEstBlockFirst; b <= kEstBlockLast; ++b)
                body.lines << filled(templateLines.at(b - 1), lineMarks);
        }
    }
    return body;
}

QString estTotalText(const Decimal &amount)
{
    return u"합계금액 : 일금 "_s + fNumToHangul(amount) + u"정  (￦"_s + fFormatAmount(amount)
        + u")"_s;
}

QStringList decodeTemplate(const QByteArray &bytes, QByteArray *charset)
{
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

} // namespace korvo
