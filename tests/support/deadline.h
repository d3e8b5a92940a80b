#pragma once

#include <QProcess>

#include <chrono>

namespace korvo::test {

// How long a test waits for an event that comes within `usual` on an idle machine: ten times
// that, so that the wait holds on a machine ten times slower (a busy, shared CI runner).
constexpr std::chrono::milliseconds slowMachineDeadline(std::chrono::milliseconds usual)
{
    return usual * 10;
}

// A helper program a test runs (a tool that reads a file back, a second copy of the client)
// ends within seconds on an idle machine; a busy one starts processes far more slowly.
constexpr std::chrono::milliseconds kHelperProcessUsual = std::chrono::seconds(10);

// Waits until `process` has ended, as long as a slow machine needs; false when it did not.
inline bool helperFinished(QProcess &process)
{
    return process.waitForFinished(int(slowMachineDeadline(kHelperProcessUsual).count()));
}

// Waits until `process` has written something, as long as a slow machine needs.
inline bool helperAnswered(QProcess &process)
{
    return process.waitForReadyRead(int(slowMachineDeadline(kHelperProcessUsual).count()));
}

}   // namespace korvo::test
