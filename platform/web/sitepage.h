#pragma once

#include <QHash>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

namespace korvo {

// A web page bound to one https site: it navigates only to https addresses of that site's host
// and port, opens no new windows, and takes a certificate the engine does not know only when
// the site's server proves itself with a certificate of the given authority (checked on a TLS
// session of our own to that server). Used for the pages of outside services whose
// certificates come from their own authority.
class SiteWebPage final : public QWebEnginePage
{
    Q_OBJECT
public:
    SiteWebPage(const QUrl &site, const QString &caFile, QObject *parent = nullptr);
    // On a profile of its own (an off-the-record profile keeps a certificate accepted for this
    // page from being remembered for others).
    SiteWebPage(QWebEngineProfile *profile, const QUrl &site, const QString &caFile,
                QObject *parent = nullptr);

    // Whether an address lies on the site: https, same host, same port.
    bool onSite(const QUrl &url) const;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    void watchCertificates();
    bool trustedByAuthority(const QUrl &url, const QByteArray &leafDer);

    QUrl m_site;
    QString m_caFile;
    QHash<QString, QByteArray> m_trusted;   // host:port -> leaf certificate (DER) proven once
};

// Whether the web engine can start in this process: its sandbox refuses the superuser and ends
// the whole process unless the sandbox was switched off on purpose.
bool webEngineMayStart();

}   // namespace korvo
