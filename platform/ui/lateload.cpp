/*
 * Holds one piece of work back until its window has painted once. arm() marks it pending, and
 * either the first paint or, after that, arm() itself queues ensure(), which runs it.
 */
#include "platform/ui/lateload.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace korvo {

LateLoad::LateLoad(QWidget *window, std::function<void()> work)
    : QObject(window)
    , m_window(window)
    , m_work(std::move(work))
{
    m_window->installEventFilter(this);
}

void LateLoad::arm()
{
    m_pending = true;
    if (m_painted)
        queue();
}

void LateLoad::ensure()
{
    if (!m_pending)
        return;
    // Cleared before the call: work that calls arm() stays scheduled, and a queued call arriving
    // later finds nothing to do.
    m_pending = false;
    m_work();
}

void LateLoad::queue()
{
    // Queued: the paint that was just sent reaches the screen before the work starts.
    QMetaObject::invokeMethod(
        this, [this] { ensure(); }, Qt::QueuedConnection);
}

bool LateLoad::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        m_window->removeEventFilter(this);
        if (m_pending)
            queue();
    }
    return false;
}

}   // namespace korvo
