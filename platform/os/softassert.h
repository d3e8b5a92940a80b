#pragma once

// A soft assertion for states that cannot happen: it logs the failed condition with its place
// (category "korvo.assert") and then runs the given action, typically `return` or `return {}`,
// so the program recovers instead of crashing. It is never compiled out. It is one statement;
// the action must not be `break` or `continue`.
//
//     KORVO_ASSERT(ds.isActive(), return false);
#define KORVO_ASSERT(cond, action)                                                                 \
    do {                                                                                           \
        if (Q_UNLIKELY(!(cond))) {                                                                 \
            ::korvo::softAssertFailed(#cond, __FILE__, __LINE__);                                  \
            action;                                                                                \
        }                                                                                          \
    } while (false)

#include <QtGlobal>

namespace korvo {

// Logs one failed soft assertion; counts them for tests (softAssertCount()).
void softAssertFailed(const char *condition, const char *file, int line);
int softAssertCount();

}   // namespace korvo
