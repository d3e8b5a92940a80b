/*
 * Wraps statements on a connection in one transaction, with the connection's m_unit pointing at
 * the unit in charge. The constructor either sends begin and registers itself there or joins the
 * unit it finds. A failure is kept in m_error and rolls back at once, and commit() or rollback()
 * ends the unit and clears the pointer.
 */
#include "platform/data/workunit.h"

#include "platform/data/connection.h"
#include "platform/data/datalog.h"
#include "platform/data/providerconnection.h"

using namespace Qt::StringLiterals;

namespace korvo {

WorkUnit::WorkUnit(ProviderConnection &connection)
    : WorkUnit(connection.connection())
{ }

WorkUnit::WorkUnit(Connection &connection)
    : m_conn(&connection)
{
    // A joined unit sends nothing and does not replace m_unit, so m_outer is the outermost unit
    // even at the third level. It is a plain pointer: the outer unit has to outlive the ones that
    // join it.
    if (m_conn->m_unit) {
        m_outer = m_conn->m_unit;
        m_active = true;
        return;
    }
    Result<long long> begun = m_conn->exec(u"begin"_s);
    if (!begun.ok()) {
        m_error = begun.error();
        return;
    }
    m_active = true;
    m_conn->m_unit = this;
}

WorkUnit::~WorkUnit()
{
    if (m_active)
        rollback();
}

bool WorkUnit::ok() const
{
    if (m_outer)
        return m_active && m_outer->ok();
    return m_active && !m_error;
}

const DbError &WorkUnit::error() const
{
    if (m_outer && !m_error)
        return m_outer->error();
    static const DbError none;
    return m_error ? *m_error : none;
}

void WorkUnit::fail(const DbError &error)
{
    if (m_error)
        return;
    m_error = error;
    qCWarning(lcData, "work unit rolled back: %s", qPrintable(error.text()));
    if (m_conn && m_conn->m_conn) {
        // Send the rollback without going through run(), which refuses a failed unit.
        m_conn->m_unit = nullptr;
        (void)m_conn->exec(u"rollback"_s);
        // Put back so that the connection still sees a failed unit until end() is called.
        m_conn->m_unit = this;
    }
}

void WorkUnit::end()
{
    m_active = false;
    if (m_conn && m_conn->m_unit == this)
        m_conn->m_unit = nullptr;
}

Result<void> WorkUnit::commit()
{
    if (m_outer) {
        m_active = false;
        if (!m_outer->ok())
            return m_outer->error();
        return {};
    }
    if (!m_active)
        return m_error ? Result<void>(*m_error)
                       : Result<void>(DbError::client(u"the work unit has already ended"_s));
    if (m_error) {
        end();
        return *m_error;
    }
    m_conn->m_unit = nullptr;
    Result<long long> done = m_conn->exec(u"commit"_s);
    end();
    if (!done.ok()) {
        m_error = done.error();
        return done.error();
    }
    return {};
}

void WorkUnit::rollback()
{
    if (!m_active)
        return;
    if (m_outer) {
        m_active = false;
        m_outer->fail(DbError::client(u"a part of the work unit was abandoned"_s));
        return;
    }
    // With an error already set, fail() has dealt with the rollback and only end() is left to do.
    if (!m_error) {
        m_error = DbError::client(u"the work unit was rolled back"_s);
        m_conn->m_unit = nullptr;
        if (m_conn->live())
            (void)m_conn->exec(u"rollback"_s);
    }
    end();
}

}   // namespace korvo
