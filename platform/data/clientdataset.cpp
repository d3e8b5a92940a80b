/*
 * Keeps the rows of a server command in memory and gives access to them by record and field.
 * Opening binds the parameters into the command, reads the result and makes one record a row in
 * m_rows; m_view lists the records shown in their order, and m_cur is a place in that view. A data
 * field is read from the edit buffer, the record's changed values or the fetched result, in that
 * order. Calculated fields are worked out when read and kept until invalidate() outdates them.
 * Field holds only a dataset and an index and passes its reads and writes back here.
 */
#include "platform/data/clientdataset.h"

#include "platform/data/clientdataset_p.h"
#include "platform/data/connection.h"
#include "platform/data/datalog.h"
#include "platform/data/providerconnection.h"
#include "platform/data/sqltext.h"
#include "platform/data/workunit.h"

#include <libpq-fe.h>

#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

ClientDataSet::ClientDataSet(QObject *parent)
    : QObject(parent)
{ }

ClientDataSet::~ClientDataSet() = default;

// Keeps the error for lastError and hands it back as the result, so callers can fail and return in
// one step. An aborted action is kept too but not logged, since a handler refused it on purpose.
Result<void> ClientDataSet::fail(const DbError &error, const char *what)
{
    m_lastError = error;
    if (!error.aborted)
        qCWarning(lcData, "%s: %s %s failed: %s", qPrintable(objectName()),
                  qPrintable(m_providerName), what, qPrintable(error.text()));
    return error;
}

// The command text with $n placeholders and the values to bind, from the parameter list.
Result<QString> ClientDataSet::boundCommand(QVariantList *values, bool forExecute)
{
    if (!m_server)
        return DbError::client(u"no remote server is set"_s);
    const Result<ProviderInfo> provider = ProviderConnection::provider(m_providerName);
    if (!provider.ok())
        return provider.error();
    // A command text set on the dataset wins over the provider's own; blanks alone count as none.
    QString text = m_commandText.trimmed().isEmpty() ? provider->commandText : m_commandText;
    if (text.trimmed().isEmpty())
        return DbError::client(u"no command text"_s);
    Q_UNUSED(forExecute);
    const ScannedSql scanned = scanParameters(text);
    // These pointers lead into m_params, so the list must not be changed until the values are
    // taken.
    QList<const Param *> inputs;
    for (const Param &p : m_params) {
        if (p.isInput())
            inputs.append(&p);
    }
    values->clear();
    // A value that cannot be converted to its parameter's type is sent as it was given, leaving
    // the judgement to the server.
    auto valueOf = [](const Param *p) {
        bool ok = true;
        const QVariant v = convertValue(p->value, p->type, &ok);
        return ok ? v : p->value;
    };
    // Inputs travel by position, their names free; but when every placeholder finds an input
    // of its own name they bind by name, so a list in another order than the text cannot swap
    // values silently.
    const bool allNamed =
        std::all_of(scanned.names.cbegin(), scanned.names.cend(), [this](const QString &name) {
            const Param *p = m_params.find(name);
            return p && p->isInput();
        });
    // With names a, b and inputs x, y the values go by position: x for a, y for b. With inputs b,
    // a they go by name. When the counts differ, names decide as well: a surplus input is ignored,
    // but a name without an input is an error.
    if (scanned.names.size() == inputs.size() && !allNamed) {
        for (const Param *p : inputs)
            values->append(valueOf(p));
    } else {
        for (const QString &name : scanned.names) {
            const Param *p = m_params.find(name);
            if (!p || !p->isInput())
                return DbError::client(u"the command names %1 parameters, %2 given (no %3)"_s.arg(
                    QString::number(scanned.names.size()), QString::number(inputs.size()), name));
            values->append(valueOf(p));
        }
    }
    return scanned.text;
}

Result<void> ClientDataSet::open()
{
    return openRows(false);
}

Result<void> ClientDataSet::openKeeping()
{
    return openRows(true);
}

