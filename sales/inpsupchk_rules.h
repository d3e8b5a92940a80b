#pragma once

#include <QString>

namespace korvo {

// The texts of sending a statement to the buyer: pure functions of the statement's values.
// `resend` selects the texts of sending a statement again.

// The message text the dialog starts with.
QString supDefaultMessage(const QString &company, bool resend);
// The confirmation: its caption and its text for the statement's total.
QString supConfirmCaption(bool resend);
QString supConfirmText(const QString &total, bool resend);
// The notice to the buyer. `basecode` is the answered order request ("yyyymmdd" + number), or
// blank.
QString supNoticeText(const QString &company, const QString &siteName, const QString &basecode,
                      bool resend);
// The template message to the buyer's mobile phone (line marks are backslash and n).
QString supTemplateText(const QString &company, const QString &siteName, const QString &siteCode,
                        const QString &basecode, const QString &smdate);

}   // namespace korvo
