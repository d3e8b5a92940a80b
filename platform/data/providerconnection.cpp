/*
 * Keeps one process-wide table of provider names behind a read/write lock, filled by registration
 * and consulted by the static lookups, where names match case-sensitively.
 */
#include "platform/data/providerconnection.h"

#include "platform/data/connection.h"

#include <QHash>
#include <QReadWriteLock>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

struct Providers
{
    QReadWriteLock lock;
    QHash<QString, ProviderInfo> byName;
};

Providers &providers()
{
    // Built on the first call, so registration works even from another static's initialiser; C++
    // makes that first construction thread-safe.
    static Providers all;
    return all;
}

}   // namespace

ProviderConnection::ProviderConnection(QString name, Connection &connection)
    : m_name(std::move(name))
    , m_conn(&connection)
{ }

bool ProviderConnection::connected() const
{
    return m_conn->connected();
}

void ProviderConnection::registerProvider(const ProviderInfo &info)
{
    Providers &all = providers();
    QWriteLocker locker(&all.lock);
    all.byName.insert(info.name, info);
}

bool ProviderConnection::isKnownProvider(const QString &provider)
{
    Providers &all = providers();
    QReadLocker locker(&all.lock);
    return all.byName.contains(provider);
}

Result<ProviderInfo> ProviderConnection::provider(const QString &provider)
{
    Providers &all = providers();
    QReadLocker locker(&all.lock);
    const auto it = all.byName.constFind(provider);
    if (it == all.byName.cend())
        return DbError::client(u"provider %1 is unknown"_s.arg(provider));
    // The entry is copied into the result before the read lock is released, so replacing the name
    // later cannot change what the caller holds.
    return *it;
}

}   // namespace korvo
