#pragma once

#include <QString>

namespace korvo {

// The texts of sending a purchase order to its supplier: pure functions of the order's values.
// `omdate` is the order's date "yyyymmdd".

// The message text the send dialog starts with.
QString ordDefaultMessage(const QString &company);
// The question before the send, for the order's total as the window shows it.
QString ordConfirmText(const QString &total);
// The notice to the supplier that the order is in its inbox.
QString ordNoticeText(const QString &company, const QString &supplier, const QString &omdate);
// The notice to the supplier that the order was sent to it by e-mail.
QString ordMailNoticeText(const QString &company, const QString &supplier, const QString &omdate);
// The template message to the supplier's mobile phone (line marks are backslash and n).
QString ordTemplateText(const QString &company, const QString &omdate);

}   // namespace korvo
