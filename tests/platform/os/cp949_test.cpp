/*
 * Checks the conversion between Qt strings and CP949 bytes: byte lengths, encoding and decoding,
 * and cutting a text to a byte limit. The tests are tables or single calls on free functions and
 * share no state.
 */
#include "platform/os/cp949.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace cp949 = korvo::cp949;

TEST(Cp949, ByteLengthCountsHangulAsTwoBytes)
{
    struct Case
    {
        QString text;
        int bytes;
    };
    // The mixed text adds up as two brackets 2, three Hangul syllables 6, one blank 1 and eight
    // Latin letters 8, which gives 17.
    const Case cases[] = {
        {QString(), 0}, {u"abc"_s, 3}, {u"가나다"_s, 6}, {u"(주)제림 KorvoPro"_s, 17},
        {u"😀"_s, 1},   // not in the code page: one "?"
    };
    for (const Case &c : cases)
        EXPECT_EQ(cp949::byteLength(c.text), c.bytes) << c.text.toStdString();
}

TEST(Cp949, RoundTrip)
{
    const QString text = u"거래명세서 No.12 ㉠①"_s;
    EXPECT_EQ(cp949::decode(cp949::encode(text)), text);
    // Fixed bytes pin the encoding itself; the round trip alone would also pass if both directions
    // were wrong in the same way.
    EXPECT_EQ(cp949::encode(u"가"_s), QByteArray("\xB0\xA1"));
}

TEST(Cp949, LeftNeverSplitsADoubleByteCharacter)
{
    struct Case
    {
        QString text;
        int maxBytes;
        QString expected;
    };
    // With 5 bytes, two syllables take 4 and the fifth would be half of the third, so the result
    // stops at 4.
    const Case cases[] = {
        {u"가나다"_s, 6, u"가나다"_s}, {u"가나다"_s, 5, u"가나"_s}, {u"가나다"_s, 1, QString()},
        {u"a가b"_s, 2, u"a"_s},        {u"a가b"_s, 3, u"a가"_s},    {u"abc"_s, 0, QString()},
        {u"abc"_s, 10, u"abc"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cp949::left(c.text, c.maxBytes), c.expected)
            << c.text.toStdString() << " " << c.maxBytes;
}
