/*
 * Fills the estimate's HTML template by pairing each placeholder character with its value.
 * lineValues serves both the repeated block and the rest of the page, pageValues adds the values
 * of the whole estimate, and fillTemplate does the replacing. A new placeholder therefore needs an
 * entry in one of these two lists.
 */
#include "sales/maile_rules.h"

#include "app/core/commproc.h"
#include "app/core/numcheck.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The line placeholders and their values.
QList<std::pair<QString, QString>> lineValues(const EstMailLine &l)
{
    // ㉠ and ㉡ have no value here; pairing them with empty text removes them from the page.
    return {{u"ⓠ"_s, l.sno},  {u"ⓡ"_s, l.name}, {u"ⓢ"_s, l.size}, {u"㉠"_s, {}},   {u"㉡"_s, {}},
            {u"ⓣ"_s, l.unit}, {u"ⓥ"_s, l.qty},  {u"ⓧ"_s, l.upr},  {u"ⓨ"_s, l.kumk}};
}

QList<std::pair<QString, QString>> pageValues(const EstMailValues &v)
{
    QList<std::pair<QString, QString>> all = {
        {u"ⓐ"_s, v.customer}, {u"ⓑ"_s, v.title},   {u"ⓒ"_s, v.place},    {u"ⓓ"_s, v.dueDate},
        {u"ⓔ"_s, v.validity}, {u"ⓕ"_s, v.payment}, {u"ⓖ"_s, v.delivery}, {u"ⓗ"_s, v.company},
        {u"ⓘ"_s, v.date},     {u"ⓙ"_s, v.address}, {u"ⓚ"_s, v.owner},    {u"ⓜ"_s, v.manager},
        {u"ⓝ"_s, v.phone},    {u"ⓞ"_s, v.fax},     {u"ⓟ"_s, v.total},
    };
    all += lineValues(v.currentLine);
    all += {{u"①"_s, v.supply}, {u"②"_s, v.tax}, {u"③"_s, v.sum}, {u"④"_s, v.remarks}};
    // These marks carry no data either, but they must be listed or they would stay visible in the
    // mail.
    for (const QString &empty :
         {u"⑤"_s, u"⑥"_s, u"⑦"_s, u"⑧"_s, u"⑨"_s, u"⑩"_s, u"⑪"_s, u"⑫"_s, u"㉢"_s})
        all.append({empty, QString()});
    return all;
}

}   // namespace

FilledTemplate fillEstimateTemplate(const QStringList &templateLines, const EstMailValues &values,
                                    const QList<EstMailLine> &lines)
{
    QList<QList<TemplateMark>> lineMarks;
    for (const EstMailLine &l : lines)
        lineMarks << textMarks(lineValues(l));
    return fillTemplate(templateLines, {kEstBlockFirst, kEstBlockLast, u"견적서"_s, u"견적 내역"_s},
                        textMarks(pageValues(values)), lineMarks);
}

QString estTotalText(const Decimal &amount)
{
    // The words and the figures come from the same amount, so they cannot disagree.
    return u"합계금액 : 일금 "_s + fNumToHangul(amount) + u"정  (￦"_s + fFormatAmount(amount)
           + u")"_s;
}

}   // namespace korvo
