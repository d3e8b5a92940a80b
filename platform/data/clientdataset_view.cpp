// ClientDataSet: order, ranges, searching, filters and aggregates.
#include "platform/data/clientdataset.h"

#include "platform/data/clientdataset_p.h"
#include "platform/data/datalog.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Field indexes for the names an expression reads (-1 for a name the dataset lacks).
std::vector<int> resolveNames(const QStringList &names, const QStringList &fields)
{
    std::vector<int> out;
    for (const QString &name : names) {
        int at = -1;
        // The first match wins, regardless of case. The result has one entry per name in the same
        // order, so an expression's nth name finds its field at index n.
        for (qsizetype i = 0; i < fields.size() && at < 0; ++i) {
            if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
                at = int(i);
        }
        out.push_back(at);
    }
    return out;
}

}   // namespace

// Takes names separated by semicolons, each with an optional direction. "City desc; Name" becomes
// City descending, then Name ascending. Only names are kept here; rebuildView turns them into
// field indexes.
void ClientDataSet::setIndexFieldNames(const QString &names)
{
    needAllRows();
    m_indexFieldNames = names;
    m_indexNames.clear();
    for (const QString &part : names.split(u';', Qt::SkipEmptyParts)) {
        QString name = part.trimmed();
        bool descending = false;
        // The leading space is part of the suffix, so a field named just "desc" is still taken as
        // a name. The five characters chopped are that space and the word.
        if (name.endsWith(u" desc"_s, Qt::CaseInsensitive)) {
            descending = true;
            name = name.chopped(5).trimmed();
        } else if (name.endsWith(u" asc"_s, Qt::CaseInsensitive)) {
            name = name.chopped(4).trimmed();
        }
        if (!name.isEmpty())
            m_indexNames.emplace_back(name, descending);
    }
    if (isActive()) {
        if (m_state != State::Browse)
            (void)post();
        // Passing the bookmark keeps the cursor on the same record wherever the new order puts it.
        rebuildView(bookmark());
        invalidate();
        notifyReset();
        afterMove();
    }
}

// Limits the view to records between two keys given in index field order. The range is remembered
// even without an index, but passesFilter applies it only once there is one.
void ClientDataSet::setRange(const QVariantList &start, const QVariantList &end)
{
    needAllRows();
    m_rangeActive = true;
    m_rangeStart = start;
    m_rangeEnd = end;
    if (isActive()) {
        rebuildView();
        // Unlike the filter and order changes, a new range does not keep the current record; the
        // cursor goes to the first one inside it, or to -1 if there is none.
        m_cur = m_view.empty() ? -1 : 0;
        m_bof = true;
        m_eof = m_view.empty();
        invalidate();
        notifyReset();
        afterMove();
    }
}

// Lifts the limits and keeps the current record, which is still in the view and only changes
// position.
void ClientDataSet::cancelRange()
{
    if (!m_rangeActive)
        return;
    m_rangeActive = false;
    m_rangeStart.clear();
    m_rangeEnd.clear();
    if (isActive()) {
        rebuildView(bookmark());
        invalidate();
        notifyReset();
        afterMove();
    }
}

// Stores the expression, but records are tested against it only while m_filtered is set. Blank
// text removes the expression.
bool ClientDataSet::setFilter(const QString &expression)
{
    needAllRows();
    if (expression.trimmed().isEmpty()) {
        m_filterExpr.reset();
    } else {
        auto parsed = Expression::parse(expression);
        if (!parsed.ok()) {
            m_lastError = parsed.error();
            qCWarning(lcData, "%s: %s", qPrintable(objectName()),
                      qPrintable(parsed.error().message));
            // Returning before anything is assigned keeps the previous filter and its text in
            // force when the new text does not parse.
            return false;
        }
        m_filterExpr = parsed.value();
    }
    m_filterText = expression;
    if (isActive() && m_filtered) {
        rebuildView(bookmark());
        invalidate();
        notifyReset();
        afterMove();
    }
    return true;
}

// Switches filtering on or off without touching the expression, so a filter can be prepared first
// and turned on later.
void ClientDataSet::setFiltered(bool filtered)
{
    needAllRows();
    if (m_filtered == filtered)
        return;
    m_filtered = filtered;
    if (isActive()) {
        rebuildView(bookmark());
        invalidate();
        notifyReset();
        afterMove();
    }
}

