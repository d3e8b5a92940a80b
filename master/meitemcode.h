#pragma once

#include "platform/data/result.h"

#include <QString>

namespace korvo {

class Connection;

// The member's next material code ("000000000001" for a member without materials), drawn on
// the server one writer at a time: two computers never get the same code, and a code drawn
// once is not handed out again. Every writer of new materials takes its codes from here.
Result<QString> drawMaterialCode(Connection &conn, const QString &mid);

}   // namespace korvo
