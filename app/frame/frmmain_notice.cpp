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

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcMainNotice, "korvo.notice")

const QString kNoticeForm = u"frmVusernotice"_s;
const QString kStopCaption = u"공지사항중지"_s;
const QString kStartCaption = u"공지사항시작"_s;

} // namespace

NoticeLogin TfrmMain::noticeLogin() const
{
    return noticeLoginOf(m_ctx.signIn);
}

void TfrmMain::showNoticeWindow()
{
    QApplication::alert(this, 0);
    QMdiSubWindow *open = korvo::findForm(m_mdi, kNoticeForm);
    if (!open) {
        if (!m_forms.contains(kNoticeForm)) {
            qCWarning(lcMainNotice) << "no notices window in this program";
            return;
        }
        openForm(kNoticeForm, u"공지사항"_s);
        return;
    }
    if (auto *list = dynamic_cast<NoticeListWindow *>(open->widget()))
        list->pReloadNotices();
    if (open->isMinimized()) {
        open->showNormal();
    } else {
        m_mdi->setActiveSubWindow(open);
        open->raise();
        activateWindow();
    }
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
        const Result<int> count = countUnreadNotices(SQLConnection(), noticeLogin());
        if (count && count.value() > 0)
            showNoticeWindow();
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
    (void)countUnreadNotices(SQLConnection(), noticeLogin());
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

} // namespace korvo
