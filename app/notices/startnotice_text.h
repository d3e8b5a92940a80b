#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvo {

// Texts of the start-up notice windows. Each builder returns the memo's lines in order.

// One of the maker's notices for this program (table notice).
struct MakerNotice
{
    QString ntdate;   // "yyyymmdd"
    QString ntdesc;
};

// One notice of the member's unpaid fees (table zrmnotice).
struct FeeNotice
{
    QString innal;   // "yyyymm"
    QString incontents;
};

// One notice a partner sent to the member (usernotice with the sender's company name).
struct PartnerNotice
{
    QString sdate;   // "yyyymmdd"
    QString ename;
    QString userdesc;
};

QStringList makerNoticeLines(const QList<MakerNotice> &rows);
QStringList feeNoticeLines(const QList<FeeNotice> &rows);
QStringList partnerNoticeLines(const QList<PartnerNotice> &rows);

}   // namespace korvo