// A record must pass the expression, then the onFilterRecord hook, then the range. The hook is not
// called for a record the expression already rejected.
bool ClientDataSet::passesFilter(const Row &row, int viewIndex) const
{
    Q_UNUSED(viewIndex);
    if (m_filtered) {
        // While m_calcRow points at the tested row, the field reads below concern that row and not
        // the one under the cursor. The old pointer is put back before any return, so an outer
        // evaluation continues with its own row.
        const Row *saved = m_calcRow;
        m_calcRow = &row;
        bool pass = true;
        if (m_filterExpr) {
            pass = m_filterExpr->test([&](int n) {
                // m_filterFields is filled by rebuildView before it tests rows; a name the dataset
                // lacks reads as null.
                const int f = m_filterFields[n];
                return f < 0 ? QVariant() : currentValue(f);
            });
        }
        if (pass && onFilterRecord)
            pass = onFilterRecord(*const_cast<ClientDataSet *>(this));
        m_calcRow = saved;
        if (!pass)
            return false;
    }
    if (m_rangeActive && !m_index.empty()) {
        // Only as many fields as there are bounds are compared, and both ends are included. With
        // an index on two fields, a start and end of {5} keep every record whose first field is 5,
        // whatever the second holds. An empty list leaves that side open.
        const int n = int(std::min<qsizetype>(m_rangeStart.size(), qsizetype(m_index.size())));
        if (n > 0 && compareKeys(row, m_rangeStart, n, false, false) < 0)
            return false;
        const int e = int(std::min<qsizetype>(m_rangeEnd.size(), qsizetype(m_index.size())));
        if (e > 0 && compareKeys(row, m_rangeEnd, e, false, false) > 0)
            return false;
    }
    return true;
}

// Compares the row's leading index fields with the values and returns the first difference,
// negative when the row comes before the key in index order. A count of 0 gives 0, so it matches
// any row.
int ClientDataSet::compareKeys(const Row &row, const QVariantList &values, int count, bool partial,
                               bool caseInsensitive) const
{
    for (int i = 0; i < count && i < int(m_index.size()); ++i) {
        const auto [f, descending] = m_index[i];
        const QVariant v = rowValue(row, f);
        int c;
        // Only the last compared field may match by its beginning; those before it must be equal
        // in full.
        if (partial && i == count - 1 && !isNullValue(v)) {
            const QString a = valueText(v), b = valueText(values[i]);
            c = a.startsWith(b, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive)
                    ? 0
                    : compareValues(v, values[i], caseInsensitive);
        } else {
            c = compareValues(v, values[i], caseInsensitive);
        }
        // On a descending field the sign flips, so 70 against a key of 50 gives a negative result,
        // as 70 comes first. Range bounds on such a field must therefore run from high to low.
        if (c != 0)
            return descending ? -c : c;
    }
    return 0;
}

// Recomputes m_view from m_rows by resolving the index, selecting rows and sorting them, then
// places the cursor. It sends no signals, so callers notify the views themselves. Row indexes in
// the old view are not consulted, which allows m_rows to have been changed beforehand.
void ClientDataSet::rebuildView(long long keepRowId)
{
    m_index.clear();
    // Names are resolved on each rebuild. One that is not found is logged and skipped, and the
    // remaining fields still give the order.
    for (const auto &[name, descending] : m_indexNames) {
        const int f = fieldIndex(name);
        if (f >= 0)
            m_index.emplace_back(f, descending);
        else
            qCWarning(lcData, "%s: index field %s is not in the dataset", qPrintable(objectName()),
                      qPrintable(name));
    }
    if (m_filterExpr)
        m_filterFields = resolveNames(m_filterExpr->fieldNames(), fieldNames());
    // Must be read before m_view is replaced. The record being inserted has no posted values to
    // test, so it stays in the view whatever the filter or range says.
    const Row *editing = (m_state == State::Insert) ? currentRow() : nullptr;
    std::vector<int> view;
    view.reserve(m_rows.size());
    const bool limited = m_filtered || (m_rangeActive && !m_index.empty());
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (!limited || &m_rows[i] == editing || passesFilter(m_rows[i], -1))
            view.push_back(i);
    }
    if (!m_index.empty() && m_state != State::Insert) {
        // Sort on extracted keys: each value converted once.
        const size_t k = m_index.size();
        // One flat array holds k keys per row, at r * k + j: with two index fields, the second key
        // of row 3 is at 7.
        std::vector<QVariant> keys(view.size() * k);
        for (size_t r = 0; r < view.size(); ++r) {
            for (size_t j = 0; j < k; ++j)
                keys[r * k + j] = rowValue(m_rows[view[r]], m_index[j].first);
        }
        std::vector<int> order(view.size());
        for (size_t r = 0; r < order.size(); ++r)
            order[r] = int(r);
        // Sorts positions into the key array, not the rows themselves. Being stable, it leaves
        // records with equal keys in storage order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (size_t j = 0; j < k; ++j) {
                int c = compareValues(keys[a * k + j], keys[b * k + j]);
                if (c != 0)
                    return m_index[j].second ? c > 0 : c < 0;
            }
            return false;
        });
        std::vector<int> sorted(view.size());
        for (size_t r = 0; r < order.size(); ++r)
            sorted[r] = view[order[r]];
        view = std::move(sorted);
    }
    m_view = std::move(view);
    int cur = -1;
    if (keepRowId >= 0) {
        for (size_t v = 0; v < m_view.size(); ++v) {
            if (m_rows[m_view[v]].id == keepRowId) {
                cur = int(v);
                break;
            }
        }
    }
    // The wanted record is not in the view, so the cursor keeps its old position, cut to the last
    // record: position 7 in a view of 5 becomes 4. An empty view gives -1.
    if (cur < 0)
        cur = std::min(m_cur, int(m_view.size()) - 1);
    // A view that was empty before and now has records starts at the first one.
    if (cur < 0 && !m_view.empty())
        cur = 0;
    m_cur = cur;
    if (m_view.empty())
        m_bof = m_eof = true;
}

