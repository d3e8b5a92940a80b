#pragma once

#include "platform/data/result.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace korvo {

// A small expression over the fields of one record, for filters and aggregates:
// numbers, 'text' (quotes doubled inside), field names, + - * /, = <> < > <= >=, "is [not] null",
// and/or/not, parentheses, round(e) and round(e, places) (half away from zero). An aggregate is one of sum(e), count(*), count(e), min(e), max(e),
// avg(e) around such an expression. Numbers compute as Decimal; NULL in a comparison is false.
class Expression
{
public:
    enum class Aggregate { None, Sum, Count, Min, Max, Avg };

    static Result<std::shared_ptr<Expression>> parse(const QString &text);
    ~Expression();

    // The field names the expression reads; evaluate() asks for them by position in this list.
    const QStringList &fieldNames() const { return m_names; }
    Aggregate aggregate() const { return m_aggregate; }

    // Evaluates the expression (inside the aggregate function) for one record.
    QVariant evaluate(const std::function<QVariant(int nameIndex)> &value) const;
    bool test(const std::function<QVariant(int nameIndex)> &value) const;

    struct Node;

private:
    Expression();
    std::unique_ptr<Node> m_root;
    QStringList m_names;
    Aggregate m_aggregate = Aggregate::None;
};

}   // namespace korvo
