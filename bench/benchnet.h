#pragma once
// The benchmarks' way onto the local server network that ./run bench starts.
#include "platform/data/connection.h"

#include <QProcessEnvironment>
#include <QSettings>

#include <cstdio>
#include <optional>

namespace korvo::bench {

// A connection to member server 1 of the running network, or nothing (with the reason on
// stderr) when KORVO_NET_DIR is not set or the server cannot be reached.
inline std::optional<Connection> openMember1()
{
    using namespace Qt::StringLiterals;
    const QString dir = QProcessEnvironment::systemEnvironment().value(u"KORVO_NET_DIR"_s);
    if (dir.isEmpty()) {
        std::fprintf(stderr, "KORVO_NET_DIR is not set: run through ./run bench\n");
        return std::nullopt;
    }
    const QString ini = dir + u"/korvo.ini"_s;
    const QString address = QSettings(ini, QSettings::IniFormat).value(u"net/member1"_s).toString();
    Connection conn(ServerSettings::load(ini));
    if (!conn.openAddress(address).ok()) {
        std::fprintf(stderr, "connect: %s\n", qPrintable(conn.lastError().text()));
        return std::nullopt;
    }
    return conn;
}

} // namespace korvo::bench
