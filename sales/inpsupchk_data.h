#pragma once

#include "platform/data/result.h"

#include <QString>

namespace korvo {

class Connection;
struct SupKey;

// The sender's own change that goes with sending a statement: the state ("1" with prices, "5"
// without) and the receiving member on the header. A resend also writes "재전송", the user and
// the server's date and time into the header's note and adds "재발송 ..." to the notes of the
// statement's history rows (none: nothing to add). Fails when the statement is gone.
Result<void> supSendChange(Connection &conn, const SupKey &key, const QString &state,
                           const QString &receiver, bool resend, const QString &userId,
                           const QString &serverDate);

}   // namespace korvo
