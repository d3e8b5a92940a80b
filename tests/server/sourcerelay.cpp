/*
 * Runs a Python relay as a child process and maps each source address to a local port. The
 * constructor blocks until it has read one port per source, through() swaps that port into a
 * login, and the destructor ends the process.
 */
#include "tests/server/sourcerelay.h"

#include "tests/support/testnet.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>

#include <chrono>

using namespace Qt::StringLiterals;

namespace korvo::test {

SourceRelay::SourceRelay(const QString &address, const QStringList &sources)
{
    const QString root = QProcessEnvironment::systemEnvironment().value(u"KORVO_SOURCE_DIR"_s);
    const QStringList arguments = QStringList{root + u"/tests/server/sourcerelay.py"_s, address,
                                              address, QString::number(net().port)}
                                  + sources;
    m_relay.start(u"python3"_s, arguments);
    // The relay prints its port for each source once it listens there.
    const QDeadlineTimer deadline(slowMachineDeadline(std::chrono::seconds(5)));
    while (m_ports.size() < size_t(sources.size())) {
        // A line already buffered is taken without waiting, since waitForReadyRead reports only
        // new data; one deadline covers all rounds.
        if (!m_relay.canReadLine() && !m_relay.waitForReadyRead(int(deadline.remainingTime()))) {
            m_error = u"the relay did not listen: "_s + m_relay.errorString() + u" "_s
                      + QString::fromUtf8(m_relay.readAllStandardError());
            return;
        }
        while (m_relay.canReadLine())
            m_ports.push_back(QString::fromLatin1(m_relay.readLine()).trimmed().toInt());
    }
}

SourceRelay::~SourceRelay()
{
    // The relay ends when its input closes.
    m_relay.closeWriteChannel();
    if (!m_relay.waitForFinished(int(slowMachineDeadline(std::chrono::seconds(1)).count())))
        m_relay.kill();
    // After a kill this waits for the process to be gone before QProcess is destroyed.
    m_relay.waitForFinished();
}

ServerSettings SourceRelay::through(int source, ServerSettings login) const
{
    // Ports are stored in the order printed, so check ok() first: after a failed start at() throws
    // for a missing index.
    login.port = m_ports.at(size_t(source));
    return login;
}

}   // namespace korvo::test
