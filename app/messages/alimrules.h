#pragma once

#include <QString>

namespace korvo {

// A telephone number in the three parts that the message windows show: prefix, middle, last.
struct PhoneParts
{
    QString p1, p2, p3;
    bool operator==(const PhoneParts &) const = default;
};

// Splits a stored number ("010-1234-5678", "0311234567", ...): every "-" removed, the first three
// characters are the prefix; a number of at most 10 characters has a middle part of three, a
// longer one a middle part of four; the rest (up to four characters) is the last part.
PhoneParts fSplitPhone(const QString &number);

// A sender number is valid when its prefix is a known mobile, area or service prefix, its middle
// part has three or four characters and its last part exactly four.
bool fSenderPhoneValid(const PhoneParts &parts);

// A receiver number is valid when its middle part has three or four characters and its last part
// exactly four.
bool fReceiverPhoneValid(const PhoneParts &parts);

// Longest text of a text message, in bytes of the Korean double-byte code page.
inline constexpr int kSmsMaxBytes = 90;

// The check of the text-message window before it queues a message: the system's message for
// the first problem found, or an empty text when the message may go.
QString fSmsSendCheck(const PhoneParts &sender, const PhoneParts &receiver, const QString &text);

}   // namespace korvo