Result<void> ClientDataSet::openRows(bool keepUntilRead)
{
    // A plain open drops the old rows first, so a failure leaves the dataset closed. With
    // keepUntilRead they stay until the new rows have arrived, and a failed read leaves them in
    // place.
    if (isActive() && !keepUntilRead)
        close();
    if (beforeOpen && !beforeOpen(*this))
        return fail(DbError::abort(), "open");
    QVariantList values;
    const Result<QString> text = boundCommand(&values, false);
    if (!text.ok())
        return fail(text.error(), "open");
    // A long list reads its first rows first (setFirstRows); a list in an order, range or filter
    // of the client's needs every row before its first ones are known.
    const bool firstOnly = m_firstRows > 0 && m_params.find(m_firstParam) && m_indexNames.empty()
                           && !m_rangeActive && !m_filtered;
    // The limit is set for this one binding and then emptied again, so that readRest() binds the
    // same text with a null limit. Only the values differ between the two bindings, which is why
    // the text built before still serves.
    if (firstOnly) {
        m_params.setValue(m_firstParam, m_firstRows);
        values.clear();
        const Result<QString> limited = boundCommand(&values, false);
        m_params.setValue(m_firstParam, QVariant());
        if (!limited.ok())
            return fail(limited.error(), "open");
    }
    QueryResult fetched;
    if (!readRows(text.value(), values, &fetched))
        return m_lastError;
    // The records shown go only now that the new ones are here.
    if (isActive())
        close();

    // The result must be in place before takeRows(), which takes the fields and the row count from
    // it.
    m_result = std::move(fetched);
    m_openedText = text.value();
    takeRows();
    m_deleted.clear();
    m_buffer.clear();
    m_state = State::Browse;
    m_lastError = DbError();
    // Even fewer rows than asked may not be the whole list: a statement may drop rows after its
    // limit (a join that finds no partner for some). So the rest is always read.
    m_rowsToCome = firstOnly;
    if (m_rowsToCome) {
        // The rest once the first rows are painted, unless something needs it before.
        QTimer::singleShot(0, this, [this, open = ++m_openSeq] {
            // The number tells this open from a later one: a timer left over from an earlier open
            // finds another number and does nothing. The flag covers rest rows that were already
            // read on demand, or a dataset closed meanwhile.
            if (open == m_openSeq && m_rowsToCome)
                (void)readRest();
        });
    }
    // The view and the cursor are settled and old calculated values outdated before the first
    // signal goes out, because handlers may read fields at once.
    rebuildView();
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    invalidate();
    Q_EMIT stateChanged();
    Q_EMIT afterOpen();
    notifyReset();
    afterMove();
    return {};
}

// Reads the command's rows; false with the error kept (lastError) when it failed or gave none.
bool ClientDataSet::readRows(const QString &text, const QVariantList &values, QueryResult *rows)
{
    // Rows only: repeated once when the connection is lost under it.
    Result<QueryResult> r = m_server->connection().read(text, values);
    if (!r.ok()) {
        (void)fail(r.error(), "open");
        return false;
    }
    // A statement that succeeds without a row set, such as a plain update, has another status and
    // is refused here. A select that finds nothing passes, with 0 rows.
    if (PQresultStatus(r->handle()) != PGRES_TUPLES_OK) {
        (void)fail(DbError::client(u"the command returns no rows"_s), "open");
        return false;
    }
    *rows = std::move(r.value());
    return true;
}

