/*
 * Lets the user steer a list while typing in a search box. attachSearchKeys() puts an event filter
 * on the box that turns Up and Down into record moves and Enter into the callback. Enter can also
 * arrive through the Enter-as-Tab handler, which runs the same callback.
 */
#include "platform/ui/searchbox.h"

#include "platform/data/clientdataset.h"
#include "platform/ui/enterastab.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace korvo {

namespace {

class SearchKeys final : public QObject
{
public:
    SearchKeys(QLineEdit *box, ClientDataSet &list, std::function<void()> onEnter)
        : QObject(box)
        , m_list(&list)
        , m_onEnter(std::move(onEnter))
    {
        box->installEventFilter(this);
        // In a window with Enter-as-Tab, Enter is the list's choice, not a move to the next box.
        if (m_onEnter) {
            // The guarded pointer keeps the handler from using a filter that is already gone.
            QPointer<SearchKeys> self(this);
            setEnterHandler(box, [self] {
                if (!self || !self->m_list)
                    return false;
                self->m_onEnter();
                return true;
            });
        }
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Once the list is destroyed, the box gets its keys back.
        if (event->type() != QEvent::KeyPress || !m_list)
            return false;
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
            m_list->prior();
            return true;
        case Qt::Key_Down:
            m_list->next();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!m_onEnter)
                return false;
            m_onEnter();
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<ClientDataSet> m_list;
    std::function<void()> m_onEnter;
};

}   // namespace

void attachSearchKeys(QLineEdit *box, ClientDataSet &list, std::function<void()> onEnter)
{
    // The filter is the box's child and is deleted with it. A null box attaches nothing.
    if (box)
        new SearchKeys(box, list, std::move(onEnter));
}

}   // namespace korvo
