// Statements run as one work unit by a test, as a window's store runs them.
#pragma once

#include "platform/data/connection.h"
#include "platform/data/workunit.h"

#include <QStringList>
#include <QVariantList>

#include <optional>

namespace korvo::test {

// Runs `statements`, each with `values`, as one unit of `conn`: the first statement's error, or
// the commit's; nothing when the unit committed.
inline std::optional<DbError> runUnit(Connection &conn, const QStringList &statements,
                                      const QVariantList &values)
{
    WorkUnit unit(conn);
    for (const QString &sql : statements) {
        auto r = conn.exec(sql, values);
        if (!r)
            return r.error();
    }
    auto committed = unit.commit();
    if (!committed)
        return committed.error();
    return std::nullopt;
}

}   // namespace korvo::test
