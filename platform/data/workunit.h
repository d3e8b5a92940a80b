#pragma once

#include "platform/data/result.h"

#include <optional>

namespace korvo {

class Connection;
class ProviderConnection;

// A series of statements that lands whole or not at all:
//     WorkUnit unit(conn);
//     ... statements on conn (or on datasets over it) ...
//     unit.commit();
// The constructor sends BEGIN; the destructor rolls back unless commit() succeeded. The first
// failing statement rolls the unit back at once; later statements of the unit are refused
// without reaching the server, and commit() returns that first error. Executing the statement
// "commit" through a dataset on the connection commits the open unit. A unit opened while
// another is open on the same connection joins it: its commit() leaves the work to the outer
// unit, and its rollback (or destruction without commit) rolls the outer one back.
class WorkUnit
{
public:
    explicit WorkUnit(Connection &connection);
    explicit WorkUnit(ProviderConnection &connection);
    ~WorkUnit();
    WorkUnit(const WorkUnit &) = delete;
    WorkUnit &operator=(const WorkUnit &) = delete;

    bool ok() const;   // begun, nothing failed, not yet ended
    const DbError &error() const;
    Result<void> commit();
    void rollback();

private:
    friend class Connection;
    void fail(const DbError &error);   // a statement of the unit failed
    void end();

    Connection *m_conn = nullptr;
    WorkUnit *m_outer = nullptr;
    bool m_active = false;
    std::optional<DbError> m_error;
};

}   // namespace korvo
