// ClientDataSet: writing the change log to the server.
#include "platform/data/clientdataset.h"

#include "platform/data/clientdataset_p.h"
#include "platform/data/connection.h"
#include "platform/data/datalog.h"
#include "platform/data/providerconnection.h"
#include "platform/data/serverreach.h"
#include "platform/data/sqltext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Empty text is written as NULL.
QVariant written(const QVariant &v)
{
    // The check is on the type first, so numbers and dates pass through unchanged. Inserted values
    // and the set part of an update go through here; the original values compared in a where
    // clause do not.
    if (v.metaType().id() == QMetaType::QString && v.toString().isEmpty())
        return {};
    return v;
}

// Decides whether a field goes into an UPDATE. NULL equals only NULL. Other values must both
// compare equal and print the same text, so a value that compares equal but reads differently
// still counts as changed.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool an = isNullValue(a), bn = isNullValue(b);
    if (an || bn)
        return an == bn;
    return compareValues(a, b) == 0 && valueText(a) == valueText(b);
}

}   // namespace

// One statement of a change log; named (not anonymous) since the dataset's plan holds it.
namespace applying {

struct Planned
{
    Statement statement;
    // Stays false for an INSERT, whose affected row count is not checked.
    bool expectRow = false;   // an UPDATE or DELETE must hit exactly one row
    int rowIndex = -1;        // in m_rows, or -1 for a deletion
};

Result<std::vector<QueryResult>> runPlanned(Connection &conn,
                                            const std::vector<const Planned *> &plan);

}   // namespace applying

using applying::Planned;

// The statements that write one dataset's change log, with what marking it written needs.
struct ClientDataSet::ApplyPlan
{
    // Holds pointers into m_rows and m_deleted, so neither list may grow, shrink or be reordered
    // between planApply() and the end of takeApplied()'s loop over the changes.
    std::vector<Change> changes;
    // May be shorter than changes, because a change that alters no column of the update table gets
    // no statement.
    std::vector<Planned> plan;
    // The order matters: the returning list is built from it, and takeApplied() reads the returned
    // values back by position.
    std::vector<std::pair<int, QString>> columns;   // the dataset's fields that are columns
};

Result<int> ClientDataSet::applyUpdates(int maxErrors)
{
    Q_UNUSED(maxErrors);   // all changes go in one transaction: one error stops them all
    return applyTogether({this});
}

Result<int> ClientDataSet::applyTogether(const std::vector<ClientDataSet *> &sets)
{
    // One plan per dataset at the same index. A closed or unchanged dataset leaves its plan empty,
    // which the later loops use to pass it over.
    std::vector<ApplyPlan> plans(sets.size());
    Connection *conn = nullptr;
    // Records the error on the datasets that have something to write. changeCount() covers those
    // that planning had not reached when it stopped.
    auto failAll = [&sets, &plans](const DbError &error) {
        for (size_t i = 0; i < sets.size(); ++i) {
            if (!plans[i].changes.empty() || sets[i]->changeCount() > 0)
                (void)sets[i]->fail(error, "apply");
        }
        return error;
    };
    for (size_t i = 0; i < sets.size(); ++i) {
        ClientDataSet &ds = *sets[i];
        if (!ds.isActive()) {
            if (sets.size() == 1)
                return ds.fail(DbError::client(u"the dataset is closed"_s), "apply").error();
            continue;   // a closed dataset keeps no changes
        }
        // Planning posts a record still being edited, so a refused post ends the whole apply here,
        // before any planned statement is sent.
        if (auto planned = ds.planApply(plans[i]); !planned.ok())
            return failAll(planned.error());
        if (plans[i].changes.empty())
            continue;
        // m_server is not null here: planApply() fails without a server as soon as there are
        // changes, and unchanged datasets were skipped above.
        Connection *own = &ds.m_server->connection();
        if (conn && own != conn)
            return failAll(DbError::client(u"the changes are not on one connection"_s));
        conn = own;
    }
    if (!conn)
        return 0;
    // Statements run in the caller's order of datasets, and within one dataset in the order of its
    // changes. The caller therefore decides, for instance, that new parent rows are written before
    // the rows referring to them.
    std::vector<const Planned *> statements;
    for (const ApplyPlan &p : plans) {
        for (const Planned &planned : p.plan)
            statements.push_back(&planned);
    }
    const Result<std::vector<QueryResult>> results = applying::runPlanned(*conn, statements);
    if (!results.ok())
        return failAll(results.error());
    int count = 0;
    // Start of the current dataset's share of the results. With plans of 2 and 3 statements, the
    // first dataset reads results 0 to 1 and the second starts at 2. A dataset with changes but no
    // statements moves it by 0.
    size_t at = 0;
    for (size_t i = 0; i < sets.size(); ++i) {
        if (plans[i].changes.empty())
            continue;
        count += sets[i]->takeApplied(plans[i], results->data() + at);
        at += plans[i].plan.size();
    }
    return count;
}

