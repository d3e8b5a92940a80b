/*
 * Sends one mail synchronously through libcurl's easy interface. sendMail checks the settings and
 * addresses first, so a refusal there touches neither the network nor the progress callback; it
 * then builds the whole message in memory and lets curl pull it through readMessage. An Upload on
 * sendMail's stack links the two: readMessage advances it and reports the data stages, and
 * sendMail looks at it afterwards to decide whether End is due. The curl handle and the recipient
 * list sit in unique_ptrs, so early returns free them too.
 */
#include "platform/mail/smtpclient.h"

#include <QDateTime>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

struct CurlDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// A static local's initializer runs once even when several threads arrive together, so the global
// setup is complete before a caller goes on to make its handle.
void initCurlOnce()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// The message handed to curl piece by piece, with the progress of the data phase.
struct Upload
{
    QByteArray data;
    // Bytes already handed over; stays between 0 and data.size().
    qsizetype offset = 0;
    // Must be set before the transfer, as readMessage dereferences it unchecked; the function it
    // points to may be empty.
    const std::function<void(SmtpStage)> *progress = nullptr;
    // Set by the first read, which curl makes only once the server is ready for the message text.
    bool begun = false;
};

// Copies the next piece into curl's buffer and returns its length; 0 tells curl that the message
// is complete. With 100000 bytes and room for 65536, successive calls return 65536, 34464 and 0.
size_t readMessage(char *buffer, size_t size, size_t count, void *user)
{
    auto *u = static_cast<Upload *>(user);
    if (!u->begun) {
        u->begun = true;
        if (*u->progress) {
            (*u->progress)(SmtpStage::Connected);
            (*u->progress)(SmtpStage::Begin);
        }
    } else if (*u->progress) {
        (*u->progress)(SmtpStage::Work);
    }
    const size_t room = size * count;
    const size_t left = size_t(u->data.size() - u->offset);
    const size_t n = std::min(room, left);
    std::memcpy(buffer, u->data.constData() + u->offset, n);
    u->offset += qsizetype(n);
    return n;
}

SmtpResult failed(const QString &why)
{
    return SmtpResult{false, why};
}

}   // namespace

SmtpResult sendMail(const SmtpSettings &s, const MailMessage &message,
                    const std::function<void(SmtpStage)> &progress)
{
    initCurlOnce();
    if (s.host.trimmed().isEmpty())
        return failed(u"no mail server is set"_s);
    // Checked before a handle exists, so the password never gets as far as curl on an unencrypted
    // connection.
    if (s.security == SmtpSecurity::None && !s.user.isEmpty())
        return failed(u"the mail account is only sent over a protected connection"_s);
    // buildMime relies on its caller for this check, and the addresses also go into the SMTP
    // envelope between angle brackets.
    if (!isMailAddress(message.fromAddress))
        return failed(u"the sender's address is not valid: "_s + message.fromAddress);
    if (message.to.isEmpty())
        return failed(u"no recipient"_s);
    for (const QString &to : message.to) {
        if (!isMailAddress(to))
            return failed(u"not a mail address: "_s + to);
    }

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return failed(u"cannot start the mail transfer"_s);
    CURL *h = curl.get();
    const bool implicitTls = s.security == SmtpSecurity::Tls;
    const QString helo = s.heloName.isEmpty() ? u"localhost"_s : s.heloName;
    const QByteArray url =
        ((implicitTls ? u"smtps://"_s : u"smtp://"_s) + s.host + u":"_s + QString::number(s.port)
         + u"/"_s + QString::fromLatin1(QUrl::toPercentEncoding(helo)))
            .toUtf8();
    const QByteArray from = "<" + message.fromAddress.toLatin1() + ">";
    std::unique_ptr<curl_slist, SlistDeleter> rcpt;
    for (const QString &to : message.to) {
        // Appending returns the list's head, or null (the list untouched) when out of memory.
        curl_slist *head = curl_slist_append(rcpt.get(), ("<" + to.toLatin1() + ">").constData());
        if (!head)
            return failed(u"out of memory"_s);
        (void)rcpt.release();
        // Appending to a non-empty list returns the same head, so without the release before it,
        // reset would free the very list it takes over.
        rcpt.reset(head);
    }
    // "=_" cannot occur in base64 text, so the encoded parts cannot contain the boundary. Its 8
    // fixed characters and 32 hex digits stay below MIME's limit of 70.
    const QByteArray boundary = "=_korvo_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    Upload upload{buildMime(message, QDateTime::currentDateTime(), boundary), 0, &progress};
    const QByteArray user = s.user.toUtf8();
    const QByteArray password = s.password.toUtf8();
    const QByteArray caFile = s.caFile.toLocal8Bit();
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // CURLUSESSL_ALL makes the transfer fail when the server offers no STARTTLS, instead of going
    // on in plain text.
    if (s.security == SmtpSecurity::StartTls)
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    // The first option checks the certificate chain, the second that the certificate was issued
    // for this host; both are needed.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    // curl keeps only the pointer to this list, as it does for upload and errorBuffer, so all
    // three must outlive the transfer.
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(h, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(h, CURLOPT_READDATA, &upload);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(s.timeoutSeconds));
    // Limits the entire transfer including the connection phase, so a large mail on a slow line
    // needs a higher timeoutSeconds.
    curl_easy_setopt(h, CURLOPT_TIMEOUT, long(s.timeoutSeconds));
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);

    if (progress)
        progress(SmtpStage::Connecting);
    const CURLcode code = curl_easy_perform(h);
    // End follows a failed transfer too once reading has begun; only the returned result tells
    // success.
    if (progress && upload.begun)
        progress(SmtpStage::End);
    // Cleaning up the handle closes the connection, so it has to come before Disconnected is
    // reported.
    curl.reset();
    if (progress)
        progress(SmtpStage::Disconnected);
    if (code != CURLE_OK) {
        // The buffer holds the more specific text but may stay empty; the general text for the
        // code then stands in.
        const QString text = errorBuffer[0] ? QString::fromUtf8(errorBuffer)
                                            : QString::fromUtf8(curl_easy_strerror(code));
        return failed(text);
    }
    return SmtpResult{true, {}};
}

}   // namespace korvo
