#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace korvo {

// An error of the data layer: the server's SQLSTATE (empty for errors found on the client) and
// its message. A refusal by a "before" hook is an error with aborted() set and no message.
struct DbError
{
    QString sqlState;
    QString message;
    QString detail;
    bool aborted = false;

    static DbError client(const QString &message) { return DbError{{}, message, {}, false}; }
    static DbError abort() { return DbError{{}, {}, {}, true}; }
    // The message with its SQLSTATE, for logs.
    QString text() const
    {
        if (aborted)
            return QStringLiteral("aborted");
        return sqlState.isEmpty() ? message : sqlState + QStringLiteral(": ") + message;
    }
};

// A value or an error. Library code returns these instead of throwing; callers test ok() and
// read value() or error().
template <typename T> class [[nodiscard]] Result
{
public:
    Result(T value)
        : m_data(std::in_place_index<0>, std::move(value))
    { }
    Result(DbError error)
        : m_data(std::in_place_index<1>, std::move(error))
    { }

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }
    T &value() { return std::get<0>(m_data); }
    const T &value() const { return std::get<0>(m_data); }
    T valueOr(T fallback) const { return ok() ? std::get<0>(m_data) : std::move(fallback); }
    const DbError &error() const
    {
        static const DbError none;
        return ok() ? none : std::get<1>(m_data);
    }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }

private:
    std::variant<T, DbError> m_data;
};

template <> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(DbError error)
        : m_error(std::move(error))
    { }

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const DbError &error() const
    {
        static const DbError none;
        return m_error ? *m_error : none;
    }

private:
    std::optional<DbError> m_error;
};

}   // namespace korvo
