#pragma once

#include "platform/data/serversettings.h"

#include <QString>

namespace korvo::test {

// The gate's member check alone, with the member row as it stands: client settings under the
// session login the gate issued. Fails the calling test when the password is refused.
ServerSettings gateLogin(const QString &mid, const QString &address, const QString &password);

}   // namespace korvo::test
