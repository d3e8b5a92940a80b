/*
 * Turns a stored telephone number into three parts and decides, from such parts and the text,
 * whether a message may be queued. The functions keep no state and show nothing: the caller splits
 * a number, tests the parts, and passes both sets of parts with the text to the last check, where
 * an empty answer means go.
 */
#include "app/messages/alimrules.h"

#include "platform/os/cp949.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo {

PhoneParts fSplitPhone(const QString &number)
{
    QString digits = number;
    digits.remove(u'-');
    PhoneParts parts;
    parts.p1 = digits.left(3);
    // The size counts after the dashes are gone: "031-123-4567" leaves 10 characters and gives
    // 031, 123, 4567, while "010-1234-5678" leaves 11 and gives 010, 1234, 5678.
    if (digits.size() <= 10) {
        parts.p2 = digits.mid(3, 3);
        parts.p3 = digits.mid(6, 4);
    } else {
        parts.p2 = digits.mid(3, 4);
        parts.p3 = digits.mid(7, 4);
    }
    return parts;
}

bool fReceiverPhoneValid(const PhoneParts &parts)
{
    return (parts.p2.size() == 3 || parts.p2.size() == 4) && parts.p3.size() == 4;
}

bool fSenderPhoneValid(const PhoneParts &parts)
{
    // "02", "0502", "0504" and "0505" stay in the list although a three-character prefix never
    // equals them: such numbers are refused, as they always were.
    static const QStringList prefixes = {
        u"010"_s, u"011"_s, u"012"_s, u"013"_s, u"015"_s, u"016"_s,  u"017"_s,  u"018"_s,
        u"019"_s, u"02"_s,  u"030"_s, u"031"_s, u"032"_s, u"033"_s,  u"041"_s,  u"042"_s,
        u"043"_s, u"044"_s, u"051"_s, u"052"_s, u"053"_s, u"054"_s,  u"055"_s,  u"061"_s,
        u"062"_s, u"063"_s, u"064"_s, u"070"_s, u"080"_s, u"0502"_s, u"0504"_s, u"0505"_s,
    };
    return fReceiverPhoneValid(parts) && prefixes.contains(parts.p1);
}

QString fSmsSendCheck(const PhoneParts &sender, const PhoneParts &receiver, const QString &text)
{
    // The receiver's shape is tested first, so an empty receiver number gets this answer and not
    // the one about missing input.
    if (!fReceiverPhoneValid(receiver))
        return u"수신번호가 올바르지 않은 전화번호입니다.\rex) 010-123-1234  or 010-1234-1234 \r"
               "포맷으로 입력하시기 바랍니다."_s;
    const auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
    if (blank(sender.p1) || blank(sender.p2) || blank(sender.p3) || blank(receiver.p1)
        || blank(receiver.p2) || blank(receiver.p3) || text.isEmpty())
        return u"전화번호, 내용을 입력하여 주십시오."_s;
    // Exactly 90 bytes pass; 91 are refused.
    if (cp949::byteLength(text) > kSmsMaxBytes)
        return u"80자를 넘길 수 없습니다. 90자까지만 입력하세요!"_s;
    return {};
}

}   // namespace korvo
