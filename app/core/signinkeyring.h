#pragma once

#include <QString>

namespace korvo {

// The member password that "remember" keeps, in the desktop keyring (service "korvo", one
// entry per member id). Without a running keyring nothing is kept: reads give an empty text and
// writes report false. The password never goes into a settings or registry file.
namespace signinkeyring {

QString read(const QString &memberId);
bool write(const QString &memberId, const QString &password);
void remove(const QString &memberId);

}   // namespace signinkeyring
}   // namespace korvo
