// The main window's notice poll, the notice buttons and the sign-in watchdog.
#include "app/core/appcontext.h"
#include "app/frame/frmmain.h"
#include "app/notices/startnotice.h"
#include "platform/ui/icons.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"

#include <QAction>
#include <QApplication>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcMainNotice, "korvo.notice")

const QString kNoticeForm = u"frmVusernotice"_s;
const QString kStopCaption = u"공지사항중지"_s;
const QString kStartCaption = u"공지사항시작"_s;

}   // namespace

NoticeLogin TfrmMain::noticeLogin() const
{
    return noticeLoginOf(m_ctx.signIn);
}

void TfrmMain::showNoticeWindow(NoticeCall call)
{
    QApplication::alert(this, 0);
    // Someone is at work: in a child window (also one the frame will give back the keyboard to
    // when it is active again) or in a dialog over the frame.
    const bool quiet = call == NoticeCall::Poll
                       && (m_mdi->currentSubWindow() || QApplication::activeModalWidget());
    QMdiSubWindow *open = korvo::findForm(m_mdi, kNoticeForm);
    if (!open) {
        if (!m_forms.contains(kNoticeForm)) {
            qCWarning(lcMainNotice) << "no notices window in this program";
            return;
        }
        QWidget *window = nullptr;
        if (quiet) {
            window = createForm(kNoticeForm);
            if (window)
                showMdiChildQuietly(m_mdi, window, kNoticeForm);
        } else {
            window = openForm(kNoticeForm, u"공지사항"_s);
        }
        m_noticeShown = m_noticeShown || window;
        return;
    }
    if (auto *list = dynamic_cast<NoticeListWindow *>(open->widget()))
        list->pReloadNotices();
    if (quiet) {
        raiseMdiChildQuietly(open);
        return;
    }
    bringToFront(open->widget());
    activateWindow();
}

void TfrmMain::showStartNotices(Connection &base)
{
    StartNotices notices(m_ctx, *this, base, [this] { showNoticeWindow(); });
    notices.showAll();
}

void TfrmMain::startNoticeTimer()
{
    Timer1->start();
}

void TfrmMain::Timer1Timer()
{
    Timer1->stop();
    if (SQLConnection().connected()) {
        // A window the user closed comes back only for a notice it did not know: those the
        // last check found are taken as seen.
        const bool open = korvo::findForm(m_mdi, kNoticeForm) != nullptr;
        if (m_noticeShown && !open) {
            m_noticesDismissed = m_noticeKeys;
            m_noticeShown = false;
        }
        const Result<QStringList> keys = unreadNoticeKeys(SQLConnection(), noticeLogin());
        if (keys)
            m_noticeKeys = keys.value();
        const bool news =
            std::any_of(m_noticeKeys.begin(), m_noticeKeys.end(),
                        [this](const QString &key) { return !m_noticesDismissed.contains(key); });
        if (keys && !keys->isEmpty() && (open || news))
            showNoticeWindow(NoticeCall::Poll);
        Timer1->setInterval(1000000);
    }
    Timer1->start();
}

void TfrmMain::AdvGlowButton1Click()
{
    Timer1->stop();
    if (!SQLConnection().connected())
        return;
    // The query runs once, as in the tick: a connection lost since its last use shows here, and
    // then nothing opens.
    if (const Result<QStringList> keys = unreadNoticeKeys(SQLConnection(), noticeLogin()))
        m_noticeKeys = keys.value();
    if (!SQLConnection().connected())
        return;
    showNoticeWindow();
}

void TfrmMain::agbNoticSeeClick()
{
    Timer1->start();
    Timer1Timer();
}

void TfrmMain::mitmNoticStopClick()
{
    QAction *button = ribbonButton(u"agbNoticStop"_s);
    if (!button)
        return;
    if (button->text() == kStopCaption) {
        Timer1->stop();
        button->setText(kStartCaption);
        button->setIcon(themeIcon(u"media-playback-start"_s));
    } else {
        Timer1->start();
        button->setText(kStopCaption);
        button->setIcon(themeIcon(u"process-stop"_s));
    }
}

void TfrmMain::Timer2Timer()
{
    if (watchdogTick(SQLConnection(), noticeLogin()) != WatchdogVerdict::TakenOver)
        return;
    Timer2->stop();
    showMessage(u" 다른 사용자가 동일 ID 로 로그인 하였습니다. \r\r 프로그램을 종료합니다."_s);
    close();
}

}   // namespace korvo