// Moves to the first record whose index fields equal the values, searching from the top of the
// view. Fewer values than index fields match on the leading ones alone; surplus values are
// ignored.
bool ClientDataSet::findKey(const QVariantList &values)
{
    needAllRows();
    if (!isActive() || m_index.empty() || values.isEmpty())
        return false;
    const int n = int(std::min<qsizetype>(values.size(), qsizetype(m_index.size())));
    for (size_t v = 0; v < m_view.size(); ++v) {
        if (compareKeys(m_rows[m_view[v]], values, n, false, false) == 0) {
            // Finding the record is not enough: an open edit that cannot be posted or a
            // beforeScroll hook can still refuse the move.
            if (!scrollTo(int(v)))
                return false;
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// Goes to the first record at or after the key in index order, relying on the view being sorted.
// With keys 10, 20 and 30, a search for 15 stops at 20.
bool ClientDataSet::findNearest(const QVariantList &values)
{
    needAllRows();
    if (!isActive() || m_index.empty() || m_view.empty())
        return false;
    const int n = int(std::min<qsizetype>(values.size(), qsizetype(m_index.size())));
    // The last record is the answer when every key lies before the one searched for.
    int target = int(m_view.size()) - 1;
    for (size_t v = 0; v < m_view.size(); ++v) {
        if (compareKeys(m_rows[m_view[v]], values, n, false, false) >= 0) {
            target = int(v);
            break;
        }
    }
    const bool moved = scrollTo(target);
    m_bof = m_eof = false;
    return moved;
}

// Searches the view from the top by any fields, with no index needed, and moves to the first
// match. Field names are separated by semicolons and pair up with the values by position, so a
// differing count is an error.
bool ClientDataSet::locate(const QString &fieldNamesText, const QVariantList &values,
                           LocateOptions options)
{
    needAllRows();
    if (!isActive())
        return false;
    const QStringList names = fieldNamesText.split(u';', Qt::SkipEmptyParts);
    if (names.size() != values.size()) {
        m_lastError =
            DbError::client(u"locate: %1 fields, %2 values"_s.arg(names.size()).arg(values.size()));
        return false;
    }
    std::vector<int> fields;
    for (const QString &name : names) {
        const int f = fieldIndex(name.trimmed());
        if (f < 0) {
            m_lastError = DbError::client(u"locate: no field %1"_s.arg(name));
            qCWarning(lcData, "%s: locate on missing field %s", qPrintable(objectName()),
                      qPrintable(name));
            return false;
        }
        fields.push_back(f);
    }
    const bool ci = options.testFlag(CaseInsensitive);
    const bool partial = options.testFlag(PartialKey);
    for (size_t v = 0; v < m_view.size(); ++v) {
        const Row &row = m_rows[m_view[v]];
        bool match = true;
        for (size_t i = 0; i < fields.size() && match; ++i) {
            // The current record is read through currentValue and the others through rowValue,
            // since only the current one can have an edit open.
            const QVariant have =
                int(v) == m_cur ? currentValue(fields[i]) : rowValue(row, fields[i], int(v));
            const QVariant want = values[qsizetype(i)];
            // Null matches only null. Handling it first also keeps a null out of the prefix test,
            // where its text could pass as the beginning of anything.
            if (isNullValue(want) || isNullValue(have)) {
                match = isNullValue(want) && isNullValue(have);
            } else if (partial) {
                // Partial matching works on text for all the fields, not just the last as in
                // compareKeys: "Sm" finds "Smith".
                match = valueText(have).startsWith(valueText(want),
                                                   ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
            } else {
                match = compareValues(have, want, ci) == 0;
            }
        }
        if (match) {
            if (!scrollTo(int(v)))
                return false;
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// --- aggregates

bool ClientDataSet::addAggregate(const QString &name, const QString &expression)
{
    needAllRows();
    auto parsed = Expression::parse(expression);
    // An expression that parses but has no aggregate function at its top is refused as well, since
    // aggregateValue would have nothing to accumulate.
    if (!parsed.ok() || parsed.value()->aggregate() == Expression::Aggregate::None) {
        m_lastError = parsed.ok() ? DbError::client(u"%1 is not an aggregate"_s.arg(expression))
                                  : parsed.error();
        qCWarning(lcData, "%s: aggregate %s: %s", qPrintable(objectName()), qPrintable(name),
                  qPrintable(m_lastError.message));
        return false;
    }
    for (AggregateDef &a : m_aggregates) {
        if (a.name.compare(name, Qt::CaseInsensitive) == 0) {
            a.text = expression;
            a.expr = parsed.value();
            // The cached value belongs to the old expression, so its generation is reset along
            // with the replacement.
            a.generation = 0;
            return true;
        }
    }
    m_aggregates.push_back(AggregateDef{name, expression, parsed.value(), {}, 0});
    return true;
}

void ClientDataSet::setAggregatesActive(bool active)
{
    needAllRows();
    m_aggregatesActive = active;
}

bool ClientDataSet::hasAggregate(const QString &name) const
{
    for (const AggregateDef &a : m_aggregates) {
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Computes over the records in the view, so filter and range apply, and caches the result under
// the current m_calcGeneration. The result is null when aggregates are off, the dataset is closed
// or the name is unknown.
QVariant ClientDataSet::aggregateValue(const QString &name) const
{
    needAllRows();
    if (!m_aggregatesActive || !isActive())
        return {};
    const AggregateDef *agg = nullptr;
    for (const AggregateDef &a : m_aggregates) {
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            agg = &a;
    }
    if (!agg)
        return {};
    if (agg->generation == m_calcGeneration)
        return agg->value;
    const std::vector<int> fields = resolveNames(agg->expr->fieldNames(), fieldNames());
    Decimal sum(0);
    long long count = 0;
    QVariant best;
    for (size_t v = 0; v < m_view.size(); ++v) {
        const Row &row = m_rows[m_view[v]];
        if (m_state == State::Insert && int(v) == m_cur && !row.values)
            continue;   // a record being inserted counts once posted
        const QVariant x = agg->expr->evaluate(
            [&](int n) { return fields[n] < 0 ? QVariant() : rowValue(row, fields[n], int(v)); });
        // Nulls are left out of every aggregate: for 10, null and 20 the count is 2, the sum 30
        // and the average 15.
        if (isNullValue(x))
            continue;
        ++count;
        switch (agg->expr->aggregate()) {
        case Expression::Aggregate::Sum:
        case Expression::Aggregate::Avg: {
            bool ok = true;
            const QVariant d = convertValue(x, FieldType::Decimal, &ok);
            if (ok && d.isValid())
                sum += d.value<Decimal>();
            break;
        }
        case Expression::Aggregate::Min:
            // An invalid best means no value has been seen yet, so the first one is taken without
            // a comparison.
            if (!best.isValid() || compareValues(x, best) < 0)
                best = x;
            break;
        case Expression::Aggregate::Max:
            if (!best.isValid() || compareValues(x, best) > 0)
                best = x;
            break;
        default:
            break;
        }
    }
    QVariant value;
    switch (agg->expr->aggregate()) {
    case Expression::Aggregate::Sum:
        // With no values to add up the sum is null, not 0, and the same test keeps the average
        // from dividing by zero. Count does give 0.
        value = count ? QVariant::fromValue(sum) : QVariant();
        break;
    case Expression::Aggregate::Avg:
        value = count ? QVariant::fromValue(sum / Decimal(count)) : QVariant();
        break;
    case Expression::Aggregate::Count:
        value = count;
        break;
    default:
        value = best;
        break;
    }
    agg->value = value;
    agg->generation = m_calcGeneration;
    return value;
}

}   // namespace korvo