// The fields of the fetched result, then the calculated ones.
void ClientDataSet::takeFields()
{
    // fieldIndex() searches this same list while it is being filled, so fields of an earlier open
    // must be gone or their names would count as repeated.
    m_fields.clear();
    const int columns = m_result.columnCount();
    for (int c = 0; c < columns; ++c) {
        FieldDef def;
        def.name = m_result.columnName(c);
        // A repeated column name gets "_1", "_2", ... so every field has its own name.
        for (int n = 1; fieldIndex(def.name) >= 0; ++n)
            def.name = m_result.columnName(c) + u'_' + QString::number(n);
        def.type = m_result.columnType(c);
        def.tableOid = m_result.columnTable(c);
        def.tableColumn = m_result.columnTableColumn(c);
        def.limit = FieldLimit::ofColumn(m_result.columnOid(c), PQfmod(m_result.handle(), c));
        // A stored number column that sets no precision holds what the company's widest amount
        // columns and its partners' copies hold.
        if (def.type == FieldType::Decimal && def.tableOid != 0 && def.limit.wholeDigits == 0)
            def.limit = FieldLimit::defaultAmount();
        // Limits given through setFieldLimit() come last and so replace both the column's own
        // limit and the default amount.
        for (const auto &[name, limit] : m_limitDefs)
            if (name.compare(def.name, Qt::CaseInsensitive) == 0)
                def.limit = limit;
        m_fields.push_back(std::move(def));
    }
    // This count is the border between the two kinds of field: indexes below it are fetched
    // columns, and calculated field f is kept at f - m_dataFields in a record's calc values.
    // Calculated fields must therefore stay behind all fetched ones.
    m_dataFields = columns;
    for (const auto &[name, type] : m_calcDefs) {
        // A fetched column of the same name wins, and the calculated field is left out for this
        // open.
        if (fieldIndex(name) >= 0)
            continue;
        FieldDef def;
        def.name = name;
        def.type = type;
        def.kind = FieldKind::Calculated;
        m_fields.push_back(std::move(def));
    }
}

// The fetched result's fields and one record a row of it, in its order.
void ClientDataSet::takeRows()
{
    takeFields();
    const int rows = m_result.rowCount();
    m_rows.clear();
    m_rows.resize(rows);
    for (int i = 0; i < rows; ++i) {
        // src points to the row in the fetched result, so an unchanged record needs no copy of its
        // values. With 3 rows the ids are 0 to 2 and m_nextId becomes 3.
        m_rows[i].src = i;
        m_rows[i].id = i;
    }
    m_nextId = rows;
}

// Takes effect at the next open; 0 rows or a parameter name that is not in the list means
// everything is read at once.
void ClientDataSet::setFirstRows(const QString &param, int rows)
{
    m_firstParam = param;
    m_firstRows = rows;
}

bool ClientDataSet::readRest()
{
    if (!m_rowsToCome)
        return true;
    // The flag goes down before the read, so needAllRows() or the timer cannot start a second one
    // while this runs or after it has failed.
    m_rowsToCome = false;
    QVariantList values;
    const Result<QString> text = boundCommand(&values, false);
    QueryResult fetched;
    if (!text.ok())
        (void)fail(text.error(), "read of the rest");
    if (!text.ok() || !readRows(text.value(), values, &fetched)) {
        Q_EMIT restFailed();
        return false;
    }
    // The whole list replaces its first rows; the current record keeps its place.
    m_result = std::move(fetched);
    takeRows();
    const int place = m_cur;
    rebuildView();
    // The place is kept by number, not by record, and held inside the new view: place 5 in a view
    // of 3 becomes 2, and -1 becomes 0 when there are rows.
    m_cur = m_view.empty() ? -1 : std::min(std::max(place, 0), int(m_view.size()) - 1);
    m_eof = m_view.empty();
    invalidate();
    notifyReset();
    if (!m_disabled)
        Q_EMIT dataChanged();
    return true;
}

// Const so that reading methods can call it. A failure is not returned here; it shows through
// restFailed and lastError, and the first rows stay.
void ClientDataSet::needAllRows() const
{
    if (m_rowsToCome)
        (void)const_cast<ClientDataSet *>(this)->readRest();
}

void ClientDataSet::close()
{
    if (!isActive())
        return;
    m_state = State::Inactive;
    // Without this the pending timer would read the rest into a closed dataset.
    m_rowsToCome = false;
    m_rows.clear();
    m_deleted.clear();
    m_view.clear();
    m_buffer.clear();
    m_fields.clear();
    m_dataFields = 0;
    m_result = QueryResult();
    m_cur = -1;
    m_bof = m_eof = true;
    invalidate();
    Q_EMIT stateChanged();
    Q_EMIT afterClose();
    notifyReset();
}

// With no work unit on the connection there is nothing to commit, and that counts as success.
Result<void> ClientDataSet::commitOnConnection()
{
    Connection &conn = m_server->connection();
    if (WorkUnit *unit = conn.workUnit())
        return unit->commit();
    return {};
}

