// The telephone boxes and checks of the send dialogs, and the cut of the short text.
#include "app/messages/sendrules.h"
#include "platform/os/cp949.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::PhoneBoxes;
using korvo::SenderSplit;
using korvo::SmsCheck;

// A number fills all three boxes only when it has two dashes. Otherwise the middle box stays empty
// and the last takes the rest: "010-12345678" leaves "12345678" there. A prefix that is not a
// mobile one, such as 02, leaves the first box without a choice.
TEST(SendRules, ReceiverBoxesFromTheStoredNumber)
{
    struct Case
    {
        QString stored;
        PhoneBoxes boxes;
    };
    const Case cases[] = {
        {u"010-1234-5678"_s, {u"010"_s, u"1234"_s, u"5678"_s}},
        {u"011-123-4567"_s, {u"011"_s, u"123"_s, u"4567"_s}},
        {u"02-123-4567"_s, {QString(), u"123"_s, u"4567"_s}},          // no mobile prefix chosen
        {u"01012345678"_s, {u"010"_s, QString(), u"01012345678"_s}},   // all of it in the last box
        {u"010-12345678"_s, {u"010"_s, QString(), u"12345678"_s}},
        {u""_s, {u""_s, QString(), QString()}},   // the empty item, boxes to type into
    };
    for (const Case &c : cases)
        EXPECT_EQ(korvo::receiverBoxes(c.stored), c.boxes) << qPrintable(c.stored);
}

// A mobile number wins over the telephone number when both are filled. Compact removes the
// punctuation and leaves four digits or more for the last box: "1234.5678~9" becomes 1234 and
// 56789. AtDash cuts at the dash and keeps four digits after it, and without a dash puts the whole
// number in the last box.
TEST(SendRules, SenderBoxesFromTheCompanyRow)
{
    struct Case
    {
        korvo::SenderPhone phone;
        SenderSplit split;
        PhoneBoxes boxes;
    };
    const Case cases[] = {
        {{u"010"_s, u"9876-5432"_s, u"02"_s, u"123-4567"_s},
         SenderSplit::Compact,
         {u"010"_s, u"9876"_s, u"5432"_s}},
        {{u""_s, u""_s, u"02"_s, u"123-4567"_s},
         SenderSplit::Compact,
         {u"02"_s, u"123"_s, u"4567"_s}},
        {{u""_s, u""_s, u"031"_s, u"1234.5678~9"_s},
         SenderSplit::Compact,
         {u"031"_s, u"1234"_s, u"56789"_s}},
        {{u""_s, u""_s, u"031"_s, u"1234-5678~9"_s},
         SenderSplit::AtDash,
         {u"031"_s, u"1234"_s, u"5678"_s}},
        {{u""_s, u""_s, u"099"_s, u"12345678"_s},
         SenderSplit::AtDash,
         {QString(), QString(), u"12345678"_s}},   // unknown area code: none chosen
    };
    for (const Case &c : cases)
        EXPECT_EQ(korvo::senderBoxes(c.phone, c.split), c.boxes) << qPrintable(c.phone.phone);
}