namespace applying {

// Runs the statements of one or more change logs in one transaction (one round trip unless
// a row check fails); a unit already open on the connection is joined.
Result<std::vector<QueryResult>> runPlanned(Connection &conn,
                                            const std::vector<const Planned *> &plan)
{
    std::vector<QueryResult> results;
    // A lone statement needs no begin and commit, since the server applies it whole or not at all.
    // Inside an open unit, committing is left to whoever began it.
    const bool ownTransaction = !conn.inTransaction() && plan.size() > 1;
    if (plan.size() == 1) {
        Result<QueryResult> r = conn.query(plan[0]->statement.sql, plan[0]->statement.params);
        if (!r.ok())
            return r.error();
        results.push_back(std::move(r.value()));
    } else if (!plan.empty()) {
        std::vector<Statement> statements;
        if (ownTransaction)
            statements.push_back(Statement{u"begin"_s, {}});
        for (const Planned *p : plan)
            statements.push_back(p->statement);
        Result<std::vector<QueryResult>> r = conn.pipeline(statements);
        if (!r.ok()) {
            // A failed statement leaves the transaction open but unusable until it is rolled back.
            // The rollback's own result is ignored so that the first error is the one answered.
            if (ownTransaction)
                (void)conn.exec(u"rollback"_s);
            return r.error();
        }
        results = std::move(r.value());
        // Drops the result of "begin" so that results[i] belongs to plan[i] again: three changes
        // give four results, of which the last three stay.
        if (ownTransaction)
            results.erase(results.begin());
    }
    // A row that another user changed or deleted meanwhile matches nothing.
    for (size_t i = 0; i < plan.size(); ++i) {
        // The where clause holds the primary key, so a match is one row and a miss is 0. This
        // check has to come before the commit, while the other statements can still be taken back.
        if (plan[i]->expectRow && results[i].affectedRows() != 1) {
            // The detail carries the first three words of the statement, such as "update orders
            // set" or "delete from orders", and no parameter values.
            const DbError e{u"40001"_s, staleRowText(),
                            u"the row was changed or deleted by another user since it was read: "_s
                                + plan[i]->statement.sql.section(u' ', 0, 2),
                            false};
            if (ownTransaction)
                (void)conn.exec(u"rollback"_s);
            else
                conn.failWorkUnit(e);
            return e;
        }
    }
    if (ownTransaction) {
        // The commit itself can be refused, for example by a deferred constraint. The error then
        // keeps applyTogether() from calling takeApplied(), so the changes stay pending.
        const Result<long long> committed = conn.exec(u"commit"_s);
        if (!committed.ok())
            return committed.error();
    }
    return results;
}

}   // namespace applying

