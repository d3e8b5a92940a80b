/*
 * Prepares the outgoing mail account and carries out the transfer. The settings are read from the
 * file without a password, fillMailPassword completes them from the keyring or from the user, and
 * the completed settings go to sendMailPainting. That last step hands the blocking transfer to a
 * second thread and waits in a local event loop, so for the caller it is still one call that
 * returns the result.
 */
#include "app/messages/mailaccount.h"

#include "app/core/signinkeyring.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <QSettings>
#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {

SmtpSettings loadMailSettings(const QString &settingsFile)
{
    QSettings ini(settingsFile, QSettings::IniFormat);
    SmtpSettings s;
    s.host = ini.value(u"mail/host"_s).toString().trimmed();
    s.port = ini.value(u"mail/port"_s, 587).toInt();
    // Blanks and case do not matter: " TLS " selects Tls. A missing entry ends in the last branch,
    // StartTls.
    const QString security = ini.value(u"mail/security"_s).toString().trimmed().toLower();
    s.security = security == u"tls"_s    ? SmtpSecurity::Tls
                 : security == u"none"_s ? SmtpSecurity::None
                                         : SmtpSecurity::StartTls;
    s.user = ini.value(u"mail/user"_s).toString().trimmed();
    s.caFile = ini.value(u"mail/cafile"_s).toString().trimmed();
    s.heloName = ini.value(u"mail/helo"_s, u"zerim"_s).toString().trimmed();
    return s;
}

// User and host are both part of the name, so changing either in the settings file leads to a
// different entry and the password is asked for again.
QString mailKeyringEntry(const SmtpSettings &settings)
{
    return u"smtp:"_s + settings.user + u"@"_s + settings.host;
}

bool fillMailPassword(SmtpSettings &settings, QWidget *parent)
{
    if (settings.user.isEmpty() || !settings.password.isEmpty())
        return true;
    const QString entry = mailKeyringEntry(settings);
    settings.password = signinkeyring::read(entry);
    if (!settings.password.isEmpty())
        return true;
    bool ok = false;
    const QString typed = QInputDialog::getText(parent, u"메일 서버 비밀번호"_s,
                                                settings.user + u"@"_s + settings.host
                                                    + u" 의 비밀번호를 입력하십시오."_s,
                                                QLineEdit::Password, {}, &ok);
    if (!ok || typed.isEmpty())
        return false;
    // Set before the keyring is written, and the outcome of that write is ignored: the mail can go
    // out even when the password could not be kept.
    settings.password = typed;
    (void)signinkeyring::write(entry, typed);
    return true;
}

SmtpResult sendMailPainting(const SmtpSettings &settings, const MailMessage &message,
                            const std::function<void(SmtpStage)> &progress)
{
    auto result = std::make_shared<SmtpResult>();
    QObject receiver;   // progress calls are queued to this thread through it
    // The worker uses the caller's objects by reference. That holds only because this function
    // does not return before the worker has ended.
    QThread *worker = QThread::create([&settings, &message, &progress, &receiver, result] {
        *result = sendMail(settings, message, [&](SmtpStage stage) {
            // The callback may be empty, as it is by default, and calling an empty std::function
            // throws.
            if (progress)
                QMetaObject::invokeMethod(
                    &receiver, [&progress, stage] { progress(stage); }, Qt::QueuedConnection);
        });
    });
    QEventLoop loop;
    // Connected before the start, so that even a very short transfer cannot finish unnoticed and
    // leave the loop running.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Painting and queued progress calls go on, but clicks and keys are held back, so the user
    // cannot close the window or start a second sending during the transfer.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The finished signal comes shortly before the thread has really ended, and a QThread must not
    // be deleted while it runs.
    worker->wait();
    delete worker;
    // Progress calls still queued run before the answer goes back.
    QCoreApplication::sendPostedEvents(&receiver);
    return *result;
}

}   // namespace korvo
