/*
 * Turns an order into placeholder and value pairs and lets fillTemplate put them into the
 * template. lineMarks serves twice: once per order line for the repeated block, and once through
 * pageMarks for the same placeholders outside it. Both honour withoutPrices by passing empty text,
 * so a withheld price shows as a blank and not as 0.
 */
#include "purchase/mailo_rules.h"

#include "app/core/commproc.h"
#include "app/messages/sendrules.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A material name as HTML: angle brackets stay visible and never open a tag.
QString nameHtml(const QString &name)
{
    QString out;
    // Goes character by character so that the "&nbsp;" added here is not escaped in turn. A tag
    // name must follow "<" directly, so the blank after it keeps "A<B>" text: it becomes
    // "A<&nbsp;B&nbsp;>".
    for (QChar c : name) {
        if (c == u'<')
            out += u"<&nbsp;"_s;
        else if (c == u'>')
            out += u"&nbsp;>"_s;
        else
            out += markText(QString(c));
    }
    return out;
}

QList<TemplateMark> lineMarks(const OrdMailLine &l, bool withoutPrices)
{
    // Whole won, as the order's print shows them.
    const auto price = [withoutPrices](const QString &amount) {
        return withoutPrices ? QString() : markText(fFormatNumW(amount, 0));
    };
    return {{u'ⓜ', nameHtml(l.name) + u" / "_s + markText(l.size)},
            {u'ⓝ', markText(l.unit)},
            {u'ⓞ', markText(l.qty)},
            {u'ⓟ', price(l.upr)},
            {u'ⓠ', price(l.kumk)},
            {u'ⓡ', markText(dottedDate(l.dueDate))},
            {u'ⓢ', markText(l.remark)}};
}

QList<TemplateMark> pageMarks(const OrdMailValues &v)
{
    const auto price = [&v](const QString &shown) { return v.withoutPrices ? QString() : shown; };
    // Placeholders paired with {} have no value in an order; they are listed so that they vanish
    // from the page instead of showing as stray characters.
    QList<TemplateMark> marks = textMarks({
        {u"ⓐ"_s, v.warehouse},
        {u"ⓑ"_s, v.date},
        {u"ⓒ"_s, v.number},
        {u"ⓓ"_s, v.manager},
        {u"ⓔ"_s, price(v.total)},
        {u"ⓕ"_s, {}},
        {u"ⓖ"_s, v.supplier},
        {u"ⓗ"_s, dottedDate(v.dueDate)},
        {u"ⓘ"_s, v.payment},
        {u"ⓙ"_s, v.delivery},
        {u"ⓚ"_s, {}},
        {u"㉠"_s, price(v.supply)},
        {u"㉡"_s, price(v.vat)},
        {u"ⓣ"_s, v.remarks},
        {u"ⓥ"_s, {}},
        {u"ⓧ"_s, v.ownAddress},
        {u"ⓨ"_s, v.ownName},
        {u"①"_s, v.ownOwner},
        {u"②"_s, v.ownNumber},
        {u"③"_s, v.ownPhone},
        {u"④"_s, v.ownFax},
        {u"⑤"_s, v.manager},
        {u"⑥"_s, v.supplierAddress},
        {u"⑦"_s, v.supplierName},
        {u"⑧"_s, v.supplierOwner},
        {u"⑨"_s, v.supplierNumber},
        {u"⑩"_s, v.supplierPhone},
        {u"⑪"_s, v.supplierFax},
        {u"⑫"_s, v.contact},
        {u"㉢"_s, v.today},
    });
    // Added after textMarks because lineMarks has already turned its values into HTML.
    marks += lineMarks(v.currentLine, v.withoutPrices);
    return marks;
}

}   // namespace

FilledTemplate fillOrderTemplate(const QStringList &templateLines, const OrdMailValues &values,
                                 const QList<OrdMailLine> &lines)
{
    QList<QList<TemplateMark>> block;
    for (const OrdMailLine &l : lines)
        block << lineMarks(l, values.withoutPrices);
    return fillTemplate(templateLines, {kOrdBlockFirst, kOrdBlockLast, u"발주서"_s, u"발주 내역"_s},
                        pageMarks(values), block);
}

}   // namespace korvo
