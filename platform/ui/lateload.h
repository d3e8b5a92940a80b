#pragma once

#include <QObject>

#include <functional>

class QEvent;
class QWidget;

namespace korvo {

// Work a window leaves until its first frame is on screen (a slow list read from another
// server): it runs queued after the window's first paint, so the window shows at once and the
// work is done before the user gets to it; or at once when something needs it sooner (ensure).
// A window that is never shown runs it on ensure only.
class LateLoad : public QObject
{
public:
    // `work` runs with `window` alive; the object is a child of `window`.
    LateLoad(QWidget *window, std::function<void()> work);

    // Schedules the work (again): after the first paint, or queued when that is past.
    void arm();
    // Runs the work now if it is scheduled and has not run yet.
    void ensure();
    bool pending() const { return m_pending; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void queue();

    QWidget *m_window;
    std::function<void()> m_work;
    bool m_pending = false;
    bool m_painted = false;
};

}   // namespace korvo
