#pragma once

#include "platform/mail/mailmessage.h"

#include <QString>

#include <functional>

namespace korvo {

// How the connection to the mail server is protected.
enum class SmtpSecurity {
    StartTls,   // plain connection upgraded with STARTTLS before anything else (usually port 587)
    Tls,        // TLS from the first byte (usually port 465)
    None,       // no protection: only without an account (a local relay); AUTH is refused
};

// Where and as whom mail is sent. The password is never logged or shown.
struct SmtpSettings
{
    QString host;
    int port = 587;
    SmtpSecurity security = SmtpSecurity::StartTls;
    QString user;   // empty: no AUTH
    QString password;
    QString caFile;     // authority to trust besides the system's (empty: the system's only)
    QString heloName;   // the name the client gives in EHLO
    int timeoutSeconds = 60;
};

// Steps of one transfer, reported as they happen.
enum class SmtpStage { Connecting, Connected, Begin, Work, End, Disconnected };

struct SmtpResult
{
    bool ok = false;
    QString error;   // why the mail did not go (the server's or the library's words)
};

// Sends one message: connects, protects the connection, logs in when an account is given,
// hands over sender, recipients and message, and disconnects. Runs synchronously on the
// calling thread; `progress`, when given, is called on that thread. Refuses to send an account
// over an unprotected connection, and refuses addresses that are not plain mail addresses.
SmtpResult sendMail(const SmtpSettings &settings, const MailMessage &message,
                    const std::function<void(SmtpStage)> &progress = {});

}   // namespace korvo
