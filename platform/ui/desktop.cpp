#include "platform/ui/desktop.h"

#include <QApplication>
#include <QInputMethod>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace korvo {

namespace {

QMargins frameMarginsOf(const QWidget *window)
{
    const QWindow *handle = window ? window->windowHandle() : nullptr;
    return handle && handle->isVisible() ? handle->frameMargins() : QMargins();
}

// The outer frame's top-left corner at `wanted`, moved left and up so the frame (the window
// and `margins`) fits the screen's available area, but never past its left or top edge.
QPoint fittedCorner(const QWidget *window, QPoint wanted, const QMargins &margins)
{
    QScreen *screen = QGuiApplication::screenAt(wanted);
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    const QRect room = screen->availableGeometry();
    const QSize outer = window->size().grownBy(margins);
    QPoint at = wanted;
    at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - outer.width())));
    at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - outer.height())));
    return at;
}

// Keeps a window that is showing inside the screen while its size and frame settle: the frame
// is known only once the window is up (and the window manager has framed it). It stops when the
// real frame is known or at the first click, so the user's own moves stand.
class ScreenKeeper : public QObject
{
public:
    ScreenKeeper(QWidget *window, const QMargins &estimate)
        : QObject(window)
        , m_window(window)
        , m_estimate(estimate)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || m_done)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // The window is made visible after this event: check once it is.
            QMetaObject::invokeMethod(
                this, [this] { check(); }, Qt::QueuedConnection);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            check();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            stop();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void check()
    {
        if (m_done || !m_window || !m_window->isVisible())
            return;
        const QMargins margins = frameMarginsOf(m_window);
        const QPoint at =
            fittedCorner(m_window, m_window->pos(), margins.isNull() ? m_estimate : margins);
        if (at != m_window->pos())
            m_window->move(at);
        if (!margins.isNull())
            stop();
    }
    void stop()
    {
        m_done = true;
        deleteLater();
    }

    QPointer<QWidget> m_window;
    QMargins m_estimate;
    bool m_done = false;
};

}   // namespace

void placeOnScreen(QWidget *window, QPoint topLeft)
{
    if (!window)
        return;
    // Showing gives a window not sized by its caller its preferred size: fit that one.
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) {
        window->ensurePolished();
        if (QLayout *layout = window->layout())
            layout->activate();
        window->adjustSize();
    }
    QMargins margins = frameMarginsOf(window);
    if (margins.isNull())
        margins = frameMarginsOf(QApplication::activeWindow());
    window->move(fittedCorner(window, topLeft, margins));
    if (!window->isVisible())
        new ScreenKeeper(window, margins);
}

void alertWindow(QWidget *widget)
{
    if (widget)
        QApplication::alert(widget->window(), 0);
}

void setHangulInput(QWidget *widget, bool hangul)
{
    if (!widget)
        return;
    Qt::InputMethodHints hints = widget->inputMethodHints();
    if (hangul)
        hints &= ~(Qt::ImhPreferLatin | Qt::ImhLatinOnly);
    else
        hints |= Qt::ImhPreferLatin;
    widget->setInputMethodHints(hints);
    if (widget->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints);
}

bool prefersHangulInput(const QWidget *widget)
{
    return widget && !(widget->inputMethodHints() & (Qt::ImhPreferLatin | Qt::ImhLatinOnly));
}

}   // namespace korvo