Result<void> ClientDataSet::execute()
{
    if (!m_server)
        return fail(DbError::client(u"no remote server is set"_s), "execute");
    // A commit given as command text is not sent as SQL but ends the connection's work unit, so
    // the unit's own state stays in step. The provider name must still be a known one.
    if (isCommitStatement(m_commandText)) {
        if (!ProviderConnection::isKnownProvider(m_providerName))
            return fail(DbError::client(u"provider %1 is unknown"_s.arg(m_providerName)),
                        "execute");
        const Result<void> done = commitOnConnection();
        return done.ok() ? Result<void>() : fail(done.error(), "commit");
    }
    QVariantList values;
    const Result<QString> text = boundCommand(&values, true);
    if (!text.ok())
        return fail(text.error(), "execute");
    // Not read(), which repeats its statement after a lost connection: a command that writes could
    // then take effect twice.
    Result<QueryResult> r = m_server->connection().query(text.value(), values);
    if (!r.ok())
        return fail(r.error(), "execute");
    // Output parameters from the first row: by column name, else the next unused column.
    const QueryResult &q = r.value();
    if (q.rowCount() > 0) {
        int nextColumn = 0;
        for (Param &p : m_params) {
            if (!p.isOutput())
                continue;
            // With columns a, b, c and outputs b, x, the first finds column 1 by name and moves
            // the counter to 2, so x takes column 2. An output left without a column keeps its old
            // value, as all do when no row comes back.
            int c = q.columnIndex(p.name);
            if (c < 0)
                c = nextColumn < q.columnCount() ? nextColumn : -1;
            if (c < 0)
                continue;
            nextColumn = c + 1;
            bool ok = true;
            const QVariant v = convertValue(q.value(0, c), p.type, &ok);
            p.value = ok ? v : q.value(0, c);
        }
    }
    m_lastError = DbError();
    return {};
}

// --- fields

int ClientDataSet::fieldCount() const
{
    return int(m_fields.size());
}

QStringList ClientDataSet::fieldNames() const
{
    QStringList names;
    for (const FieldDef &f : m_fields)
        names.append(f.name);
    return names;
}

// Ignores case and answers the first match, or -1. Callers use the negative answer as the test for
// a missing field.
int ClientDataSet::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

Field ClientDataSet::findField(const QString &name)
{
    const int i = fieldIndex(name);
    return i < 0 ? Field() : Field(this, i);
}

// Unlike findField(), a missing name is logged; the Field returned is then invalid, and reading it
// gives empty values.
Field ClientDataSet::fieldByName(const QString &name)
{
    const Field f = findField(name);
    if (!f.isValid())
        qCWarning(lcData, "%s: no field %s", qPrintable(objectName()), qPrintable(name));
    return f;
}

// The limit is remembered for later opens and also put on the field at once when the dataset is
// open. An open calculated field is passed over, as limits are checked for data fields only.
void ClientDataSet::setFieldLimit(const QString &name, const FieldLimit &limit)
{
    for (auto &[known, kept] : m_limitDefs) {
        if (known.compare(name, Qt::CaseInsensitive) == 0) {
            kept = limit;
            return;
        }
    }
    m_limitDefs.emplace_back(name, limit);
    const int f = fieldIndex(name);
    if (f >= 0 && f < m_dataFields)
        m_fields[size_t(f)].limit = limit;
}

void ClientDataSet::addCalculatedField(const QString &name, FieldType type)
{
    for (const auto &def : m_calcDefs) {
        if (def.first.compare(name, Qt::CaseInsensitive) == 0)
            return;
    }
    m_calcDefs.emplace_back(name, type);
    // On an open dataset the field joins at the end, which keeps the border at m_dataFields. Calc
    // values already worked out are one entry too short now, so they are outdated.
    if (isActive() && fieldIndex(name) < 0) {
        FieldDef def;
        def.name = name;
        def.type = type;
        def.kind = FieldKind::Calculated;
        m_fields.push_back(std::move(def));
        invalidate();
    }
}

// --- record storage

