// Sends of many sessions at once, held at the far server by a test, and what waits there.
#pragma once

#include "tests/support/testnet.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace korvo::test {

// How many of the sessions named `links` (their application names) wait for a lock at the
// server `watch` is on; a superuser's session sees what other logins' sessions wait for.
inline int waitingOnLocks(PgSession &watch, const QStringList &links)
{
    using namespace Qt::StringLiterals;
    return watch
        .value(u"select count(*) from pg_stat_activity where wait_event_type = 'Lock' "
               "and application_name = any($1::text[])"_s,
               {u"{"_s + links.join(u',') + u"}"_s})
        .toInt();
}

// Each session, on a thread of its own, runs `sql(k)` (the receiver as $1) in a transaction it
// rolls back: its answer, or its error, goes to answers[k], and finished counts those that
// ended. Declare it before whatever lets the held sends go, so that they go before it joins.
struct SendsAtOnce
{
    std::atomic<int> finished = 0;
    std::vector<QString> answers;
    std::vector<std::jthread> threads;

    void start(const std::vector<std::unique_ptr<PgSession>> &sessions,
               const std::function<QString(size_t)> &sql, const QString &receiver)
    {
        using namespace Qt::StringLiterals;
        answers.resize(sessions.size());
        for (size_t k = 0; k < sessions.size(); ++k)
            threads.emplace_back([this, &sessions, sql, receiver, k] {
                PgSession &s = *sessions[k];
                s.exec(u"begin"_s);
                answers[k] = s.value(sql(k), {receiver});
                if (answers[k].isNull())
                    answers[k] = s.error();
                s.exec(u"rollback"_s);
                ++finished;
            });
    }
};

}   // namespace korvo::test
