/*
 * Creates windows from their form names in a fixed order: factory, object name, hand-over,
 * FormCreate. A step that refuses ends the creation with nullptr, so a caller receives a fully
 * loaded window or none.
 */
#include "app/host/formregistry.h"

#include "app/host/formbase.h"
#include "platform/ui/msgbox.h"

#include <QWidget>

namespace korvo {

void FormRegistry::add(const QString &formName, Factory factory)
{
    // The key is lower-case, while the entry keeps the given spelling for names() and the object
    // name.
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
    list.sort(Qt::CaseInsensitive);
    return list;
}

QWidget *FormRegistry::create(const QString &formName, AppContext &ctx, FormHost &host,
                              QWidget *parent, const HandOverStep &handOver) const
{
    const auto it = m_entries.constFind(formName.toLower());
    // Calling an empty std::function would throw, so an entry without a factory counts as unknown.
    if (it == m_entries.cend() || !it->factory)
        return nullptr;
    QWidget *window = it->factory(ctx, host, parent);
    if (!window)
        return nullptr;
    if (window->objectName().isEmpty())
        window->setObjectName(it->name);
    if (handOver && !handOver(*window)) {
        delete window;
        return nullptr;
    }
    // A window not built on FormKit has no creation step and is returned as it is.
    if (auto *kit = dynamic_cast<FormKit *>(window)) {
        const Result<void> created = kit->FormCreate();
        if (!created.ok()) {
            if (!created.error().aborted)
                showError(created.error().message);
            delete window;
            return nullptr;
        }
    }
    return window;
}

}   // namespace korvo
