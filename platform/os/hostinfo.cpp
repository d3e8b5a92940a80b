/*
 * Reports the computer's host name through Qt and its IPv4 address by walking the system's
 * interface list.
 */
#include "platform/os/hostinfo.h"

#include <QSysInfo>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

using namespace Qt::StringLiterals;

namespace korvo {

QString localHostName()
{
    return QSysInfo::machineHostName();
}

QString localIpAddress()
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return u"127.0.0.1"_s;
    QString found;
    // Stops at the first match, so with several active interfaces the system's list order decides.
    for (ifaddrs *it = list; it && found.isEmpty(); it = it->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test must come first.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(it->ifa_flags & IFF_UP) || (it->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto *addr = reinterpret_cast<const sockaddr_in *>(it->ifa_addr);
        if (inet_ntop(AF_INET, &addr->sin_addr, text, sizeof text))
            found = QString::fromLatin1(text);
    }
    freeifaddrs(list);
    return found.isEmpty() ? u"127.0.0.1"_s : found;
}

}   // namespace korvo
