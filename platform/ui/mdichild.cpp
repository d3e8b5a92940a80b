#include "platform/ui/mdichild.h"

#include "platform/ui/loadmsg.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

int formIndex(QMdiArea *area, const QString &formName)
{
    if (!area)
        return -1;
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        QWidget *w = windows.at(i)->widget();
        if (w && w->objectName().compare(formName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QMdiSubWindow *findForm(QMdiArea *area, const QString &formName)
{
    const int index = formIndex(area, formName);
    return index < 0 ? nullptr : area->subWindowList(QMdiArea::CreationOrder).at(index);
}

namespace {

// The window's own size before it was framed (see MdiChildFilter), for fitAndCentre.
constexpr const char *kWantedSize = "korvoWantedSize";

// The behaviour of setupMdiChild, living as a child object of the window.
class MdiChildFilter final : public QObject
{
public:
    MdiChildFilter(QWidget *window, MdiChildSetup setup)
        : QObject(window)
        , m_window(window)
        , m_setup(std::move(setup))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::KeyPress && m_setup.escapeCloses
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            closeMdiChild(m_window);
            return true;
        }
        // The size the window asked for before it went into its frame: the frame fits itself
        // to the layout's size hint, which is mostly smaller.
        if (event->type() == QEvent::ParentChange && !m_placed
            && m_window->testAttribute(Qt::WA_Resized))
            m_window->setProperty(kWantedSize, m_window->size());
        if (event->type() == QEvent::Show && !m_placed) {
            m_placed = true;
            // A window opened while the area shows its windows maximised opens maximised too:
            // placing it would give it a normal size inside a maximised frame.
            QWidget *frame = mdiFrame(m_window);
            if (m_setup.firstPlacement && !(frame != m_window && frame->isMaximized()))
                m_setup.firstPlacement(frame);
        }
        return false;
    }

private:
    QWidget *m_window;
    MdiChildSetup m_setup;
    bool m_placed = false;
};

// Closes a window's frame when the window closes itself or is deleted. Queued, so that a frame
// being deleted (which deletes its window) is never closed again from inside its destructor.
class FrameFollower final : public QObject
{
public:
    FrameFollower(QWidget *window, QMdiSubWindow *frame)
        : QObject(window)
        , m_frame(frame)
    {
        window->installEventFilter(this);
        connect(
            window, &QObject::destroyed, frame, [frame] { closeEmptyFrame(frame); },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The frame closing after its window closed passes the close on to the window: the
        // window has closed already and is not asked again (it would ask about its unsaved
        // work a second time).
        if (event->type() == QEvent::Close && m_closed) {
            event->accept();
            return true;
        }
        // A close the window accepted hides it; its frame must not stay on as an empty box.
        if (event->type() == QEvent::Hide && m_frame && m_frame->isVisible()
            && !static_cast<QWidget *>(watched)->isVisibleTo(m_frame)) {
            QPointer<QMdiSubWindow> frame = m_frame;
            QPointer<FrameFollower> self = this;
            QMetaObject::invokeMethod(
                frame,
                [frame, self] {
                    // A minimised or shaded frame hides its window on purpose.
                    if (frame && !frame->isMinimized() && !frame->isShaded()
                        && (!frame->widget() || frame->widget()->isHidden())) {
                        if (self)
                            self->m_closed = true;
                        frame->close();
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_closed = false;   // the window closed; its frame follows
    static void closeEmptyFrame(QMdiSubWindow *frame)
    {
        if (!frame->widget())
            frame->close();
    }

    QPointer<QMdiSubWindow> m_frame;
};

}   // namespace

QWidget *openMdiForm(QMdiArea *area, const QString &formName, const QString &caption,
                     const std::function<QWidget *()> &create)
{
    if (QMdiSubWindow *open = findForm(area, formName)) {
        bringToFront(open->widget());
        return open->widget();
    }

    korvo::LoadingScope loading(area ? area->window() : nullptr, caption + u".. 실행중..."_s);
    QWidget *window = create ? create() : nullptr;
    if (!window)
        return nullptr;
    if (window->objectName().isEmpty())
        window->setObjectName(formName);

    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->exec();
        return nullptr;
    }
    if (!area) {
        window->show();
        return window;
    }
    QMdiSubWindow *sub = addMdiChild(area, window, formName);
    window->show();
    area->setActiveSubWindow(sub);
    return window;
}

void setupMdiArea(QMdiArea *area)
{
    if (area)
        area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
}

void bringToFront(QWidget *window)
{
    if (!window)
        return;
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area) {
        window->raise();
        window->activateWindow();
        return;
    }
    if (sub->isMinimized())
        sub->showNormal();
    area->setActiveSubWindow(sub);
    sub->raise();
}

namespace {

// Waits for a modal widget to hide, then brings the window to the front (or waits for the next
// modal widget still open then). Queued, so the dialog's own closing has ended first.
class FrontWhenFree final : public QObject
{
public:
    FrontWhenFree(QWidget *modal, QWidget *window)
        : QObject(modal)
        , m_window(window)
    {
        modal->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Hide) {
            QTimer::singleShot(0, qApp, [window = m_window] {
                if (window)
                    bringToFrontWhenFree(window);
            });
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

}   // namespace

void bringToFrontWhenFree(QWidget *window)
{
    if (!window)
        return;
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window->window())
        new FrontWhenFree(modal, window);
    else
        bringToFront(window);
}

QMdiSubWindow *showMdiChildQuietly(QMdiArea *area, QWidget *window, const QString &formName)
{
    QPointer<QMdiSubWindow> working = area->currentSubWindow();
    QMdiSubWindow *sub = addMdiChild(area, window, formName);
    if (!working) {
        window->show();
        return sub;
    }
    // A frame that is not enabled is never made active: shown so, the new window takes neither
    // the activation nor the keyboard, which would close a cell's editor in the window worked
    // in and lose the keys typed next.
    sub->setEnabled(false);
    window->show();
    sub->setEnabled(true);
    raiseMdiChildQuietly(sub);
    return sub;
}

void raiseMdiChildQuietly(QMdiSubWindow *sub)
{
    if (!sub)
        return;
    if (sub->isMinimized()) {
        sub->setEnabled(false);
        sub->showNormal();
        sub->setEnabled(true);
    }
    sub->raise();
}

QMdiSubWindow *addMdiChild(QMdiArea *area, QWidget *window, const QString &formName)
{
    QMdiSubWindow *sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(formName);
    new FrameFollower(window, sub);
    return sub;
}

QWidget *mdiFrame(QWidget *window)
{
    if (!window)
        return nullptr;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return sub;
    return window;
}

void growFrameToFit(QWidget *window)
{
    QWidget *frame = mdiFrame(window);
    if (!frame || !window->layout())
        return;
    window->layout()->activate();
    const QSize needed = window->minimumSizeHint();
    const QSize shortBy = needed.expandedTo(window->size()) - window->size();
    if (shortBy.width() > 0 || shortBy.height() > 0)
        frame->resize(frame->size() + shortBy);
}

bool closeMdiChild(QWidget *window)
{
    QWidget *frame = mdiFrame(window);
    return frame ? frame->close() : false;
}

void setupMdiChild(QWidget *window, MdiChildSetup setup)
{
    if (window)
        new MdiChildFilter(window, std::move(setup));
}

void fitAndCentre(QWidget *frame)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(frame);
    if (!sub || !sub->widget() || !sub->mdiArea())
        return;
    QWidget *window = sub->widget();
    const QSize asked = window->property(kWantedSize).toSize();
    const QSize wanted = window->minimumSize() == window->maximumSize() ? window->minimumSize()
                         : asked.isValid()                              ? asked
                                                                        : window->size();
    sub->resize(sub->size() - sub->contentsRect().size() + wanted);
    // A window larger than the area starts at its top-left corner, never beyond it: its title
    // bar and left side stay reachable (the area scrolls to the rest).
    const QRect area = sub->mdiArea()->viewport()->rect();
    const QPoint centred = area.center() - sub->rect().center();
    sub->move(std::max(centred.x(), 0), std::max(centred.y(), 0));
}

std::function<void(QWidget *frame)> placeAt(int left, int top, int width, int height)
{
    return [=](QWidget *frame) {
        if (frame)
            frame->setGeometry(left, top, width, height);
    };
}

std::function<void(QWidget *frame)> placeAtLeast(int left, int top, int width, int height)
{
    return [=](QWidget *frame) {
        if (!frame)
            return;
        frame->setGeometry(left, top, width, height);
        if (auto *sub = qobject_cast<QMdiSubWindow *>(frame))
            growFrameToFit(sub->widget());
    };
}

std::function<void(QWidget *frame)> placeWithin(int left, int top, int width, int height)
{
    return [=](QWidget *frame) {
        if (!frame)
            return;
        QSize size(width, height);
        auto *sub = qobject_cast<QMdiSubWindow *>(frame);
        if (sub && sub->mdiArea()) {
            const QSize room = sub->mdiArea()->viewport()->size() - QSize(left, top);
            size = size.boundedTo(room.expandedTo(frame->minimumSizeHint()));
        }
        frame->setGeometry(left, top, size.width(), size.height());
    };
}

void showUnsavedInCaption(QWidget *window, bool unsaved)
{
    static const QString mark = QStringLiteral(" - 저장되지 않은 변경 있음");
    QString caption = window->windowTitle();
    if (caption.endsWith(mark))
        caption.chop(mark.size());
    window->setWindowTitle(unsaved ? caption + mark : caption);
}

}   // namespace korvo
