#pragma once
// Connections refused by a loaded machine, which the server tests try again.
#include <QString>

namespace korvo::test {

// Whether a session was refused at its start by the loaded machine rather than by the server's
// rules, and is worth another try: libpq's own connection time-out, or the server's
// authentication time-out in its own words (a connection refused at start-up hands the client
// its text only, no SQLSTATE).
inline bool refusedUnderLoad(const QString &error)
{
    return error.contains(QStringLiteral("timeout expired"))
           || error.contains(QStringLiteral("canceling authentication due to timeout"));
}

}   // namespace korvo::test
