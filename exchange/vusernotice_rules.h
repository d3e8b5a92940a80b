#pragma once

#include <QString>
#include <QVariantList>

namespace korvo {

// Pure rules of the notices window: the list query, the shown texts and the document link.

// List of notices for the signed-in member and user. With onlyUnread the list holds the
// unread notices only. Values: $1 member, $2 user, $3 today ("yyyymmdd").
QString userNoticeListSql(bool onlyUnread);

// "확인X" for an unread notice ("0"), else "확인O".
QString noticeViewName(const QString &viewchk);

// Sender shown in the list: for another member's notice its member id and company name; for
// a notice of the own company the sending user's id and name.
struct NoticeSender
{
    QString id;
    QString name;
};
NoticeSender noticeSender(const QString &ownMemberId, const QString &mid, const QString &ename,
                          const QString &sid, const QString &sidName);

// The memo text of one notice: its date line and its text, "\r\r" shown as a line break.
QString noticeMemoText(const QString &sdate, const QString &userdesc);

// The document a notice links to (column remark).
struct NoticeLink
{
    QChar kind;   // 'O' order request, 'F' request for quotation, null when none
    QString date;
    QString number;
    QString siteCode;
    bool valid() const { return kind == u'O' || kind == u'F'; }
};
NoticeLink noticeLink(const QString &remark);
// The memo's hint for a notice with that link ("" when it links nothing).
QString noticeLinkHint(const NoticeLink &link);

}   // namespace korvo
