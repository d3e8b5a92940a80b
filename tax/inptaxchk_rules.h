#pragma once

#include <QString>

namespace korvo {

// The texts that go with a sales tax invoice sent to the buying member. Pure functions.

// The message box text before the send: "세금계산서 총금액이 <total>원입니다.".
QString taxChkConfirmText(const QString &total);
// The default short message of the dialog.
QString taxChkDefaultMessage(const QString &companyName);
// The notice left for the buyer.
QString taxChkNoticeText(const QString &companyName, const QString &siteName);
// The template message: every line break is the two characters backslash and "n" (the
// gateway's template line break), the dash before "매입세금계산서조회" is an en dash, and the
// date is year, month and day of the invoice date "yyyymmdd" joined by ".".
QString taxChkTemplateText(const QString &companyName, const QString &siteName,
                           const QString &invoiceDate);

}   // namespace korvo
