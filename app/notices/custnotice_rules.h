#pragma once

#include <QString>

namespace korvo {

// Longest notice text in characters; a line break counts as two (carriage return, line feed).
inline constexpr int kCustNoticeMaxChars = 255;

// The notice text as it is stored: line breaks as carriage return and line feed.
QString custNoticeStoredText(const QString &typed);

// Length of a notice text as the window counts it (line breaks count two).
int custNoticeLength(const QString &typed);

// The check before a notice to customers is sent: the system's message for the first problem
// (no recipients, empty text, last day before the notice date, text too long), else ''.
QString custNoticeSendCheck(int recipientCount, const QString &typed, const QString &noticeDate,
                            const QString &lastDate);

// What the sent-notice list shows as the receiving user of a notice row.
QString custNoticeUserName(const QString &fgroup, const QString &fid);

}   // namespace korvo
