/*
 * Holds a web page to one https site and answers the certificate errors raised on it. Both
 * constructors connect the same error handler, which takes a certificate only after onSite() and
 * then trustedByAuthority() agree; the latter opens a TLS connection of its own and remembers the
 * proven leaf in m_trusted. Navigation passes the same onSite() test. webEngineMayStart() uses
 * none of this state and has to be asked before the first engine object is made.
 */
#include "platform/web/sitepage.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QWebEngineCertificateError>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace korvo {

Q_LOGGING_CATEGORY(lcSitePage, "korvo.web.site")

SiteWebPage::SiteWebPage(const QUrl &site, const QString &caFile, QObject *parent)
    : QWebEnginePage(parent)
    , m_site(site)
    , m_caFile(caFile)
{
    watchCertificates();
}

SiteWebPage::SiteWebPage(QWebEngineProfile *profile, const QUrl &site, const QString &caFile,
                         QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_site(site)
    , m_caFile(caFile)
{
    watchCertificates();
}

void SiteWebPage::watchCertificates()
{
    connect(this, &QWebEnginePage::certificateError, this,
            [this](const QWebEngineCertificateError &error) {
                // Accepting and rejecting are non-const calls, but the signal passes a const
                // reference; copies share one state, so answering the copy answers the engine.
                QWebEngineCertificateError answer = error;
                const QList<QSslCertificate> chain = answer.certificateChain();
                // The engine knows only the system's authorities: a certificate of the local
                // network's authority reaches here (its log says "No matching issuer found")
                // and is taken once the server proved itself against that authority.
                if (answer.isOverridable() && !chain.isEmpty() && onSite(answer.url())
                    && trustedByAuthority(answer.url(), chain.first().toDer())) {
                    qCInfo(lcSitePage) << "certificate accepted:" << answer.url().host()
                                       << "proven by the authority of" << m_caFile;
                    answer.acceptCertificate();
                    return;
                }
                qCWarning(lcSitePage)
                    << "certificate refused:" << answer.url().toString() << answer.description();
                answer.rejectCertificate();
            });
}

bool SiteWebPage::onSite(const QUrl &url) const
{
    // port(443) fills in the default: an address without a port equals one with :443, while :8443
    // does not match it.
    return url.scheme() == u"https"_s && m_site.scheme() == u"https"_s
           && url.host().compare(m_site.host(), Qt::CaseInsensitive) == 0
           && url.port(443) == m_site.port(443);
}

bool SiteWebPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    if (onSite(url))
        return true;
    qCWarning(lcSitePage) << "navigation outside the site refused:" << url.toString();
    return false;
}

QWebEnginePage *SiteWebPage::createWindow(WebWindowType)
{
    return nullptr;
}

bool SiteWebPage::trustedByAuthority(const QUrl &url, const QByteArray &leafDer)
{
    const QString key = url.host() + u":"_s + QString::number(url.port(443));
    // An unknown key yields an empty array, which equals no real leaf; a server with a changed
    // certificate misses here too and is proven anew.
    if (m_trusted.value(key) == leafDer)
        return true;
    const QList<QSslCertificate> authority = QSslCertificate::fromPath(m_caFile, QSsl::Pem);
    if (authority.isEmpty())
        return false;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Replaces the system's authorities for this socket, so the chain has to lead to one from
    // m_caFile.
    config.setCaCertificates(authority);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QSslSocket socket;
    socket.setSslConfiguration(config);
    socket.connectToHostEncrypted(url.host(), quint16(url.port(443)));
    // Blocks the caller, for up to 5000 ms in the wait. A good handshake is not enough: the leaf
    // must equal, byte for byte, the one the engine reported.
    const bool proven =
        socket.waitForEncrypted(5000) && socket.peerCertificate().toDer() == leafDer;
    socket.abort();
    if (proven)
        m_trusted.insert(key, leafDer);
    return proven;
}

bool webEngineMayStart()
{
    if (::geteuid() != 0)
        return true;
    return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
           || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(u"--no-sandbox"_s);
}

}   // namespace korvo
