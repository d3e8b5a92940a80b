#pragma once

#include "platform/ui/hiddenpage.h"

#include <QPointer>
#include <QWebEngineView>

namespace korvo {

class PopupWebPage;

// The hidden page on the web engine: a browser of width 0 placed in `host` (the main window),
// made when the first page loads, so that a program that never looks up an address never starts
// the engine. Its popup may navigate only within the loaded page's site.
class WebHiddenPage final : public HiddenPage
{
public:
    explicit WebHiddenPage(QWidget *host);
    ~WebHiddenPage() override;

    Result<void> load(const QUrl &url) override;
    void readInputs(const QStringList &names, std::function<void(Inputs)> done) override;
    void closePopup() override;

    // The browser (object name "WebBrowser1"); nullptr before the first load.
    QWebEngineView *view() const { return m_view; }
    // The popup's browser while one is open.
    QWebEngineView *popupView() const { return m_popup; }

private:
    friend class HiddenWebPage;
    QWebEngineView *createPopup();
    void clickButton();
    // Accepts the trusted certificate on `page`, refuses every other certificate error.
    void watchCertificates(QWebEnginePage *page);

    QPointer<QWidget> m_host;
    QPointer<QWebEngineView> m_view;
    QPointer<QWebEngineView> m_popup;
};

}   // namespace korvo
