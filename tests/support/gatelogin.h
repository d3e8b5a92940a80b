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

// Adds, through a session on member server 1, a member who signs in with the password Secret1
// as the user KIM1 (kim1).
void addSignInMember(PgSession &member1, const QString &mid);
// Forgets the sign-in tries counted against `mid`: every test signs in from the same address.
void forgetSignInTries(PgSession &member1, const QString &mid);

}   // namespace korvo::test
