/*
 * Runs a callback inside a work unit and repeats the whole unit when it fails on a conflict that a
 * fresh run may cure. Each pass opens the unit, runs the work, commits or rolls back, closes the
 * unit and then settles; only after that is the outcome judged.
 */
#include "app/partners/crossserver.h"

#include "platform/data/connection.h"
#include "platform/data/workunit.h"

#include <QLoggingCategory>

#include <optional>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcCrossServer, "korvo.crossserver")

constexpr int kTries = 4;

}   // namespace

bool isRetryableConflict(const DbError &error)
{
    return error.sqlState == u"40P01"_s || error.sqlState == u"40001"_s;
}

// A failure is only logged, so settling does not change the outcome that the caller reports.
void settleCrossServer(Connection &member)
{
    if (auto settled = member.query(u"select korvo_xfer_settle()"_s); !settled)
        qCWarning(lcCrossServer) << "far parts left to the resolver:" << settled.error().text();
}

Result<bool> runCrossServerUnit(Connection &member, const std::function<Result<bool>()> &work)
{
    for (int attempt = 1;; ++attempt) {
        // Declared anew for each pass, so the error of an earlier attempt cannot outlive a later
        // success.
        std::optional<DbError> failure;
        bool committed = false;
        {
            // The inner block destroys the unit before settleCrossServer runs, which works on
            // ended transactions.
            WorkUnit unit(member);
            // NOLINTNEXTLINE(bugprone-branch-clone): work() may fail a statement of the unit.
            if (!unit.ok()) {
                failure = unit.error();
            } else if (Result<bool> wanted = work(); !wanted) {
                failure = wanted.error();
            } else if (!unit.ok()) {
                failure = unit.error();   // a statement failed though the work went on
            } else if (wanted.value()) {
                if (auto done = unit.commit(); !done)
                    failure = done.error();
                else
                    committed = true;
            } else {
                // A refusal is no failure: the loop ends here and the answer is false.
                unit.rollback();
            }
        }
        settleCrossServer(member);
        if (!failure)
            return committed;
        // Conflicts in attempts 1 to 3 go round again and one in attempt 4 is returned. The work
        // must therefore bear being called repeatedly.
        if (attempt >= kTries || !isRetryableConflict(*failure))
            return *failure;
        qCInfo(lcCrossServer) << "unit run again after" << failure->text();
    }
}

}   // namespace korvo
