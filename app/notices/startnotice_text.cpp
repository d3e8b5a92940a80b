#include "app/notices/startnotice_text.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kDashes = u"------------------------------------------------------"_s;

// The text is built as one string with "\n" between lines and split into memo lines, so a
// line break inside a stored text also starts a new line.
QStringList splitLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

QString dayText(const QString &ymd)
{
    return ymd.mid(0, 4) + u"년 "_s + ymd.mid(4, 2) + u"월 "_s + ymd.mid(6, 2) + u"일 ★"_s;
}

}   // namespace

QStringList makerNoticeLines(const QList<MakerNotice> &rows)
{
    QString text;
    for (const MakerNotice &row : rows) {
        text += kDashes + u'\n' + u"                 ★ "_s + dayText(row.ntdate) + u'\n' + kDashes
                + u'\n' + row.ntdesc + u"\n\n"_s;
    }
    return splitLines(text);
}

QStringList feeNoticeLines(const QList<FeeNotice> &rows)
{
    if (rows.isEmpty())
        return {};
    const QString &month = rows.first().innal;
    QString text = u"\n▶ "_s + month.mid(0, 4) + u"년 "_s + month.mid(4, 2)
                   + u"월 미수금현황입니다."_s + u'\n';
    for (const FeeNotice &row : rows)
        text += u"\n\n  "_s + row.incontents + u"\n\n"_s;
    return splitLines(text);
}

QStringList partnerNoticeLines(const QList<PartnerNotice> &rows)
{
    QString text;
    for (const PartnerNotice &row : rows) {
        text += kDashes + u'\n' + u" ★ "_s + dayText(row.sdate) + u" ["_s + row.ename + u']' + u'\n'
                + kDashes + u'\n' + row.userdesc + u"\n\n"_s;
    }
    return splitLines(text);
}

}   // namespace korvo
