/*
 * Holds the text rules for writing and listing a notice, free of widgets and database; the length
 * count and the send check both build on the stored form of the text.
 */
#include "app/notices/custnotice_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString custNoticeStoredText(const QString &typed)
{
    QString text = typed;
    // CR LF becomes LF first, so an existing pair is not doubled: "a\r\nb\rc" ends as
    // "a\r\nb\r\nc".
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(u"\n"_s, u"\r\n"_s);
    return text;
}

int custNoticeLength(const QString &typed)
{
    return int(custNoticeStoredText(typed).size());
}

QString custNoticeSendCheck(int recipientCount, const QString &typed, const QString &noticeDate,
                            const QString &lastDate)
{
    if (recipientCount <= 0)
        return u"받는 회원 ID 가 지정되지 않았습니다."_s;
    if (typed.trimmed().isEmpty())
        return u"공지내용이 비었습니다."_s;
    // Dates in yyyymmdd form sort correctly as text; equal days pass.
    if (noticeDate > lastDate)
        return u"마감일자 < 공지일자 "_s;
    if (custNoticeLength(typed) > kCustNoticeMaxChars)
        return u"255자를 넘길 수 없습니다.\r\r참고로 엔터는 2글자"_s;
    return {};
}

QString custNoticeUserName(const QString &fgroup, const QString &fid)
{
    if (fgroup == u"0"_s)
        return u"전체ID"_s;
    if (fgroup == u"1"_s)
        return u"본사ID"_s;
    if (fgroup == u"2"_s)
        return u"현장ID"_s;
    if (fgroup.startsWith(u'm'))
        return u"거래처"_s;
    return fid;
}

}   // namespace korvo