// Turns the change log into statements without sending them: gathers the changes in order, settles
// the update table, maps fields to its columns and key, then builds at most one statement per
// change.
Result<void> ClientDataSet::planApply(ApplyPlan &out)
{
    // Posting comes first because it can change the rows, and the pointers gathered below must not
    // outlive such a change.
    if (m_state == State::Edit || m_state == State::Insert) {
        const Result<void> posted = post();
        if (!posted.ok())
            return posted.error();
    }
    std::vector<Change> &changes = out.changes;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (m_rows[i].status != UpdateStatus::Unmodified)
            changes.push_back(Change{i, &m_rows[i]});
    }
    for (const Row &row : m_deleted)
        changes.push_back(Change{-1, &row});
    // Returns before the server and table are looked at, so a dataset without changes needs
    // neither.
    if (changes.empty())
        return {};
    // Deleted rows were appended last, so sorting restores the true sequence. If a row with key 7
    // was deleted at sequence 3 and a new key 7 inserted at 5, the delete must run first or the
    // insert meets a duplicate key.
    std::stable_sort(changes.begin(), changes.end(), [](const Change &a, const Change &b) {
        return a.row->changeSeq < b.row->changeSeq;
    });
    if (!m_server)
        return DbError::client(u"no remote server is set"_s);
    Connection &conn = m_server->connection();
    QString table = m_updateTable;
    if (table.isEmpty()) {
        // An unknown provider is no error here; the table is then taken from the command text.
        const Result<ProviderInfo> provider = ProviderConnection::provider(m_providerName);
        if (provider.ok())
            table = provider->updateTable;
    }
    if (table.isEmpty())
        table = firstTableOfFrom(m_commandText.trimmed().isEmpty() ? m_openedText : m_commandText);
    if (table.isEmpty())
        return DbError::client(u"the changes have no table to go to"_s);
    const Result<TableInfo> info = conn.tableInfo(table);
    if (!info.ok())
        return info.error();

    // The dataset's fields that are columns of the table.
    std::vector<std::pair<int, QString>> &columns = out.columns;
    for (int f = 0; f < m_dataFields; ++f) {
        const FieldDef &def = m_fields[f];
        // Fields are matched by the column they came from, not by name, so "qty as amount" still
        // writes to qty. Fields of other tables and computed expressions are left out.
        if (def.tableOid == info->oid && def.tableColumn > 0)
            columns.emplace_back(f, info->columnByNumber.value(def.tableColumn));
    }
    if (columns.empty())
        return DbError::client(u"no field of the dataset belongs to table %1"_s.arg(info->name));
    std::vector<int> keyFields;
    for (const QString &key : info->primaryKey) {
        auto it = std::find_if(columns.begin(), columns.end(),
                               [&](const auto &c) { return c.second == key; });
        // With part of a composite key missing, the where clause could match several rows, so the
        // whole apply is refused.
        if (it == columns.end())
            return DbError::client(
                u"key column %1 of table %2 is not in the dataset"_s.arg(key, info->name));
        keyFields.push_back(it->first);
    }
    if (keyFields.empty())
        return DbError::client(u"table %1 has no primary key"_s.arg(info->name));
    QString returning;
    for (const auto &[f, column] : columns)
        returning += (returning.isEmpty() ? u" returning "_s : u", "_s) + column;

    for (const Change &change : changes) {
        const Row &row = *change.row;
        Planned p;
        p.rowIndex = change.rowIndex;
        QVariantList &values = p.statement.params;
        // Adds a value and answers its placeholder, "$1" for the first. Numbers follow the order
        // of calls, so text and values stay in step as long as values are added only through here.
        auto param = [&values](const QVariant &v) {
            values.append(v);
            return u"$"_s + QString::number(values.size());
        };
        // Uses the original key values, so a record whose key was edited is still found under its
        // old key.
        auto keyWhere = [&](QString *where) {
            for (size_t k = 0; k < keyFields.size(); ++k) {
                const int f = keyFields[k];
                const QString &column = info->primaryKey[qsizetype(k)];
                *where += (where->isEmpty() ? u" where "_s : u" and "_s) + column + u" = "_s
                          + param(originalValue(row, f));
            }
        };
        if (row.status == UpdateStatus::Inserted) {
            if (!row.values)
                continue;   // still being inserted
            QString names, placeholders;
            for (const auto &[f, column] : columns) {
                const QVariant v = written((*row.values)[f]);
                // A NULL is left out of the insert so that the column's default can apply; the
                // returning list then brings that default back.
                if (isNullValue(v))
                    continue;
                names += (names.isEmpty() ? QString() : u", "_s) + column;
                placeholders += (placeholders.isEmpty() ? QString() : u", "_s) + param(v);
            }
            p.statement.sql =
                names.isEmpty()
                    ? u"insert into %1 default values"_s.arg(info->name) + returning
                    : u"insert into %1 (%2) values (%3)"_s.arg(info->name, names, placeholders)
                          + returning;
        } else if (row.status == UpdateStatus::Modified) {
            QString set, where;
            std::vector<int> changed;
            for (const auto &[f, column] : columns) {
                const QVariant now = (*row.values)[f];
                if (sameValue(now, originalValue(row, f)))
                    continue;
                set +=
                    (set.isEmpty() ? QString() : u", "_s) + column + u" = "_s + param(written(now));
                changed.push_back(f);
            }
            // Happens when values were set back to the original or only fields of other tables
            // changed. takeApplied() still marks the record unmodified and counts it.
            if (set.isEmpty())
                continue;   // nothing of this table changed
            keyWhere(&where);
            // The changed columns must still hold what this client read.
            for (const auto &[f, column] : columns) {
                // Unchanged columns are not compared, so another user's change to them neither
                // blocks this update nor is overwritten. Key columns are already in the where
                // clause.
                if (std::find(changed.begin(), changed.end(), f) == changed.end()
                    || std::find(keyFields.begin(), keyFields.end(), f) != keyFields.end())
                    continue;
                where += u" and "_s + column + u" is not distinct from "_s
                         + param(originalValue(row, f));
            }
            // Changing qty from 5 to 7 on id 12 gives "update orders set qty = $1 where id = $2
            // and qty is not distinct from $3" with 7, 12 and 5. "is not distinct from" lets an
            // original NULL match, which "=" would not.
            p.statement.sql = u"update %1 set %2%3"_s.arg(info->name, set, where) + returning;
            p.expectRow = true;
        } else {
            // A deletion is matched by key alone, so changes to other columns do not stop it; a
            // row already gone fails the row check.
            QString where;
            keyWhere(&where);
            p.statement.sql = u"delete from %1%2"_s.arg(info->name, where);
            p.expectRow = true;
        }
        out.plan.push_back(std::move(p));
    }
    return {};
}