// viewIndex: the record's place in the current order when the caller knows it (-2: find it).
QVariant ClientDataSet::rowValue(const Row &row, int f, int viewIndex) const
{
    if (f < 0 || f >= int(m_fields.size()))
        return {};
    if (m_fields[f].kind == FieldKind::Calculated) {
        // The kept values hold only while their generation equals the dataset's; otherwise the
        // record is calculated now. The search compares addresses, so row must be an element of
        // m_rows and not a copy.
        if (row.calcGeneration != m_calcGeneration || !row.calc) {
            for (size_t v = 0; viewIndex == -2 && v < m_view.size(); ++v) {
                if (&m_rows[m_view[v]] == &row)
                    viewIndex = int(v);
            }
            computeCalculated(row, viewIndex < 0 ? -1 : viewIndex);
        }
        const int c = f - m_dataFields;
        return row.calc && c < int(row.calc->size()) ? (*row.calc)[c] : QVariant();
    }
    // Changed values go before the fetched row; a record with neither reads as null.
    if (row.values)
        return (*row.values)[f];
    if (row.src >= 0)
        return m_result.value(row.src, f);
    return {};
}

// The value before any change: the saved original if there is one, else the fetched row. A record
// that did not come from the server has null here.
QVariant ClientDataSet::originalValue(const Row &row, int f) const
{
    if (row.original)
        return (*row.original)[f];
    if (row.src >= 0)
        return m_result.value(row.src, f);
    return {};
}

// A full copy of the data fields, without the calculated ones; a record without a source row
// starts with all fields null.
ClientDataSet::Values ClientDataSet::rowValues(const Row &row) const
{
    if (row.values)
        return *row.values;
    Values v(m_dataFields);
    if (row.src >= 0) {
        for (int f = 0; f < m_dataFields; ++f)
            v[f] = m_result.value(row.src, f);
    }
    return v;
}

void ClientDataSet::computeCalculated(const Row &row, int viewIndex) const
{
    // Fresh values and the current generation are set before the handler runs, since the handler
    // writes into them through setFieldValue() and may read back what it has set.
    row.calc = std::make_shared<Values>(m_fields.size() - m_dataFields);
    row.calcGeneration = m_calcGeneration;
    // A calculation does not start another: m_calcView at 0 or above marks one as running.
    if (!onCalcFields || m_calcView >= 0)
        return;
    // While calculating, field reads and recNo() speak of this record.
    m_calcView = viewIndex < 0 ? int(m_view.size()) : viewIndex;
    auto *self = const_cast<ClientDataSet *>(this);
    // All of this is put back after the handler. m_calcCurrent has to be taken before m_cur moves,
    // because currentRow() goes by m_cur and currentValue() needs the record that is really being
    // edited. A record outside the view is given the place after the last one, 3 in a view of 3,
    // so that the mark is not negative.
    const int savedCur = m_cur;
    const Row *savedCurrent = m_calcCurrent;
    m_calcCurrent = currentRow();
    if (viewIndex >= 0)
        self->m_cur = viewIndex;
    const Row *savedRow = m_calcRow;
    m_calcRow = &row;
    onCalcFields(*self);
    m_calcRow = savedRow;
    self->m_cur = savedCur;
    m_calcCurrent = savedCurrent;
    m_calcView = -1;
}

// Null when the view is empty or the cursor lies outside it, so callers must test the answer.
ClientDataSet::Row *ClientDataSet::currentRow()
{
    if (m_cur < 0 || m_cur >= int(m_view.size()))
        return nullptr;
    return &m_rows[m_view[m_cur]];
}

const ClientDataSet::Row *ClientDataSet::currentRow() const
{
    return const_cast<ClientDataSet *>(this)->currentRow();
}

const ClientDataSet::Row *ClientDataSet::rowAtView(int v) const
{
    if (v < 0 || v >= int(m_view.size()))
        return nullptr;
    return &m_rows[m_view[v]];
}

