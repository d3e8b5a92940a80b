// The HTML templates of e-mailed documents: one-pass filling of a line, the line block and the
// template's encodings.
#include "app/messages/mailtemplate.h"
#include "platform/os/cp949.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::TemplateMark;

TEST(MailTemplate, EveryPlaceholderOfALineOnceAndValuesAsTheyAre)
{
    // textMarks escapes its values for HTML. The value of ⓑ is itself a placeholder and must come
    // out as ⓐ: inserted text is not searched again. ⓒ is null and leaves nothing, while ⓓ has no
    // mark and stays.
    const QList<TemplateMark> marks =
        korvo::textMarks({{u"ⓐ"_s, u"<b>A&B</b>"_s}, {u"ⓑ"_s, u"ⓐ"_s}, {u"ⓒ"_s, QString()}});
    EXPECT_EQ(korvo::fillTemplateLine(u"<p>ⓐ|ⓑ|ⓒ|ⓓ</p>"_s, marks),
              u"<p>&lt;b&gt;A&amp;B&lt;/b&gt;|ⓐ||ⓓ</p>"_s);
    // HTML given as it is stays as it is
    EXPECT_EQ(korvo::fillTemplateLine(u"xⓐx"_s, {{u'ⓐ', u"<&nbsp;"_s}}), u"x<&nbsp;x"_s);
    EXPECT_EQ(korvo::fillTemplateLine(u"plain"_s, marks), u"plain"_s);
}

TEST(MailTemplate, BlockOncePerLineAndTemplatesEndingInsideIt)
{
    const auto templateOf = [](int n) {
        QStringList lines;
        for (int k = 1; k <= n; ++k)
            lines << (k == 3 ? u"[ⓧ]"_s : k == 4 ? u"-ⓧ-"_s : u"Lⓐ%1"_s.arg(k));
        return lines;
    };
    // ⓧ has a value for the page and one for each line. Inside the block the line's value wins:
    // "one" and "two" appear, "cur" does not.
    const QList<TemplateMark> page{{u'ⓐ', u"p"_s}, {u'ⓧ', u"cur"_s}};
    const QList<QList<TemplateMark>> lines{{{u'ⓧ', u"one"_s}}, {{u'ⓧ', u"two"_s}}};
    // First and last block line, counted from 1 and both included, then the two names used in the
    // refusal text.
    const korvo::TemplateBlock block{3, 4, u"견적서"_s, u"견적 내역"_s};
    struct Case
    {
        int size;
        QStringList expected;
        bool endsInBlock;
    };
    // A template of 3 lines has the block's start but not its end, so it is refused and gives no
    // lines at all, not even the two before the block. With 4, the block may be the end of the
    // template.
    const Case cases[] = {
        {2, {u"Lp1"_s, u"Lp2"_s}, false},   // no block at all
        {3, {}, true},                      // ends on the block's first line
        {4, {u"Lp1"_s, u"Lp2"_s, u"[one]"_s, u"-one-"_s, u"[two]"_s, u"-two-"_s}, false},
        {5, {u"Lp1"_s, u"Lp2"_s, u"[one]"_s, u"-one-"_s, u"[two]"_s, u"-two-"_s, u"Lp5"_s}, false},
    };
    for (const Case &c : cases) {
        const korvo::FilledTemplate f = korvo::fillTemplate(templateOf(c.size), block, page, lines);
        EXPECT_EQ(!f.refusal.isEmpty(), c.endsInBlock) << c.size;
        EXPECT_EQ(f.lines, c.expected) << c.size;
    }
    // A document without lines drops the block.
    EXPECT_EQ(korvo::fillTemplate(templateOf(5), block, page, {}).lines,
              (QStringList{u"Lp1"_s, u"Lp2"_s, u"Lp5"_s}));
    EXPECT_EQ(
        korvo::fillTemplate(templateOf(3), block, page, lines).refusal,
        u"견적서 기초화일의 형식이 올바르지 않습니다.\r(견적 내역 부분은 3번째 줄부터 4번째 줄까지입니다. 현재 3줄)"_s);
}

TEST(MailTemplate, TemplateEncodings)
{
    // Receives the charset that decodeTemplate recognised; encodePage needs it to write the page
    // in the same encoding.
    QByteArray charset;
    const QStringList lines =
        korvo::decodeTemplate(korvo::cp949::encode(u"견적서\r\nⓐ님\r\n"_s), &charset);
    EXPECT_EQ(charset, QByteArray("KS_C_5601-1987"));
    EXPECT_EQ(lines, (QStringList{u"견적서"_s, u"ⓐ님"_s}));
    // Decoding drops the line ends and adds no empty line for the last one; encoding puts CR LF
    // after each line, so the bytes match the input.
    EXPECT_EQ(korvo::encodePage(lines, charset), korvo::cp949::encode(u"견적서\r\nⓐ님\r\n"_s));

    // The byte order mark must not stay in front of the first line, and plain LF splits lines as
    // CR LF does.
    const QStringList utf = korvo::decodeTemplate(u"\uFEFF견적서\nⓐ님"_s.toUtf8(), &charset);
    EXPECT_EQ(charset, QByteArray("utf-8"));
    EXPECT_EQ(utf, (QStringList{u"견적서"_s, u"ⓐ님"_s}));
}