// Marks one dataset's changes as written, once the statements have succeeded. results must hold
// one entry per statement of the plan, in the same order.
int ClientDataSet::takeApplied(const ApplyPlan &applied, const QueryResult *results)
{
    const std::vector<Planned> &plan = applied.plan;
    const std::vector<Change> &changes = applied.changes;
    const std::vector<std::pair<int, QString>> &columns = applied.columns;

    // Written: the current values become the original ones; the server's values (defaults,
    // triggers) replace what was sent.
    for (size_t i = 0; i < plan.size(); ++i) {
        if (plan[i].rowIndex < 0 || results[i].rowCount() != 1)
            continue;
        Row &row = m_rows[plan[i].rowIndex];
        // Works on a copy, because value vectors are shared through pointers and writing in place
        // would alter the other holders.
        auto values = std::make_shared<Values>(*row.values);
        int c = 0;
        for (const auto &[f, column] : columns)
            (*values)[f] = results[i].value(0, c++);
        row.values = values;
    }
    int count = 0;
    // Goes through the changes rather than the plan, so those that needed no statement are settled
    // too.
    for (const Change &change : changes) {
        if (change.rowIndex < 0)
            continue;
        Row &row = m_rows[change.rowIndex];
        if (row.status == UpdateStatus::Inserted && !row.values)
            continue;
        // Both now point to the same vector, so a later edit must put a new vector in values and
        // not write into this one, or the original would change with it.
        row.original = row.values;
        row.status = UpdateStatus::Unmodified;
        row.changeSeq = 0;
        ++count;
    }
    count += int(m_deleted.size());
    // From here on the plan's pointers to deleted rows are invalid.
    m_deleted.clear();
    m_lastError = DbError();
    invalidate();
    // The records stay where they are; only values the server filled in may differ.
    std::vector<int> touched;
    for (const Planned &p : plan) {
        if (p.rowIndex >= 0)
            touched.push_back(p.rowIndex);
    }
    // Beyond 32 written rows one reset replaces the row signals, which also avoids searching a
    // long list for every visible record.
    if (touched.size() > 32) {
        notifyReset();
    } else {
        for (size_t v = 0; v < m_view.size(); ++v) {
            // touched and m_view both hold indexes into m_rows, while notifyRow() takes the
            // position in the view. Records outside the view get no signal.
            if (std::find(touched.begin(), touched.end(), m_view[v]) != touched.end())
                notifyRow(int(v));
        }
    }
    if (!m_disabled)
        Q_EMIT dataChanged();
    return count;
}

}   // namespace korvo
