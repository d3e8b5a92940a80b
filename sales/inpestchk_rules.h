#pragma once

#include <QString>

namespace korvo {

// The texts of sending an estimate back to the builder that asked for it.

QString estDefaultMessage(const QString &company);
QString estConfirmText(const QString &total);
// The notice of the copy (`siteName`: the builder's site) and of the e-mail.
QString estNoticeText(const QString &company, const QString &siteName);
QString estMailNoticeText(const QString &company);
// The template message: `basecode` is the request for quotation answered ("yyyymmdd" + number).
QString estTemplateText(const QString &company, const QString &siteName, const QString &siteCode,
                        const QString &basecode);

}   // namespace korvo
