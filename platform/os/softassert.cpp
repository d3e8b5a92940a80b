/*
 * Logs failed soft assertions and counts them in an atomic, so threads may report at once; nothing
 * resets the count, so compare differences.
 */
#include "platform/os/softassert.h"

#include <QLoggingCategory>

#include <atomic>

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcAssert, "korvo.assert")

std::atomic<int> g_failures{0};

}   // namespace

void softAssertFailed(const char *condition, const char *file, int line)
{
    ++g_failures;
    qCCritical(lcAssert, "soft assertion \"%s\" failed in %s:%d", condition, file, line);
}

int softAssertCount()
{
    return g_failures.load();
}

}   // namespace korvo