QVariant ClientDataSet::currentValue(int f) const
{
    if (m_calcRow) {
        // Reading the record being calculated or filtered.
        if (f >= m_dataFields && m_calcView >= 0)
            return m_calcRow->calc ? (*m_calcRow->calc)[f - m_dataFields] : QVariant();
        // Only the record being edited reads its new values: another record calculated while
        // one is edited (a grid painting its rows) keeps its own.
        const Row *edited = m_calcView >= 0 ? m_calcCurrent : currentRow();
        if (f < m_dataFields && m_calcRow == edited && !m_buffer.empty()
            && (m_state == State::Edit || m_state == State::Insert))
            return m_buffer[f];   // calculating the record being edited: its new values
        return rowValue(*m_calcRow, f);
    }
    if ((m_state == State::Edit || m_state == State::Insert) && !m_buffer.empty()) {
        if (f < m_dataFields)
            return m_buffer[f];
    }
    // Calculated fields come here even during an edit; their handler then reads the buffer, so
    // they follow the new values.
    const Row *row = currentRow();
    return row ? rowValue(*row, f, m_cur) : QVariant();
}

QVariant ClientDataSet::valueAt(int viewIndex, int f) const
{
    // Only the current record can have values in the edit buffer, and currentValue() knows about
    // it; the other records are read from storage.
    if (viewIndex == m_cur)
        return currentValue(f);
    const Row *row = rowAtView(viewIndex);
    return row ? rowValue(*row, f, viewIndex) : QVariant();
}

QString ClientDataSet::textAt(int viewIndex, int f) const
{
    const bool buffered = viewIndex == m_cur && m_state != State::Browse;
    if (f >= 0 && f < m_dataFields && !m_calcRow && !buffered) {
        // Fast path: unchanged fetched text needs no conversion.
        const Row *row = rowAtView(viewIndex);
        // Dates, bytes and booleans are left to valueText(), so their text is made the same way
        // for fetched and changed records. A record with changed values takes that way too, as the
        // result still holds the old ones.
        const FieldType type = m_fields[f].type;
        if (row && !row->values && row->src >= 0 && type != FieldType::Date
            && type != FieldType::Bytes && type != FieldType::Boolean)
            return m_result.text(row->src, f);
    }
    return valueText(valueAt(viewIndex, f));
}

bool ClientDataSet::setFieldValue(int f, const QVariant &value)
{
    if (f < 0 || f >= int(m_fields.size()))
        return false;
    const FieldDef &def = m_fields[f];
    bool ok = true;
    QVariant v = convertValue(value, def.type, &ok);
    if (!ok) {
        m_lastError = DbError::client(
            u"%1 is not a valid value for field %2"_s.arg(valueText(value), def.name));
        return false;
    }
    // Calculated fields need no edit state and send no signal, but they can be set only while a
    // record is being calculated, when m_calcRow says where the value goes.
    if (def.kind == FieldKind::Calculated) {
        if (!m_calcRow) {
            m_lastError =
                DbError::client(u"calculated field %1 is set outside onCalcFields"_s.arg(def.name));
            return false;
        }
        (*m_calcRow->calc)[f - m_dataFields] = v;
        return true;
    }
    if (const QString refused = def.limit.refusal(def.type, v); !refused.isEmpty()) {
        m_lastError = DbError::client(refused);
        // A depth above 0 means a fieldChanged handler is setting this field. The first refusal is
        // kept for the outermost call, so the handler need not look at the answer of its own
        // setValue.
        if (m_setDepth > 0 && m_setRefused.isEmpty())
            m_setRefused = u"계산된 값이 너무 큽니다. "_s + refused;
        qCInfo(lcData, "%s: %s refused: %s", qPrintable(objectName()), qPrintable(def.name),
               qPrintable(refused));
        return false;
    }
    if (m_state != State::Edit && m_state != State::Insert) {
        m_lastError = DbError::client(u"the dataset is not in edit or insert state"_s);
        qCWarning(lcData, "%s: field %s set outside edit state", qPrintable(objectName()),
                  qPrintable(def.name));
        return false;
    }
    // A change whose handlers compute a value its column cannot hold (an amount from a huge
    // quantity) is refused whole: the record returns to what it was before.
    const Values before = m_setDepth == 0 ? m_buffer : Values();
    // Only the outermost call starts with a clear slate; a nested one must keep a refusal noted
    // earlier in the same change.
    if (m_setDepth == 0)
        m_setRefused.clear();
    m_buffer[f] = v;
    m_modified = true;
    if (const Row *row = currentRow())
        row->calcGeneration = 0;   // its calculated fields follow the edit
    // Setting a quantity may make a handler set the amount, one level deeper. If the amount is
    // refused, the quantity's call finds the note once the depth is back at 0, restores the whole
    // buffer and answers false.
    ++m_setDepth;
    Q_EMIT fieldChanged(def.name);
    --m_setDepth;
    const bool undone = m_setDepth == 0 && !m_setRefused.isEmpty();
    if (undone) {
        m_buffer = before;
        m_lastError = DbError::client(m_setRefused);
    }
    // Sent after an undone change as well, so that the controls drop the refused value and show
    // the restored one.
    if (!m_disabled) {
        Q_EMIT dataChanged();
        notifyRow(m_cur);
    }
    return !undone;
}

