#pragma once

#include <QObject>
#include <QTimer>

namespace korvo {

class Connection;

// How long each of the program's last statements at exit waits for the server.
inline constexpr int kExitAnswerLimitMs = 3000;

// Ends the member's session login on its server and on the central one (korvo_session_close)
// as the program ends: nobody is to use it once the program is gone. Waits kExitAnswerLimitMs
// at most for the answer (the server finishes the work without the program). Errors are
// swallowed: false when the login may be left to expire.
bool closeSessionLogin(Connection &member);

// Keeps the session login alive while the client runs: the server ends it 12 hours after the
// sign-in or its last renewal, so the member's connection renews it (korvo_session_renew, on
// the member's server and the central one) every hour.
class SessionRenewal : public QObject
{
    Q_OBJECT

public:
    explicit SessionRenewal(Connection &member, QObject *parent = nullptr);

    // Renews once now; false when the server refused (the session has ended).
    bool renew();

    static constexpr int kIntervalMs = 60 * 60 * 1000;

private:
    Connection &m_member;
    QTimer m_timer;
};

}   // namespace korvo
