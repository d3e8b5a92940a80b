/*
 * Translates between data-layer errors and the Korean texts shown to users. Predicates recognise
 * an error by its SQLSTATE, its marker message or the finished text itself, and userMessage() and
 * reasonText() choose the wording from them. Because finished texts are recognised too, an error
 * that was already translated keeps its meaning when it passes through again.
 */
#include "platform/data/serverreach.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString unreachableServerText(ServerRole role)
{
    QString server;
    switch (role) {
    case ServerRole::Own:
        server = u"우리 회사 서버"_s;
        break;
    case ServerRole::Central:
        server = u"중앙 서버"_s;
        break;
    case ServerRole::Partner:
        server = u"거래처 서버"_s;
        break;
    }
    return server
           + u"에 연결할 수 없어 작업이 처리되지 않았습니다.\r\r잠시 후 다시 시도해 주십시오."_s;
}

std::optional<ServerRole> unreachableRole(const DbError &error)
{
    static const QString prefix = u"korvo_unreachable:"_s;
    const QString message = error.message.trimmed();
    for (ServerRole role : {ServerRole::Own, ServerRole::Central, ServerRole::Partner}) {
        // Compared before the SQLSTATE is looked at, so a finished text counts under any code.
        // Both sides are trimmed, so outer whitespace does not matter.
        if (message == unreachableServerText(role).trimmed())
            return role;
    }
    // An empty code is let through because a marker handed on as plain reason text has lost its
    // SQLSTATE.
    if (!error.sqlState.isEmpty() && error.sqlState != u"KV008"_s)
        return std::nullopt;
    if (!message.startsWith(prefix))
        return std::nullopt;
    // For "korvo_unreachable:central" the 18-character prefix is cut and "central" remains. The
    // match is exact, so "Central" or an unknown role gives nothing.
    const QStringView role = QStringView(message).mid(prefix.size());
    if (role == u"own")
        return ServerRole::Own;
    if (role == u"central")
        return ServerRole::Central;
    if (role == u"partner")
        return ServerRole::Partner;
    return std::nullopt;
}

QString networkBusyText()
{
    return u"서버간 연결이 모두 사용 중이어서 작업이 처리되지 않았습니다.\r\r잠시 후 다시 시도해 주십시오."_s;
}

bool networkBusy(const DbError &error)
{
    const QString message = error.message.trimmed();
    // The bare marker counts only together with its code, unlike the undecided marker, which is
    // also accepted without one.
    return message == networkBusyText().trimmed()
           || (error.sqlState == u"KV009"_s && message == u"korvo_busy"_s);
}

QString undecidedCopyText()
{
    return u"같은 문서를 먼저 보낸 작업이 아직 끝나지 않아 작업이 처리되지 않았습니다.\r\r잠시 후 다시 시도해 주십시오."_s;
}

bool undecidedCopy(const DbError &error)
{
    const QString message = error.message.trimmed();
    return message == undecidedCopyText().trimmed()
           || ((error.sqlState.isEmpty() || error.sqlState == u"KV010"_s)
               && message == u"korvo_undecided"_s);
}

QString totalsRefusedText()
{
    return u"전표의 공급가액, 세액, 합계금액이 품목 내역의 금액과 맞지 않아 서버가 저장하지 않았습니다."_s;
}

bool totalsRefused(const DbError &error)
{
    return error.sqlState == u"KV011"_s;
}

bool stateLocked(const DbError &error)
{
    return error.sqlState == u"KV012"_s;
}

QString staleRowText()
{
    return u"다른 사용자가 이 전표를 읽은 뒤에 고치거나 삭제하여 저장하지 않았습니다."_s;
}

bool staleRow(const DbError &error)
{
    // 40001 is also PostgreSQL's code for a serialization failure, so the message must match as
    // well, here exactly and untrimmed.
    return stateLocked(error) || (error.sqlState == u"40001"_s && error.message == staleRowText());
}

QString userMessage(const DbError &error)
{
    if (const auto role = unreachableRole(error))
        return unreachableServerText(*role);
    if (networkBusy(error))
        return networkBusyText();
    if (undecidedCopy(error))
        return undecidedCopyText();
    // Refused totals, locked documents and stale rows arrive here with their message unchanged; an
    // aborted error gives an empty string.
    return error.message;
}

QString reasonText(const DbError &error)
{
    if (const auto role = unreachableRole(error))
        return unreachableServerText(*role);
    // Here an aborted error reads "aborted", and a server error keeps its code in front, as in
    // "KV012: " followed by the message.
    return error.text();
}

}   // namespace korvo
