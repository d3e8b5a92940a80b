/*
 * Keeps the table that maps a print form's class name to its caption and factory, so that a form
 * can be created from its name alone. Registration, lookup and creation all compare names without
 * regard to letter case.
 */
#include "app/print/reportrun_form.h"

namespace korvo {

PrintFormRegistry &PrintFormRegistry::instance()
{
    static PrintFormRegistry registry;
    return registry;
}

const PrintFormRegistry::Entry *PrintFormRegistry::find(const QString &className) const
{
    for (const Entry &entry : m_entries) {
        if (entry.className.compare(className, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

void PrintFormRegistry::add(const QString &className, const QString &caption, Factory factory)
{
    // Adding a name again, in whatever case, replaces its entry in place, so names stay unique and
    // find() has one match at most.
    for (Entry &entry : m_entries) {
        if (entry.className.compare(className, Qt::CaseInsensitive) == 0) {
            entry = {className, caption, std::move(factory)};
            return;
        }
    }
    m_entries.append({className, caption, std::move(factory)});
}

bool PrintFormRegistry::contains(const QString &className) const
{
    return find(className) != nullptr;
}

QString PrintFormRegistry::caption(const QString &className) const
{
    const Entry *entry = find(className);
    return entry ? entry->caption : QString();
}

std::unique_ptr<PrintForm> PrintFormRegistry::create(const QString &className, AppContext &ctx,
                                                     const PrintRequest &request,
                                                     QObject *owner) const
{
    const Entry *entry = find(className);
    // Null covers both an unknown name and an entry added without a factory; contains() is still
    // true for the latter.
    if (!entry || !entry->factory)
        return nullptr;
    return entry->factory(ctx, request, owner);
}

}   // namespace korvo
