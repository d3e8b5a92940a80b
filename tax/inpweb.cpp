// The e-invoice service's issue page, shown modally while the service issues a stored invoice.
#include "tax/inpweb.h"

#include "app/host/formhost.h"
#include "platform/web/sitepage.h"

#include <QMdiArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmInpWeb::TfrmInpWeb(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmInpWeb"_s, u"전자세금계산서 전송작업"_s), parent)
{
    setWindowFlag(Qt::FramelessWindowHint, true);
    setFixedSize(950, 640);
    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(u"WebBrowser1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &TfrmInpWeb::Timer1Timer);
}

void TfrmInpWeb::setVisible(bool visible)
{
    // Centred on the main window, whose place is known only now; placed before the window is
    // mapped, so that the window manager takes the place as the program's.
    if (visible && !isVisible()) {
        if (QWidget *frame = m_host.mdiArea() ? m_host.mdiArea()->window() : nullptr) {
            const QRect r = frame->frameGeometry();
            move(r.center() - QPoint(width() / 2, height() / 2));
        }
    }
    DialogForm::setVisible(visible);
}

TfrmInpWeb::~TfrmInpWeb()
{
    // The view and the page go before the page's profile.
    delete WebBrowser1;
    delete m_page;
}

bool TfrmInpWeb::openIssuePage(const EinvoiceSettings &settings, const QString &memberId,
                               const QString &docNum, const QString &docSeq)
{
    m_url = settings.issuePage(memberId, docNum, docSeq);
    if (!m_url.isValid()) {
        m_error =
            u"전자세금계산서 페이지 주소는 https 주소여야 합니다. 설정 파일의 [einvoice] pageaddress 를 확인하십시오."_s;
        return false;
    }
    if (settings.database.user.isEmpty() || memberId != settings.database.user) {
        m_error = u"설정 파일에 이 회원의 전자세금계산서 서비스 계정이 없습니다."_s;
        return false;
    }
    if (settings.database.password.isEmpty()) {
        m_error = u"전자세금계산서 서버의 비밀번호가 없습니다."_s;
        return false;
    }
    if (!webEngineMayStart()) {
        m_error = u"관리자(root) 계정에서는 전자세금계산서 화면을 열 수 없습니다."_s;
        return false;
    }
    if (m_page) {
        m_error = u"이 창은 이미 페이지를 열었습니다."_s;
        return false;
    }
    m_gone = false;
    // A profile of the window's own, off the record: nothing of the service's site (cookies,
    // an accepted certificate) outlives the window.
    auto *profile = new QWebEngineProfile(this);
    m_page = new SiteWebPage(profile, QUrl(settings.pageAddress.trimmed()),
                             settings.database.caFile, this);
    WebBrowser1->setPage(m_page);
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, &TfrmInpWeb::WebBrowser1Quit);
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!ok)
            m_gone = true;
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, [this] { m_gone = true; });
    // The fields go as a form post: the password stays out of the address, the history and the
    // service's request log.
    QUrl target = m_url;
    const QString fields = target.query(QUrl::FullyEncoded);
    target.setQuery(QString());
    QWebEngineHttpRequest request(target, QWebEngineHttpRequest::Post);
    request.setHeader(QByteArrayLiteral("Content-Type"),
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setPostData(fields.toLatin1() + QByteArrayLiteral("&pw=")
                        + QUrl::toPercentEncoding(settings.database.password));
    WebBrowser1->load(request);
    Timer1->start();
    return true;
}

void TfrmInpWeb::Timer1Timer()
{
    // While the page is shown nothing happens.
    if (WebBrowser1 && WebBrowser1->isVisible() && !m_gone)
        return;
    Timer1->stop();
    accept();
}

void TfrmInpWeb::WebBrowser1Quit()
{
    Timer1->stop();
    accept();
}

}   // namespace korvo
