#pragma once

#include "platform/data/result.h"

#include <QString>

namespace korvo {

class Connection;

// What a provider name stands for: the table its changes are written to when it names one
// (otherwise the first table of the dataset's FROM clause) and the command text it runs when a
// dataset sends none.
struct ProviderInfo
{
    QString name;
    QString updateTable;
    QString commandText;
};

// The remote-server object a dataset is bound to (sckiTotal, sckiBase, sckiTotalC): a name and
// the connection it runs on, which it does not own. Only provider names the system knows are
// accepted; any other is an error when a dataset opens or executes with it. The names are
// registered by the application at start-up (registerProvider); the data layer only checks them.
class ProviderConnection
{
public:
    ProviderConnection(QString name, Connection &connection);

    QString name() const { return m_name; }
    Connection &connection() const { return *m_conn; }
    bool connected() const;

    // Adds or replaces a provider name. Registration happens before datasets open; lookups
    // may come from any thread.
    static void registerProvider(const ProviderInfo &info);
    static bool isKnownProvider(const QString &provider);
    static Result<ProviderInfo> provider(const QString &provider);

private:
    QString m_name;
    Connection *m_conn;
};

}   // namespace korvo
