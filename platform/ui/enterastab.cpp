/*
 * Makes Enter act as a focus move in the windows on its list. One event filter on the application
 * sees key presses before the widgets do and lets through those it does not handle; for the rest
 * it asks the box's handlers, clicks a focused button or moves on with nextFocusWidget() and
 * focusAsTab(). Its window and handler lists hold guarded pointers, so destroyed widgets drop out.
 * The filter is created on first use as a child of the application object, which must exist by
 * then.
 */
#include "platform/ui/enterastab.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace korvo {

namespace {

class EnterFilter : public QObject
{
public:
    static EnterFilter &instance()
    {
        static auto *filter = new EnterFilter(qApp);
        return *filter;
    }

    void setHandler(QWidget *box, std::function<bool()> handler)
    {
        // Entries of destroyed boxes are cleared at each addition. An earlier handler of the same
        // box stays and is asked first.
        m_handlers.removeIf([](const auto &h) { return h.first.isNull(); });
        m_handlers.append({QPointer<QWidget>(box), std::move(handler)});
    }

    void add(QWidget *window)
    {
        m_windows.removeAll(nullptr);
        if (!m_windows.contains(window))
            m_windows.append(window);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad's Enter carries KeypadModifier, so that one is masked out; Enter with Shift,
        // Ctrl or Alt goes through untouched.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        // A key press nobody accepts travels on to the parents and passes this filter again for
        // each, so only the focused widget's own event may act.
        if (widget != QApplication::focusWidget())
            return false;
        // A cell editor is a descendant of its grid, so the parents are checked as well as the
        // widget.
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)
                || qobject_cast<QAbstractItemView *>(w))
                return false;
        }
        QWidget *window = owningWindow(widget);
        if (!window)
            return false;
        for (const auto &[box, handler] : m_handlers) {
            if (box == widget && handler && handler())
                return true;
        }
        // A button is pressed; check and radio boxes are fields like any other.
        auto *button = qobject_cast<QAbstractButton *>(widget);
        if (button && !qobject_cast<QCheckBox *>(button) && !qobject_cast<QRadioButton *>(button)) {
            // Auto-repeat is swallowed without a click: Enter held down presses the button once.
            if (!key->isAutoRepeat() && button->isEnabled())
                button->click();
            return true;
        }
        if (QWidget *next = nextFocusWidget(window, widget))
            focusAsTab(next);
        // Taken even when there is no next field, so the key does not go on to a dialog's default
        // button.
        return true;
    }

private:
    using QObject::QObject;

    // The installed window that holds `widget`, looking no further than the widget's own
    // top-level window: a message box or dialog opened over an installed window keeps its Enter.
    QWidget *owningWindow(QWidget *widget) const
    {
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            for (const QPointer<QWidget> &window : m_windows) {
                if (window == w)
                    return w;
            }
            // Tested after the list, so that an installed top-level window still matches itself.
            if (w->isWindow())
                break;
        }
        return nullptr;
    }

    QList<QPointer<QWidget>> m_windows;
    QList<std::pair<QPointer<QWidget>, std::function<bool()>>> m_handlers;
};

// A widget whose focus stands for a composite parent (the line edit inside a combo box).
QWidget *focusOwner(QWidget *w)
{
    while (w->parentWidget() && w->parentWidget()->focusProxy() == w)
        w = w->parentWidget();
    return w;
}

}   // namespace

void setEnterHandler(QWidget *box, std::function<bool()> handler)
{
    EnterFilter::instance().setHandler(box, std::move(handler));
}

QWidget *nextFocusWidget(QWidget *window, QWidget *from)
{
    QWidget *owner = focusOwner(from);
    QWidget *candidate = owner->nextInFocusChain();
    // The focus chain is a ring through the whole top-level window: meeting the owner again means
    // nothing fits, and the guard bounds the walk if that never happens.
    for (int guard = 0; candidate && candidate != owner && guard < 10000; ++guard) {
        const bool inside = window->isAncestorOf(candidate);
        // Parts of the starting composite are passed over, or Enter would stay in the same field.
        const bool part = owner->isAncestorOf(candidate) || focusOwner(candidate) == owner;
        if (inside && !part && candidate->isVisible() && candidate->isEnabled()
            && (candidate->focusPolicy() & Qt::TabFocus) && !candidate->focusProxy())
            return candidate;
        candidate = candidate->nextInFocusChain();
    }
    return nullptr;
}

void focusAsTab(QWidget *next)
{
    if (!next)
        return;
    // Focus moved by the keyboard: the style draws the focus ring on buttons and boxes.
    next->window()->setAttribute(Qt::WA_KeyboardFocusChange, true);
    next->setFocus(Qt::TabFocusReason);
}

void installEnterAsTab(QWidget *window)
{
    EnterFilter &filter = EnterFilter::instance();
    static bool installed = false;
    if (!installed) {
        qApp->installEventFilter(&filter);
        installed = true;
    }
    filter.add(window);
}

}   // namespace korvo
