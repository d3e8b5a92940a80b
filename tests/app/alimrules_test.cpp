// Number splitting and the checks of the text-message window.
#include "app/messages/alimrules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::PhoneParts;

namespace korvo {
// GoogleTest finds this function through the namespace of PhoneParts, so it has to stay in korvo.
// A failed comparison then shows 010|1234|5678 and not the raw bytes of the struct.
void PrintTo(const PhoneParts &p, std::ostream *os)
{
    *os << qPrintable(p.p1 + u'|' + p.p2 + u'|' + p.p3);
}
}   // namespace korvo

TEST(AlimRules, SplitsNumbersIntoThreeParts)
{
    struct Case
    {
        QString number;
        PhoneParts parts;
    };
    // Hyphens do not guide the split. The first three digits are the first part, the middle part
    // has four digits when there are eleven in all and three when there are fewer, and the rest is
    // the last part. So 02-123-4567 becomes 021, 234, 567, and 0502-123-4567 becomes 050, 2123,
    // 4567.
    const Case cases[] = {
        {u"010-1234-5678"_s, {u"010"_s, u"1234"_s, u"5678"_s}},
        {u"01012345678"_s, {u"010"_s, u"1234"_s, u"5678"_s}},
        {u"010-123-4567"_s, {u"010"_s, u"123"_s, u"4567"_s}},
        {u"031-1234-5678"_s, {u"031"_s, u"1234"_s, u"5678"_s}},
        {u"02-123-4567"_s, {u"021"_s, u"234"_s, u"567"_s}},
        {u"0502-123-4567"_s, {u"050"_s, u"2123"_s, u"4567"_s}},
        {u"010-12-1234"_s, {u"010"_s, u"121"_s, u"234"_s}},
        {u""_s, {u""_s, u""_s, u""_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(korvo::fSplitPhone(c.number), c.parts) << qPrintable(c.number);
}

TEST(AlimRules, SenderAndReceiverNumbers)
{
    struct Case
    {
        QString number;
        bool sender;
        bool receiver;
    };
    // The sender check is the stricter one: it also looks at the prefix, while a receiver passes
    // with an unknown one. A last part of three digits fails both.
    const Case cases[] = {
        {u"010-1234-5678"_s, true, true},
        {u"010-123-4567"_s, true, true},
        {u"031-1234-5678"_s, true, true},
        {u"070-1234-5678"_s, true, true},
        {u"080-123-4567"_s, true, true},
        {u"0502-123-4567"_s, false, true},   // split with 050 as prefix
        {u"02-1234-5678"_s, false, true},    // split with 021 as prefix
        {u"099-1234-5678"_s, false, true},   // no such prefix
        {u"010-12-1234"_s, false, false},    // last part of three
        {u"0"_s, false, false},              // a user without a mobile number
    };
    for (const Case &c : cases) {
        // Both checks judge the split parts and never see the number as written.
        const PhoneParts parts = korvo::fSplitPhone(c.number);
        EXPECT_EQ(korvo::fSenderPhoneValid(parts), c.sender) << qPrintable(c.number);
        EXPECT_EQ(korvo::fReceiverPhoneValid(parts), c.receiver) << qPrintable(c.number);
    }
    // The window's own parts, as typed: a middle part of two characters is refused.
    EXPECT_FALSE(korvo::fReceiverPhoneValid({u"010"_s, u"12"_s, u"1234"_s}));
}

// The check returns the message for the user, and an empty string means that the text may be sent.
TEST(AlimRules, MessageChecks)
{
    const PhoneParts good{u"010"_s, u"1234"_s, u"5678"_s};
    const QString receiverWrong = u"수신번호가 올바르지 않은 전화번호입니다.\rex) 010-123-1234  or "
                                  "010-1234-1234 \r포맷으로 입력하시기 바랍니다."_s;
    const QString missing = u"전화번호, 내용을 입력하여 주십시오."_s;
    const QString tooLong = u"80자를 넘길 수 없습니다. 90자까지만 입력하세요!"_s;
    struct Case
    {
        const char *what;
        PhoneParts sender, receiver;
        QString text;
        QString answer;
    };
    // The length counts bytes, two for a Hangul syllable and one for an ASCII character: 45
    // syllables make 90 and pass, one more letter makes 91 and is refused. A missing receiver is
    // answered as a wrong number, but a blank sender part as missing input.
    const Case cases[] = {
        {"45 Hangul syllables are 90 bytes", good, good, QString(45, u'가'), u""_s},
        {"90 ASCII bytes", good, good, QString(90, u'a'), u""_s},
        {"91 bytes", good, good, QString(45, u'가') + u"a"_s, tooLong},
        {"46 Hangul syllables", good, good, QString(46, u'가'), tooLong},
        {"an apostrophe is text like any other", good, good, u"O'Neil 님 '견적' 확인"_s, u""_s},
        {"receiver middle part of two",
         good,
         {u"010"_s, u"12"_s, u"1234"_s},
         u"x"_s,
         receiverWrong},
        {"receiver number missing", good, {}, u"x"_s, receiverWrong},
        {"empty text", good, good, u""_s, missing},
        {"sender part blank", {u"010"_s, u" "_s, u"5678"_s}, good, u"x"_s, missing},
    };
    for (const Case &c : cases)
        EXPECT_EQ(korvo::fSmsSendCheck(c.sender, c.receiver, c.text), c.answer) << c.what;
}