// Outdates the calculated values of all records by one step of the counter; each is worked out
// again when it is next read.
void ClientDataSet::invalidate()
{
    ++m_calcGeneration;
}

void ClientDataSet::notifyReset()
{
    if (!m_disabled)
        Q_EMIT rowsReset();
}

void ClientDataSet::notifyRow(int viewIndex)
{
    if (!m_disabled && viewIndex >= 0)
        Q_EMIT rowChanged(viewIndex);
}

// Calls nest: two disables need two enables before signals held back by this count go out again.
void ClientDataSet::disableControls()
{
    ++m_disabled;
}

void ClientDataSet::enableControls()
{
    // An enable without a matching disable does nothing. The last one sends a full reset, because
    // the changes made in between were not noted one by one.
    if (m_disabled > 0 && --m_disabled == 0) {
        Q_EMIT rowsReset();
        Q_EMIT dataChanged();
    }
}

// --- Field

QString Field::name() const
{
    // A Field keeps an index, not a name, and may outlive a close or a reopen with fewer columns.
    // So the index is tested at each use, here and in the readers below, and a stale one gives a
    // neutral answer.
    return isValid() && m_index < m_ds->fieldCount() ? m_ds->m_fields[m_index].name : QString();
}

FieldType Field::type() const
{
    return isValid() && m_index < m_ds->fieldCount() ? m_ds->m_fields[m_index].type
                                                     : FieldType::Text;
}

FieldKind Field::kind() const
{
    return isValid() && m_index < m_ds->fieldCount() ? m_ds->m_fields[m_index].kind
                                                     : FieldKind::Data;
}

FieldLimit Field::limit() const
{
    return isValid() && m_index < m_ds->fieldCount() ? m_ds->m_fields[m_index].limit : FieldLimit();
}

int Field::size() const
{
    return isValid() && m_index < m_ds->fieldCount() ? m_ds->m_fields[m_index].limit.size : 0;
}

QVariant Field::value() const
{
    return isValid() && m_index < m_ds->fieldCount() ? m_ds->currentValue(m_index) : QVariant();
}

bool Field::isNull() const
{
    return isNullValue(value());
}

QString Field::asString() const
{
    if (!isValid() || m_index >= m_ds->fieldCount())
        return QString();
    // While a record is being calculated or filtered, it need not be the one at m_cur, so the text
    // is made from value(), which follows m_calcRow.
    return m_ds->m_calcRow ? valueText(value()) : m_ds->textAt(m_ds->m_cur, m_index);
}

Decimal Field::asDecimal() const
{
    const QVariant v = value();
    bool ok = true;
    const QVariant d = convertValue(v, FieldType::Decimal, &ok);
    // Null and values that are not numbers give a default Decimal; use isNull() to tell an empty
    // field apart.
    return ok && d.isValid() ? d.value<Decimal>() : Decimal();
}

int Field::asInteger() const
{
    return int(asDecimal().toInt64());
}

long long Field::asLargeInt() const
{
    return asDecimal().toInt64();
}

bool Field::asBoolean() const
{
    const QVariant v = convertValue(value(), FieldType::Boolean);
    // Null reads as false.
    return v.isValid() && v.toBool();
}

bool Field::setValue(const QVariant &value)
{
    if (!isValid()) {
        qCWarning(lcData, "setValue on a missing field");
        return false;
    }
    // The index is not tested here, since setFieldValue() refuses one outside the fields.
    return m_ds->setFieldValue(m_index, value);
}

}   // namespace korvo
