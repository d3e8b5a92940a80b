#include "platform/web/webhiddenpage.h"

#include <QLoggingCategory>
#include <QSslCertificate>
#include <QtGlobal>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace korvo {

Q_LOGGING_CATEGORY(lcWeb, "korvo.web")

// The hidden page: hands the page's new windows to the popup maker.
class HiddenWebPage final : public QWebEnginePage
{
public:
    HiddenWebPage(WebHiddenPage &owner, QObject *parent)
        : QWebEnginePage(parent)
        , m_owner(owner)
    { }

protected:
    QWebEnginePage *createWindow(WebWindowType) override
    {
        QWebEngineView *popup = m_owner.createPopup();
        return popup ? popup->page() : nullptr;
    }

private:
    WebHiddenPage &m_owner;
};

// The popup's page: stays within the site of the page that opened it and opens no further
// windows.
class PopupWebPage final : public QWebEnginePage
{
public:
    PopupWebPage(QUrl site, QObject *parent)
        : QWebEnginePage(parent)
        , m_site(std::move(site))
    { }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        if (sameSite(m_site, url))
            return true;
        qCWarning(lcWeb) << "popup navigation outside the page's site refused:" << url.toString();
        return false;
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    QUrl m_site;
};

namespace {

// Clicks the first INPUT element of the body named "btn"; answers whether there was one.
const QString kClickButton = uR"((function () {
    var list = document.body ? document.body.getElementsByTagName('input') : [];
    for (var i = 0; i < list.length; ++i) {
        if (list[i].name === 'btn') { list[i].click(); return true; }
    }
    return false;
})())"_s;

// The values of the body's INPUT elements by name (the first element of a name wins).
const QString kReadInputs = uR"((function () {
    var result = {};
    var list = document.body ? document.body.getElementsByTagName('input') : [];
    for (var i = 0; i < list.length; ++i) {
        var name = list[i].name;
        if (name && !(name in result)) result[name] = String(list[i].value);
    }
    return result;
})())"_s;

}   // namespace

void WebHiddenPage::watchCertificates(QWebEnginePage *page)
{
    connect(page, &QWebEnginePage::certificateError, this,
            [this](const QWebEngineCertificateError &error) {
                QWebEngineCertificateError answer = error;
                const QList<QSslCertificate> chain = answer.certificateChain();
                const QList<QSslCertificate> trusted =
                    QSslCertificate::fromData(trustedCertificate(), QSsl::Pem);
                if (answer.isOverridable() && !chain.isEmpty() && !trusted.isEmpty()
                    && chain.first() == trusted.first()) {
                    answer.acceptCertificate();
                    return;
                }
                qCWarning(lcWeb) << "certificate refused:" << answer.url().toString()
                                 << answer.description();
                answer.rejectCertificate();
            });
}

WebHiddenPage::WebHiddenPage(QWidget *host)
    : HiddenPage(host)
    , m_host(host)
{ }

WebHiddenPage::~WebHiddenPage()
{
    // The pages must go before the engine's profile does at exit.
    delete m_popup;
    delete m_view;
}

namespace {

// The engine's sandbox refuses the superuser and ends the whole process, unsaved work with it;
// only a sandbox switched off on purpose lets it start there.
bool engineMayStart()
{
    if (::geteuid() != 0)
        return true;
    return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
           || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(u"--no-sandbox"_s);
}

}   // namespace

Result<void> WebHiddenPage::load(const QUrl &url)
{
    if (!allowedPageUrl(url))
        return DbError::client(u"https 주소만 열 수 있습니다: "_s + url.toString());
    closePopup();
    if (!m_view && !engineMayStart())
        return DbError::client(u"관리자(root) 계정에서는 주소검색 화면을 열 수 없습니다."_s);
    if (!m_view) {
        m_view = new QWebEngineView(m_host);
        m_view->setObjectName(u"WebBrowser1"_s);
        m_view->setPage(new HiddenWebPage(*this, m_view));
        watchCertificates(m_view->page());
        m_view->setFixedWidth(0);
        m_view->setFixedHeight(0);
        connect(m_view->page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
            if (ok)
                clickButton();
            else if (m_view)
                Q_EMIT loadFailed(m_view->url().toString());
        });
        m_view->show();
    }
    m_view->load(url);
    return {};
}

void WebHiddenPage::clickButton()
{
    m_view->page()->runJavaScript(kClickButton, [](const QVariant &found) {
        if (!found.toBool())
            qCWarning(lcWeb) << "the address page has no INPUT named btn";
    });
}

QWebEngineView *WebHiddenPage::createPopup()
{
    closePopup();
    auto *view = new QWebEngineView;
    view->setObjectName(u"WebBrowserPopup"_s);
    view->setPage(new PopupWebPage(m_view ? m_view->url() : QUrl(), view));
    watchCertificates(view->page());
    connect(view->page(), &QWebEnginePage::windowCloseRequested, this, [this, view] {
        if (m_popup == view)
            Q_EMIT popupClosed();
    });
    m_popup = view;
    Q_EMIT popupOpened(view);
    return view;
}

void WebHiddenPage::closePopup()
{
    if (!m_popup)
        return;
    QWebEngineView *popup = m_popup;
    m_popup = nullptr;
    // The window that holds it goes with it; a view without a window is deleted directly.
    if (QWidget *window = popup->window(); window && window != popup)
        window->close();
    else
        popup->deleteLater();
}

void WebHiddenPage::readInputs(const QStringList &names, std::function<void(Inputs)> done)
{
    if (!m_view) {
        QMetaObject::invokeMethod(
            this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    m_view->page()->runJavaScript(kReadInputs, [names, done](const QVariant &value) {
        const QVariantMap all = value.toMap();
        Inputs inputs;
        for (const QString &name : names) {
            if (all.contains(name))
                inputs.insert(name, all.value(name).toString());
        }
        done(inputs);
    });
}

}   // namespace korvo
