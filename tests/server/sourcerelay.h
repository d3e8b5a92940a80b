#pragma once

#include "platform/data/serversettings.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

namespace korvo::test {

// Connections to one server of the network that the server sees coming from chosen loopback
// addresses, for as long as this lives (tests/server/sourcerelay.py, one relay port per source).
class SourceRelay
{
public:
    SourceRelay(const QString &address, const QStringList &sources);
    ~SourceRelay();
    SourceRelay(const SourceRelay &) = delete;
    SourceRelay &operator=(const SourceRelay &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // `login` through the relay of sources[source]: the same server address (so that its
    // certificate still fits) at the relay's port.
    ServerSettings through(int source, ServerSettings login) const;

private:
    QProcess m_relay;
    std::vector<int> m_ports;
    QString m_error;
};

}   // namespace korvo::test
