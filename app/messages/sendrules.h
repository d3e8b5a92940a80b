#pragma once

#include <QString>
#include <QStringList>

namespace korvo {

// The rules that the dialogs sending a document to a partner share: the telephone boxes of the
// text message that goes with the send, their checks, and the short text. Pure functions.

// Prefixes offered for the receiver's mobile number; the last item is empty.
const QStringList &receiverPrefixes();
// Prefixes offered for the sender's number (mobile, area and service codes).
const QStringList &senderPrefixes();

// A number as the three boxes show it. prefix is the chosen item, or a null text when no item of
// the list is chosen.
struct PhoneBoxes
{
    QString prefix;
    QString middle;
    QString last;
    bool operator==(const PhoneBoxes &) const = default;
};

// The receiver's boxes from a stored mobile number ("010-1234-5678"): the first three
// characters choose a mobile prefix (any other leaves none chosen); the text after the first
// "-" is split at its next "-" into middle and last part. A number without "-" lands whole in
// the last part. An empty number chooses the empty item.
PhoneBoxes receiverBoxes(const QString &stored);

// How the sender's number is split into its two boxes.
enum class SenderSplit {
    // "~", "-", "." and blanks removed; fewer than eight characters: three and the rest (at most
    // eight), else four and the rest (at most eight).
    Compact,
    // cut before the first "~"; the part before the first "-" and the rest after it (no "-":
    // all of it in the second box).
    AtDash,
};

// The sender's company numbers, from the member's own company row.
struct SenderPhone
{
    QString contactPrefix;   // ddd_ddno_ectel
    QString contact;         // ectel
    QString areaPrefix;      // ddd_ddno
    QString phone;           // etel
};

// The sender's boxes: the contact mobile when its prefix is set, else the company telephone; a
// prefix not among senderPrefixes() leaves none chosen.
PhoneBoxes senderBoxes(const SenderPhone &phone, SenderSplit split);

// Which checks run before a send with a text message.
enum class SmsCheck {
    Send,   // a document send: receiver's parts, sender's number, receiver's number
    Mail,   // the e-mail path: sender's number, receiver's parts present, receiver's number
    // both numbers with a mobile prefix and every part present, then the receiver's number;
    // the purchase order's send and e-mail paths alike
    Mobile,
};

// The message for the first problem of the numbers, or an empty text when the message may go.
QString smsCheckMessage(SmsCheck kind, const PhoneBoxes &sender, const PhoneBoxes &receiver);

// The short text of a message: trimmed and, when longer than 90 bytes in the Korean code page,
// cut to its first 90 bytes without splitting a character.
QString smsShortText(const QString &text);

// "yyyy.mm.dd" of the first eight characters of a "yyyymmdd..." text; empty for a blank one.
QString dottedDate(const QString &yyyymmdd);
// "2026년 12월 05일" of a "yyyymmdd" date: the document's date in the send dialogs.
QString documentDateText(const QString &yyyymmdd);

}   // namespace korvo
