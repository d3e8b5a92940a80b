#pragma once

#include "platform/data/serversettings.h"

#include <QString>
#include <QStringList>

namespace korvo::test {

// The gate's member check alone, with the member row as it stands: client settings under the
// session login the gate issued, renewed, its connection closed and ended at the server. Fails
// the calling test when the password is refused.
ServerSettings gateLogin(const QString &mid, const QString &address, const QString &password);

class PgSession;
// The gate's member check on `gate` as the client makes it: state, login, password (empty when
// not given), or the error alone.
QStringList gateCheck(PgSession &gate, const QString &mid, const QString &pw);

}   // namespace korvo::test
