#pragma once

#include <QString>

namespace korvo {

// This computer's host name and its first IPv4 address of an interface that is up and not the
// loopback ("127.0.0.1" when there is none).
QString localHostName();
QString localIpAddress();

}   // namespace korvo
