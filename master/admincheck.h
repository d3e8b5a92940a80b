#pragma once

#include "platform/data/result.h"

#include <QString>

namespace korvo {

class Connection;

// The administrator check shared by the administrator dialog and the settings window. The
// master id is compared as the sign-in compares it: the typed id (an upper-case box), trimmed,
// against the member's master id; a member without a master id has no administrator. The master
// password is checked on the server (upper case, trimmed, against its hash) for the member whose
// role `member` is signed in as (`memberId` is not sent); the client never holds it.
bool masterIdMatches(const QString &typedId, const QString &masterId);
Result<bool> masterPasswordOk(Connection &member, const QString &memberId, const QString &typedPw);

}   // namespace korvo
