#pragma once

#include "app/core/einvoicesettings.h"
#include "app/host/formbase.h"

#include <QUrl>

class QTimer;
class QWebEngineView;

namespace korvo {

class SiteWebPage;

// "전자세금계산서 전송작업" (frmInpWeb): the e-invoice service's issue page of one stored invoice,
// 950 × 640 without a border, centred on the main window, run modally by the invoice window.
// The page issues the invoice and closes itself; the window then closes, and so it does when
// the page is gone (checked every 10 s by Timer1 once the page is opened). The browser stays on
// the service's site: other addresses, plain http and new windows are refused. Certificates are
// checked against the service's CA file. The page acts only for a signed-in service account: the
// window posts the settings' account and password with the request (never in the address), so
// the user is not asked again. The caller reads the invoice's state again after exec().
class TfrmInpWeb final : public DialogForm
{
    Q_OBJECT
public:
    TfrmInpWeb(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpWeb() override;

    // Posts the issue request (id, tNum, tSeq, send=send and the account's password pw; values
    // percent-encoded; once per window) and switches the timer on. The id must be the settings'
    // account. False, with the reason in error(), when the settings give no https page, or no
    // account or password.
    bool openIssuePage(const EinvoiceSettings &settings, const QString &memberId,
                       const QString &docNum, const QString &docSeq);
    QString error() const { return m_error; }
    // The address of the request, without the password.
    QUrl pageUrl() const { return m_url; }

    // Every 10 s: closes the window once the page is no longer shown.
    void Timer1Timer();
    // The page closed itself (window.close()).
    void WebBrowser1Quit();

    QWebEngineView *WebBrowser1 = nullptr;
    QTimer *Timer1 = nullptr;

    void setVisible(bool visible) override;

private:
    SiteWebPage *m_page = nullptr;
    QUrl m_url;
    QString m_error;
    bool m_gone = false;   // the page failed to load or its renderer ended
};

}   // namespace korvo