TEST(SendRules, ChecksBeforeAMessageGoes)
{
    // This pair passes every check. The failing cases spoil one side of it, so the message can be
    // traced to a single cause.
    const PhoneBoxes sender{u"010"_s, u"9876"_s, u"5432"_s};
    const PhoneBoxes receiver{u"010"_s, u"1234"_s, u"5678"_s};
    struct Case
    {
        SmsCheck kind;
        PhoneBoxes sender, receiver;
        // Only the beginning of the message is compared; an empty text means that the check must
        // pass.
        QString starts;
    };
    const Case cases[] = {
        {SmsCheck::Send, sender, receiver, u""_s},
        {SmsCheck::Send, sender, {u"010"_s, u"12"_s, u"5678"_s}, u"수신번호가 올바르지"_s},
        {SmsCheck::Send, sender, {u"010"_s, u"123"_s, u"567"_s}, u"수신번호가 올바르지"_s},
        {SmsCheck::Send,
         {u"010"_s, u"1111"_s, u"1111"_s},
         receiver,
         u"발신번호가 올바르지 않은 전화번호입니다.(연속된"_s},
        {SmsCheck::Send,
         {u"010"_s, u"98a6"_s, u"5432"_s},
         receiver,
         u"발신번호가 올바르지 않은 전화번호입니다.(숫자이외"_s},
        {SmsCheck::Send,
         {u"010"_s, u"98"_s, u"54"_s},
         receiver,
         u"발신번호가 올바르지 않은 전화번호입니다.(전화번호 길이"_s},
        {SmsCheck::Send, {u"010"_s, u""_s, u""_s}, receiver, u"발신번호가 비어 있습니다."_s},
        {SmsCheck::Mail, {u"010"_s, u""_s, u""_s}, receiver, u"전화번호가 비어 있습니다."_s},
        {SmsCheck::Send, sender, {u""_s, u"1234"_s, u"5678"_s}, u"받는 사람 연락처를 확인하시기"_s},
        {SmsCheck::Send,
         sender,
         {u"1"_s, u"1234"_s, u"5678"_s},
         u"받는 사람 연락처를 확인하시기"_s},
        // the e-mail path does not look at the lengths of the receiver's parts
        {SmsCheck::Mail, sender, {u"010"_s, u"12"_s, u"56789"_s}, u""_s},
        {SmsCheck::Mail, sender, {u"010"_s, u""_s, u"5678"_s}, u" SMS(문자)를 전송할"_s},
        // mobile numbers only: both prefixes among the mobile ones, all four parts typed, the
        // receiver's number at least ten digits from a 0; the sender's digits are not judged
        {SmsCheck::Mobile, sender, receiver, u""_s},
        {SmsCheck::Mobile, {u"010"_s, u"1111"_s, u"1111"_s}, receiver, u""_s},
        {SmsCheck::Mobile, {u"02"_s, u"123"_s, u"4567"_s}, receiver, u" SMS(문자)를 전송할"_s},
        {SmsCheck::Mobile, {u""_s, u"9876"_s, u"5432"_s}, receiver, u" SMS(문자)를 전송할"_s},
        {SmsCheck::Mobile, sender, {QString(), u"1234"_s, u"5678"_s}, u" SMS(문자)를 전송할"_s},
        {SmsCheck::Mobile, {u"010"_s, u" "_s, u"5432"_s}, receiver, u" SMS(문자)를 전송할"_s},
        {SmsCheck::Mobile, sender, {u"010"_s, u"1234"_s, u""_s}, u" SMS(문자)를 전송할"_s},
        {SmsCheck::Mobile,
         sender,
         {u"010"_s, u"12"_s, u"567"_s},
         u"받는 사람 연락처를 확인하시기"_s},
        {SmsCheck::Mobile, sender, {u"010"_s, u"123"_s, u"4567"_s}, u""_s},
    };
    for (const Case &c : cases) {
        const QString message = korvo::smsCheckMessage(c.kind, c.sender, c.receiver);
        // Needs its own branch, because every string starts with the empty string and startsWith()
        // would accept any message here.
        if (c.starts.isEmpty())
            EXPECT_TRUE(message.isEmpty()) << qPrintable(message);
        else
            EXPECT_TRUE(message.startsWith(c.starts)) << qPrintable(message);
    }
}

TEST(SendRules, DocumentDateInWords)
{
    // Month and day keep their leading zero.
    EXPECT_EQ(korvo::documentDateText(u"20260105"_s), u"2026년 01월 05일"_s);
    EXPECT_EQ(korvo::dottedDate(u"20261207"_s), u"2026.12.07"_s);
    // No date, whether null or eight blanks, gives an empty text instead of dots with nothing
    // between them.
    EXPECT_EQ(korvo::dottedDate(QString()), QString());
    EXPECT_EQ(korvo::dottedDate(u"        "_s), QString());
}

TEST(SendRules, ShortTextIsCutTo90BytesWithoutSplittingACharacter)
{
    const QString ascii = QString(95, u'a');
    // The outer blanks are removed before the cut. The other way round, the two leading blanks
    // would use up part of the 90 bytes and only 88 letters would remain.
    EXPECT_EQ(korvo::smsShortText(u"  "_s + ascii + u"  "_s), QString(90, u'a'));
    // 89 bytes of ASCII, then Korean: the character on bytes 90-91 is not split.
    const QString mixed = QString(89, u'b') + u"가나다"_s;
    const QString cut = korvo::smsShortText(mixed);
    // The first Korean character would bring the text to 91 bytes, so it is dropped whole and the
    // result stays one byte short of the limit.
    EXPECT_EQ(cut, QString(89, u'b'));
    EXPECT_LE(korvo::cp949::byteLength(cut), 90);
    const QString korean = QString(u"가"_s).repeated(47);   // 94 bytes
    // 45 characters of two bytes fill the 90 bytes exactly, so the limit itself is still allowed.
    EXPECT_EQ(korvo::smsShortText(korean), QString(u"가"_s).repeated(45));
    // A text below the limit comes back unchanged, with its inner blank.
    EXPECT_EQ(korvo::smsShortText(u"짧은 글"_s), u"짧은 글"_s);
}
