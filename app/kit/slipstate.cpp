/*
 * Starts from a lock with everything off and switches rights on step by step, so each early
 * return, and a state that matches no branch, leaves whatever was not reached locked.
 */
#include "app/kit/slipstate.h"

using namespace Qt::StringLiterals;

namespace korvo {

SlipLock slipLock(const SlipLockInput &in)
{
    SlipLock lock;
    if (in.viewOnly)
        return lock;
    lock.insert = true;
    if (!in.dateOpen)
        return lock;
    lock.header = true;
    const QString &s = in.state;
    if (s == u"3"_s || s == u"4"_s) {
        lock.headerBoxes = true;
        lock.totals = true;
        lock.actions = true;
        lock.gridEditable = s == u"3"_s;
        lock.gridAppend = s == u"3"_s;
    } else if (s == u"1"_s || s == u"5"_s) {
        lock.modifyVisible = !in.hasHistory;
        lock.resendEnabled = in.hasHistory;
        lock.gridEditable = in.hasHistory;
    }
    return lock;
}

}   // namespace korvo
