#pragma once

#include "platform/mail/smtpclient.h"

#include <QString>

#include <functional>

class QWidget;

namespace korvo {

// The installation's outgoing mail server, from the settings file's [mail] section:
//   host, port (587), security ("starttls", "tls" or "none"), user, cafile, helo ("zerim").
// An unknown security word counts as "starttls". The password is not in the file.
SmtpSettings loadMailSettings(const QString &settingsFile);

// The keyring entry of the account's password: "smtp:" + user + "@" + host.
QString mailKeyringEntry(const SmtpSettings &settings);

// Fills in the account's password from the desktop keyring; when the keyring has none, asks the
// user once (the typed text is hidden) and keeps the answer in the keyring when one runs.
// Settings without a user need no password. False when the user cancels.
bool fillMailPassword(SmtpSettings &settings, QWidget *parent);

// Sends the message on a worker thread while the calling window keeps painting; progress is
// reported on the calling thread.
SmtpResult sendMailPainting(const SmtpSettings &settings, const MailMessage &message,
                            const std::function<void(SmtpStage)> &progress = {});

}   // namespace korvo
