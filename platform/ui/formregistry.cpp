/*
 * Keeps window factories by name and opens windows in an MDI area so that one already open is
 * reused. openForm() first looks for an open window through findForm(), then creates one from the
 * given factory or the registry, and runs it as a modal dialog, a sub-window or a window of its
 * own. Object names tie the steps together: creation fills in an empty one, and the search
 * compares it.
 */
#include "platform/ui/formregistry.h"

#include "platform/ui/loadmsg.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace korvo {

FormRegistry &FormRegistry::instance()
{
    static FormRegistry registry;
    return registry;
}

void FormRegistry::add(const QString &formName, Factory factory)
{
    // The key is lower-cased while the entry keeps the name as registered, for names() and for the
    // object name of new windows.
    m_entries.insert(formName.toLower(), Entry{formName, std::move(factory)});
}

bool FormRegistry::contains(const QString &formName) const
{
    return m_entries.contains(formName.toLower());
}

QStringList FormRegistry::names() const
{
    QStringList list;
    for (const Entry &entry : m_entries)
        list.append(entry.name);
    // A hash has no useful order, so the list is sorted.
    list.sort(Qt::CaseInsensitive);
    return list;
}

QWidget *FormRegistry::create(const QString &formName, QWidget *parent) const
{
    const auto it = m_entries.constFind(formName.toLower());
    // A name registered with an empty factory gives nullptr like an unknown one.
    if (it == m_entries.cend() || !it->factory)
        return nullptr;
    QWidget *window = it->factory(parent);
    if (window && window->objectName().isEmpty())
        window->setObjectName(it->name);
    return window;
}

int formIndex(QMdiArea *area, const QString &formName)
{
    if (!area)
        return -1;
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
    // Searched from the newest back, so the last opened of several windows with one name is found.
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
    // The index holds only for the same creation order that formIndex() used.
    return index < 0 ? nullptr : area->subWindowList(QMdiArea::CreationOrder).at(index);
}

namespace {

// Closes the loading window when the opening ends, however it ends.
class LoadingWindow
{
public:
    LoadingWindow(QWidget *over, const QString &text) : m_window(new TfrmLoadMsg(over))
    {
        m_window->setText(text);
        m_window->showNow();
    }
    ~LoadingWindow()
    {
        if (m_window)
            m_window->close();
    }
    LoadingWindow(const LoadingWindow &) = delete;
    LoadingWindow &operator=(const LoadingWindow &) = delete;

private:
    QPointer<TfrmLoadMsg> m_window;
};

} // namespace

QWidget *openForm(QMdiArea *area, const QString &formName, const QString &caption,
                  const FormRegistry::Factory &factory)
{
    // Without an area nothing is found, so `area` is not null inside this block.
    if (QMdiSubWindow *open = findForm(area, formName)) {
        if (open->isMinimized())
            open->showNormal();
        area->setActiveSubWindow(open);
        open->raise();
        return open->widget();
    }

    LoadingWindow loading(area ? area->window() : nullptr, caption + u".. 실행중..."_s);
    QWidget *window = factory ? factory(nullptr) : FormRegistry::instance().create(formName);
    if (!window)
        return nullptr;
    if (window->objectName().isEmpty())
        window->setObjectName(formName);

    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        // The dialog is freed by the time exec() returns, so its pointer must not be used or
        // handed out after that.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->exec();
        return nullptr;
    }
    if (!area) {
        window->show();
        return window;
    }
    QMdiSubWindow *sub = area->addSubWindow(window);
    // Closing the sub-window deletes it together with the window inside, so the next opening
    // creates a new one.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(formName);
    window->show();
    area->setActiveSubWindow(sub);
    return window;
}

} // namespace korvo
