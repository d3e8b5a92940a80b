#pragma once

#include <QString>

namespace korvo {

struct SignInState;

// The network's account at the message gateway, from the client's settings file:
//   [gateway] usercode (default "zerim"), yellowid_key (the sender key; no default is shipped,
//   the deployment sets it).
struct GatewaySettings
{
    QString userCode;
    QString senderKey;

    static GatewaySettings load(const QString &settingsFile);
};

// Queues one text or template message for the gateway: one `suredata` row on the base server
// (gsBaseHost, else gsBaseBackupHost), over a connection opened for this message alone. Every
// value travels as a parameter. When neither host can be reached it shows "문자전송 오류"; when
// the server refuses the row it shows the server's error. Answers whether the row was queued;
// callers go on either way.
bool pAlimSend(const SignInState &state, const QString &kind, const QString &reqName,
               const QString &reqPhone, const QString &callName, const QString &callPhone,
               const QString &msg, const QString &buttonName, const QString &buttonUrl,
               const QString &templateCode, const QString &reText);

}   // namespace korvo
