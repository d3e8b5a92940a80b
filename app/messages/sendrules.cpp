/*
 * Splits stored phone numbers into the three boxes of a send dialog, checks the boxes before a
 * text message goes out, and shapes the message text and dates. receiverBoxes and senderBoxes
 * produce the PhoneBoxes that fill the dialog, and smsCheckMessage judges the ones read back from
 * it. The two prefix lists serve both as the items shown and as the test of a valid prefix, so a
 * change to one changes both.
 */
#include "app/messages/sendrules.h"

#include "app/core/commproc.h"
#include "app/messages/alimrules.h"
#include "platform/os/cp949.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kSenderSuffix = u"\r공통관리->회원정보에서 전화번호를 수정하세요"_s;

// The item of the list equal to the text, or a null text.
QString chosen(const QStringList &items, const QString &text)
{
    // The null text makes the dialog clear its selection instead of looking for an item.
    return items.contains(text) ? text : QString();
}

bool blank(const QString &s)
{
    return s.trimmed().isEmpty();
}

}   // namespace

const QStringList &receiverPrefixes()
{
    static const QStringList items = {u"011"_s, u"017"_s, u"016"_s, u"018"_s,
                                      u"019"_s, u"010"_s, u""_s};
    return items;
}

const QStringList &senderPrefixes()
{
    static const QStringList items = {
        u"011"_s, u"017"_s, u"016"_s,  u"018"_s,  u"019"_s,  u"010"_s, u"012"_s, u"013"_s,
        u"015"_s, u"02"_s,  u"0303"_s, u"031"_s,  u"032"_s,  u"033"_s, u"041"_s, u"042"_s,
        u"043"_s, u"044"_s, u"0502"_s, u"0504"_s, u"0505"_s, u"051"_s, u"052"_s, u"053"_s,
        u"054"_s, u"055"_s, u"061"_s,  u"062"_s,  u"063"_s,  u"064"_s, u"070"_s, u"080"_s,
    };
    return items;
}

PhoneBoxes receiverBoxes(const QString &stored)
{
    if (stored.isEmpty())
        return {u""_s, {}, {}};
    PhoneBoxes boxes;
    const QString head = stored.left(3);
    if (head != u""_s && receiverPrefixes().contains(head))
        boxes.prefix = head;
    // "010-1234-5678" gives 010, 1234 and 5678. Without a dash, indexOf returns -1, so `rest` is
    // the whole number, the middle stays empty and all of it goes into the last part.
    const int dash = stored.indexOf(u'-');
    const QString rest = stored.mid(dash + 1);   // the whole number without a "-"
    const int second = rest.indexOf(u'-');
    boxes.middle = second < 0 ? QString() : rest.left(second);
    boxes.last = rest.mid(second + 1);
    return boxes;
}

PhoneBoxes senderBoxes(const SenderPhone &phone, SenderSplit split)
{
    // The contact's prefix alone decides: when it is empty, the company phone is used even if a
    // contact number is stored.
    const bool contact = !phone.contactPrefix.isEmpty();
    QString number = contact ? phone.contact : phone.phone;
    PhoneBoxes boxes;
    boxes.prefix = chosen(senderPrefixes(), contact ? phone.contactPrefix : phone.areaPrefix);
    if (split == SenderSplit::Compact) {
        number = fRemoveChars(number, u"~-. "_s);
        // Seven digits split as 123 and 4567, eight as 1234 and 5678.
        const int head = number.size() < 8 ? 3 : 4;
        boxes.middle = number.left(head);
        boxes.last = number.mid(head, 8);
    } else {
        // Only the part before a "~" counts: "123-4567~8" becomes 123 and 4567.
        number = number.section(u'~', 0, 0);
        const int dash = number.indexOf(u'-');
        boxes.middle = dash < 0 ? QString() : number.left(dash);
        boxes.last = number.mid(dash + 1);
    }
    return boxes;
}

QString smsCheckMessage(SmsCheck kind, const PhoneBoxes &sender, const PhoneBoxes &receiver)
{
    const QString incomplete = u" SMS(문자)를 전송할 연락처를 정확히 입력하십시오."_s;
    if (kind == SmsCheck::Mobile) {
        const auto mobile = [](const QString &prefix) {
            // The list holds an empty item, so the empty prefix has to be ruled out separately.
            return !prefix.isEmpty() && receiverPrefixes().contains(prefix);
        };
        if (!mobile(sender.prefix) || !mobile(receiver.prefix) || blank(receiver.middle)
            || blank(receiver.last) || blank(sender.middle) || blank(sender.last))
            return incomplete;
    }
    if (kind == SmsCheck::Send
        && !fReceiverPhoneValid({receiver.prefix, receiver.middle, receiver.last}))
        return u"수신번호가 올바르지 않은 전화번호입니다.\rex) 010-123-1234  or 010-1234-1234 \r"
               "포맷으로 입력하시기 바랍니다."_s;
    if (kind != SmsCheck::Mobile) {
        // The sender's prefix is not part of this check; only the middle and last parts are
        // tested.
        switch (fCheckPhoneNo(sender.middle + sender.last)) {
        case 1:
            return u"발신번호가 올바르지 않은 전화번호입니다.(연속된 숫자 오류)"_s + kSenderSuffix;
        case 2:
            return u"발신번호가 올바르지 않은 전화번호입니다.(숫자이외의 문자 오류)"_s
                   + kSenderSuffix;
        case 3:
            return u"발신번호가 올바르지 않은 전화번호입니다.(전화번호 길이 오류)"_s
                   + kSenderSuffix;
        case 4:
            return (kind == SmsCheck::Send ? u"발신번호가 비어 있습니다. 입력하세요."_s
                                           : u"전화번호가 비어 있습니다. 입력하세요."_s)
                   + u"\r(전화번호 공백 오류)"_s + kSenderSuffix;
        default:
            break;
        }
    }
    if (blank(receiver.middle) || blank(receiver.last))
        return incomplete;
    const QString number = receiver.prefix + receiver.middle + receiver.last;
    // 010, 123 and 4567 make ten digits and pass; 1234 and 5678 without a prefix make eight and
    // are refused.
    if (number.size() < 10 || !number.startsWith(u'0'))
        return u"받는 사람 연락처를 확인하시기 바랍니다. "_s;
    return {};
}

QString smsShortText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The limit is in CP949 bytes, where a Hangul syllable takes two, so the number of characters
    // that fit depends on the text.
    if (cp949::byteLength(trimmed) <= kSmsMaxBytes)
        return trimmed;
    // fCopyB is given 1, not 0, as the start of the text.
    return fCopyB(trimmed, 1, kSmsMaxBytes);
}

QString dottedDate(const QString &yyyymmdd)
{
    // No date shows nothing (a line without a due date), never the bare dots.
    if (yyyymmdd.trimmed().isEmpty())
        return {};
    return yyyymmdd.mid(0, 4) + u"."_s + yyyymmdd.mid(4, 2) + u"."_s + yyyymmdd.mid(6, 2);
}

QString documentDateText(const QString &yyyymmdd)
{
    // Unlike dottedDate, an empty date is not caught: the words for year, month and day then stand
    // without numbers.
    return yyyymmdd.left(4).trimmed() + u"년 "_s + yyyymmdd.mid(4, 2) + u"월 "_s
           + yyyymmdd.mid(6, 2) + u"일"_s;
}

}   // namespace korvo
