#include "app/notices/custnotice_send.h"

#include "app/core/korvoproc.h"
#include "app/partners/crossmember.h"
#include "platform/data/connection.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The receiving users' ids of company `tmid`, read from the database at `address` (the own
// database when it is empty).
Result<QStringList> receivingUsers(Connection &member, const QString &tmid, const QString &address)
{
    auto rows = member.query(u"select puid from korvo_partner_users($1, $2)"_s, {address, tmid});
    if (!rows)
        return rows.error();
    QStringList users;
    for (int r = 0; r < rows->rowCount(); ++r)
        users << rows->text(r, 0);
    return users;
}

// Sends to one company; answers the number, or the reason it was not sent.
Result<QString> sendOne(Connection &member, const SignInState &state, const CustNoticeRecipient &to,
                        const QString &noticeDate, const QString &lastDate, const QString &text)
{
    auto tmid = fCustMember(member, state, to.ccode);
    if (!tmid)
        return tmid.error();
    if (tmid->isEmpty())
        return DbError::client(u"회원사를 찾을 수 없음"_s);
    auto server = fMemberServer(member, state, tmid.value());
    if (!server)
        return server.error();
    if (server->isEmpty())
        return DbError::client(u"서버 정보 없음"_s);
    // A company on the member's own server shares its database: its rows are the own rows.
    QString address;
    if (server.value() != state.gsMemberServer) {
        auto found = fServerAddress(member, state, server.value());
        if (!found)
            return found.error();
        if (found->isEmpty())
            return DbError::client(u"서버 주소 없음"_s);
        address = found.value();
    }
    auto users = receivingUsers(member, tmid.value(), address);
    if (!users)
        return users.error();
    if (users->isEmpty())
        return DbError::client(u"받을 사용자 없음"_s);

    // The user ids travel as one JSON array parameter.
    const QString userList = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(users.value())).toJson(QJsonDocument::Compact));
    // The own rows and their copy at the receiver's server in one unit: both or neither.
    return addNoticeUnit(
        member, address, state.gsUserId, noticeDate, tmid.value(), [&]() -> Result<QString> {
            auto added =
                member.query(u"select korvo_notice_add($1, $2, $3, (select array_agg(f) from "
                             "json_array_elements_text($4::json) as f), $5, 'M', null, $6)"_s,
                             {state.gsUserId, noticeDate, tmid.value(), userList, text, lastDate});
            if (!added)
                return added.error();
            return added->text(0, 0);
        });
}

}   // namespace

CustNoticeRun sendCustNotice(Connection &member, const SignInState &state,
                             const QList<CustNoticeRecipient> &recipients,
                             const QString &noticeDate, const QString &lastDate,
                             const QString &storedText)
{
    CustNoticeRun run;
    for (const CustNoticeRecipient &to : recipients) {
        auto sent = sendOne(member, state, to, noticeDate, lastDate, storedText);
        if (sent)
            run.numbers << sent.value();
        else
            run.missed << CustNoticeMiss{to.ccode, to.cname, sent.error().message.trimmed()};
    }
    return run;
}

QString custNoticeMissedText(const QList<CustNoticeMiss> &missed)
{
    if (missed.isEmpty())
        return {};
    QString text = u"다음 거래처에는 공지사항이 전달되지 않았습니다."_s;
    for (const CustNoticeMiss &m : missed)
        text += u"\r"_s + m.ccode + u" "_s + m.cname + u" : "_s + m.reason;
    return text;
}

}   // namespace korvo
