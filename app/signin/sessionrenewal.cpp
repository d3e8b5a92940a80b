#include "app/signin/sessionrenewal.h"

#include "platform/data/connection.h"

using namespace Qt::StringLiterals;

namespace korvo {

SessionRenewal::SessionRenewal(Connection &member, QObject *parent)
    : QObject(parent)
    , m_member(member)
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A renewal that fails (server away for the moment) is tried again at the next tick;
        // the login lives for hours after the last one that worked.
        if (!renew())
            qWarning("the session login was not renewed: %s",
                     qUtf8Printable(m_member.lastError().text()));
    });
    m_timer.start();
}

bool SessionRenewal::renew()
{
    return m_member.query(u"select korvo_session_renew()"_s).ok();
}

bool closeSessionLogin(Connection &member)
{
    if (!member.connected())
        return false;
    member.setAnswerLimit(kExitAnswerLimitMs);
    const bool ended = member.query(u"select korvo_session_close()"_s).ok();
    if (!ended)
        qWarning("the session login was not ended: %s", qUtf8Printable(member.lastError().text()));
    return ended;
}

}   // namespace korvo
