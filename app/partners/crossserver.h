#pragma once

#include "platform/data/result.h"

#include <functional>

namespace korvo {

class Connection;

// Work that writes at other servers through the server functions (korvo_doc_send,
// korvo_doc_confirm, ...) lands exactly once: the far part is prepared there and committed with
// the unit's own transaction, then settled.
//
// runCrossServerUnit opens one work unit on `member` and runs `work` in it. The work answers
// true to commit the unit, false to roll it back (a refusal it has reported itself), or an
// error. A unit that meets a deadlock (40P01) or a serialization failure (40001), in the work or
// at its commit, is run again whole, up to four times in all, before the error is answered.
// After the unit ends, committed or not, the far parts of this session are settled
// (korvo_xfer_settle); a part that cannot be settled now is settled by the next send or
// confirmation, or by the network's resolver. Answers whether the unit committed.
Result<bool> runCrossServerUnit(Connection &member, const std::function<Result<bool>()> &work);

// Settles the far parts of this session's ended transactions (see above), for callers whose
// server function ran as a statement of its own.
void settleCrossServer(Connection &member);

// Whether an error is one that a whole-unit retry may cure.
bool isRetryableConflict(const DbError &error);

}   // namespace korvo
