/*
 * Puts up a small loading panel and ties its life to a wait or a scope. LoadingScope shows it for
 * synchronous work, while CancellableWait builds it on the first step() and pumps events so that
 * its button can be pressed. Both hold it through a QPointer, because the panel deletes itself on
 * closing and may close before they end.
 */
#include "platform/ui/loadmsg.h"

#include "platform/ui/busyindicator.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;

TfrmLoadMsg::TfrmLoadMsg(QWidget *over)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_over(over)
{
    setObjectName(u"frmLoadMsg"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::yellow);
    setPalette(pal);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    aniLoad = new korvo::BusyIndicator(this);
    aniLoad->setObjectName(u"aniLoad"_s);
    pnlLoadMsg = new QLabel(u"Application Loading ..."_s, this);
    pnlLoadMsg->setObjectName(u"pnlLoadMsg"_s);
    QFont f = pnlLoadMsg->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    pnlLoadMsg->setFont(f);
    layout->addWidget(aniLoad);
    layout->addWidget(pnlLoadMsg, 1);
    setMinimumWidth(360);
    // Installed on the application, since the modal window to give way to can be any widget,
    // created anywhere.
    qApp->installEventFilter(this);
}

bool TfrmLoadMsg::eventFilter(QObject *watched, QEvent *event)
{
    // The panel itself is excluded: CancellableWait makes it modal, so it would otherwise close on
    // its own Show event.
    if (event->type() == QEvent::Show && watched != this) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->isWindow() && w->isModal())
            close();   // deleted later (WA_DeleteOnClose): safe inside the filter
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmLoadMsg::setText(const QString &text)
{
    pnlLoadMsg->setText(text);
}

QString TfrmLoadMsg::text() const
{
    return pnlLoadMsg->text();
}

void TfrmLoadMsg::showNow()
{
    adjustSize();
    QRect area;
    if (m_over)
        area = QRect(m_over->mapToGlobal(QPoint(0, 0)), m_over->size());
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // Over a window at (100, 100) sized 800 x 600, a 360 x 60 panel goes to (499, 399) - (179, 29)
    // = (320, 370).
    if (area.isValid())
        move(area.center() - rect().center());
    show();
    raise();
    repaint();
}

QPushButton *TfrmLoadMsg::cancelButton()
{
    if (!btnCancel) {
        btnCancel = new QPushButton(u"취소"_s, this);
        btnCancel->setObjectName(u"btnCancel"_s);
        layout()->addWidget(btnCancel);
    }
    return btnCancel;
}

namespace korvo {

CancellableWait::CancellableWait(QWidget *over, const QString &text)
    : m_over(over)
    , m_text(text)
{ }

CancellableWait::~CancellableWait()
{
    end();
}

bool CancellableWait::step()
{
    // Nothing resets the flag, so after a cancel each further step() answers false without showing
    // the panel again.
    if (*m_cancelled)
        return false;
    if (!m_window) {
        m_window = new TfrmLoadMsg(m_over);
        m_window->setText(m_text);
        // The flag outlives this object: the window goes later than it (deleted on close).
        QObject::connect(m_window->cancelButton(), &QPushButton::clicked, m_window,
                         [cancelled = m_cancelled] { *cancelled = true; });
        // Set before showing, as Qt ignores a modality change on a visible window. The button
        // exists by now too, so adjustSize() in showNow() counts it.
        m_window->setWindowModality(Qt::ApplicationModal);
        m_window->showNow();
    }
    // A click on the cancel button is delivered in here, which is why the flag is read again
    // afterwards.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !*m_cancelled;
}

void CancellableWait::end()
{
    if (m_window)
        m_window->close();
}

LoadingScope::LoadingScope(QWidget *over, const QString &text)
    : m_window(new TfrmLoadMsg(over))
{
    m_window->setText(text);
    m_window->showNow();
}

LoadingScope::~LoadingScope()
{
    if (m_window)
        m_window->close();
}

}   // namespace korvo
