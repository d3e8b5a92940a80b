#pragma once

#include "platform/data/field.h"
#include "platform/data/fieldlimit.h"
#include "platform/data/params.h"
#include "platform/data/queryresult.h"
#include "platform/data/result.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace korvo {

class Connection;
class ProviderConnection;
class Expression;

// A client dataset: the rows of one command, fetched at open, browsed and changed on the
// client, with a change log that ApplyUpdates writes back to the server.
//
// Binding: a remote server (a ProviderConnection, not owned), a provider name the system knows,
// command text with ":name" parameters and the parameter list. open() runs the command;
// execute() runs it as a statement and fills output parameters.
//
// Records: fields by name (case-insensitive); states Inactive, Browse, Edit and Insert;
// edit/insert/append put the current record into a buffer that post() keeps or cancel()
// drops. "Before" hooks may refuse an action (return false); "after" events are signals.
//
// Applying: every post and delete goes into the change log. applyUpdates() writes the log in
// one transaction as INSERT, UPDATE and DELETE statements on the update table (the provider's
// table, else the first table of the FROM clause), for the fields that come from that table,
// keyed by its primary key; an UPDATE also requires the changed columns to still hold their
// original values, so a row another user changed meanwhile is not overwritten. Empty text is
// written as NULL. On any error nothing is written, the change stays pending and the error is
// returned. A single change takes one round trip.
//
// Order and views: index field names ("a;b desc") order the records; a range, a filter text
// ("(qty<>0) or (kumk<>0)") and a filter hook limit them. Calculated fields are computed by
// onCalcFields on demand; aggregates ("sum(a * 0.1)") are kept current with the records.
class ClientDataSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
    enum LocateOption { NoLocateOption = 0, CaseInsensitive = 1, PartialKey = 2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)
    using Bookmark = long long;
    using Hook = std::function<bool(ClientDataSet &)>;

    explicit ClientDataSet(QObject *parent = nullptr);
    ~ClientDataSet() override;

    // --- binding
    void setRemoteServer(ProviderConnection *server) { m_server = server; }
    ProviderConnection *remoteServer() const { return m_server; }
    void setProviderName(const QString &name) { m_providerName = name; }
    QString providerName() const { return m_providerName; }
    void setCommandText(const QString &sql) { m_commandText = sql; }
    QString commandText() const { return m_commandText; }
    Params &params() { return m_params; }
    const Params &params() const { return m_params; }

    Result<void> open();
    // Opens as open() does, reading the new rows aside first: the records shown are let go only
    // once the read succeeded, so a read that fails leaves the set as it was (open, on its
    // record) and answers the error.
    Result<void> openKeeping();
    void close();
    // A long list shows its first rows before the rest has arrived: the command takes the
    // parameter `param` as its row limit (NULL: every row). open() reads up to `rows` rows; the
    // whole list is then read by the whole command once control returns to the event loop, or
    // at once when something needs the whole list (the record count, the last record, an
    // order, a range, a filter, a search, an aggregate, an edit). Views read only what has come
    // (readRowCount()). 0 rows: open() reads the whole list at once.
    void setFirstRows(const QString &param, int rows);
    // Whether rows of the open list have yet to come (see setFirstRows).
    bool hasRowsToCome() const { return m_rowsToCome; }
    // Reads the rest of the list now; false (with lastError()) when the read failed, in which
    // case the first rows stay and restFailed() was signalled.
    bool readRest();
    // The records read so far in the current order: the record count without waiting for the rest.
    int readRowCount() const { return int(m_view.size()); }
    // Runs the command as a statement (no rows kept). The text "commit" commits the work unit
    // open on the connection (and is a no-op without one).
    Result<void> execute();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    // The last error of an open, execute, post, delete or apply (kept until the next one).
    const DbError &lastError() const { return m_lastError; }

    // --- fields
    int fieldCount() const;
    QStringList fieldNames() const;
    Field field(int index) { return Field(this, index); }
    Field findField(const QString &name);        // invalid Field when absent
    Field fieldByName(const QString &name);      // as findField, and logs a missing name
    int fieldIndex(const QString &name) const;   // -1 when absent
    // Fields computed by onCalcFields; declared before open, kept across opens.
    void addCalculatedField(const QString &name, FieldType type = FieldType::Text);
    // What a field holds beyond its column's type (a quantity that is never negative, a limit
    // for a column that sets none); kept across openings and applied to the field of that name.
    void setFieldLimit(const QString &name, const FieldLimit &limit);
    std::function<void(ClientDataSet &)> onCalcFields;

    // --- records and navigation (record numbers count from 1)
    int recordCount() const;
    int recNo() const;
    bool setRecNo(int recNo);
    bool isEmpty() const { return m_view.empty(); }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    bool gotoBookmark(Bookmark bookmark);

    // --- editing
    bool edit();
    bool insert();   // a new record before the current one
    bool append();   // a new record at the end
    // Whether a field of the record being edited or inserted was set since the edit began; the
    // values a new record's handlers give it are no change of the user's. A new record left
    // untouched is dropped, not posted, when the cursor leaves it or another one is begun.
    bool isModified() const { return m_modified; }
    Result<void> post();
    void cancel();
    // Ends the edit as leaving the record does: posts it, or drops a new record the user left
    // untouched. An error (a refused post) keeps the record being edited.
    Result<void> leaveRecord();
    Result<void> deleteRecord();
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    Hook beforeOpen, beforeInsert, beforeEdit, beforePost, beforeCancel, beforeDelete, beforeScroll;

    // --- change log
    int changeCount() const;
    UpdateStatus updateStatus() const;   // of the current record
    // Of the record at a view index (from 0, in the current order); Unmodified when none.
    UpdateStatus updateStatusAt(int viewIndex) const;
    // Writes the change log to the server; answers the number of changes written. maxErrors is
    // the caller's error limit (-1: none); the changes are written in one transaction either way.
    Result<int> applyUpdates(int maxErrors = -1);
    // Writes the change logs of several datasets over one connection in one transaction: all of
    // them or none (each keeps its changes and the error then). Answers the number of changes
    // written; datasets without changes (or closed) are passed over.
    static Result<int> applyTogether(const std::vector<ClientDataSet *> &sets);
    void cancelUpdates();   // drops every pending change
    // Drops the pending change begun last, in browse state: an inserted record goes, a changed
    // one takes back its values as last read or applied, a deleted one comes back. False when
    // nothing is pending.
    bool revertLastChange();
    // Takes every pending change as written, without writing it: for a change that the caller
    // has already made on the server another way.
    void mergeChangeLog();
    void setUpdateTable(const QString &table) { m_updateTable = table; }   // overrides the rule

    // --- order, ranges, searching and filters
    void setIndexFieldNames(const QString &names);   // "a;b", a field may end in " desc"
    QString indexFieldNames() const { return m_indexFieldNames; }
    // Limits the records to those whose leading index fields lie between the two key lists.
    void setRange(const QVariantList &start, const QVariantList &end);
    void cancelRange();
    bool findKey(const QVariantList &values);       // exact match of the leading index fields
    bool findNearest(const QVariantList &values);   // first record at or after the values
    bool locate(const QString &fieldNames, const QVariantList &values,
                LocateOptions options = NoLocateOption);
    // A filter expression over fields: comparisons (= <> < > <= >=), and/or/not, + - * /,
    // 'text', numbers, "is null". Invalid text is refused with lastError().
    bool setFilter(const QString &expression);
    QString filter() const { return m_filterText; }
    void setFiltered(bool filtered);
    bool isFiltered() const { return m_filtered; }
    std::function<bool(ClientDataSet &)> onFilterRecord;   // applies while filtered

    // --- aggregates: "sum(expr)", "count(*)", "min(expr)", "max(expr)", "avg(expr)"
    bool addAggregate(const QString &name, const QString &expression);
    void setAggregatesActive(bool active);
    bool aggregatesActive() const { return m_aggregatesActive; }
    bool hasAggregate(const QString &name) const;
    // The value over the visible records; NULL when inactive, unknown or over no values.
    QVariant aggregateValue(const QString &name) const;

    // Stops change signals to views during a long loop; enableControls() resets the views.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // --- direct reading for views: record numbers from 0, in the current order
    QVariant valueAt(int row, int fieldIndex) const;
    QString textAt(int row, int fieldIndex) const;

Q_SIGNALS:
    void afterOpen();
    void afterClose();
    void afterInsert();
    void afterEdit();
    void afterPost();
    void afterCancel();
    void afterDelete();
    void afterScroll();
    void newRecord();   // a new record: set its defaults here
    void fieldChanged(const QString &fieldName);
    void stateChanged();
    // The current record changed, moved, or its values changed (a data source's OnDataChange).
    void dataChanged();
    // Views: the set or order of records changed (reread everything)...
    void rowsReset();
    // ... or one record's values changed (record number from 0).
    void rowChanged(int row);
    // The rest of a list opened with its first rows could not be read (lastError() says why).
    void restFailed();
    // revertLastChange took a change back (after the views were told).
    void changeTakenBack();

private:
    friend class Field;
    struct FieldDef;
    struct Row;
    struct AggregateDef;
    using Values = std::vector<QVariant>;

    Result<void> openRows(bool keepUntilRead);
    Result<void> fail(const DbError &error, const char *what);
    Result<QString> boundCommand(QVariantList *values, bool forExecute);
    Result<void> commitOnConnection();
    bool readRows(const QString &text, const QVariantList &values, QueryResult *rows);
    void takeFields();
    void takeRows();
    // Before anything that needs the whole list.
    void needAllRows() const;

    // record storage
    QVariant rowValue(const Row &row, int fieldIndex, int viewIndex = -2) const;
    QVariant currentValue(int fieldIndex) const;
    QVariant originalValue(const Row &row, int fieldIndex) const;
    Values rowValues(const Row &row) const;
    Row *currentRow();
    const Row *currentRow() const;
    const Row *rowAtView(int viewIndex) const;
    bool setFieldValue(int fieldIndex, const QVariant &value);
    void computeCalculated(const Row &row, int viewIndex) const;

    // order and views
    void rebuildView(long long keepRowId = -1);
    bool passesFilter(const Row &row, int viewIndex) const;
    int compareKeys(const Row &row, const QVariantList &values, int count, bool partial,
                    bool caseInsensitive) const;
    bool scrollTo(int viewIndex);
    void afterMove();
    void eraseCurrentRow();
    void notifyReset();
    void notifyRow(int viewIndex);
    void setState(State state);
    bool beginInsert(bool atEnd);
    void invalidate();

    // applying
    struct Change;
    struct ApplyPlan;
    Result<void> planApply(ApplyPlan &out);
    int takeApplied(const ApplyPlan &applied, const QueryResult *results);

    ProviderConnection *m_server = nullptr;
    QString m_providerName;
    QString m_commandText;
    QString m_openedText;
    QString m_updateTable;
    Params m_params;
    DbError m_lastError;

    State m_state = State::Inactive;
    QueryResult m_result;
    QString m_firstParam;   // see setFirstRows
    int m_firstRows = 0;
    bool m_rowsToCome = false;
    int m_openSeq = 0;   // the open the pending read of the rest belongs to
    std::vector<FieldDef> m_fields;
    int m_dataFields = 0;
    std::vector<std::pair<QString, FieldType>> m_calcDefs;
    std::vector<std::pair<QString, FieldLimit>> m_limitDefs;
    std::vector<Row> m_rows;
    std::vector<Row> m_deleted;
    std::vector<int> m_view;   // indexes into m_rows in the current order
    int m_cur = -1;            // index into m_view
    bool m_bof = true, m_eof = true;
    Values m_buffer;   // the record being edited or inserted
    // Field changes made by the handlers of a field change, and the first of them refused for
    // its column's limit: the outer change is then undone whole.
    int m_setDepth = 0;
    QString m_setRefused;
    bool m_modified = false;   // a field of m_buffer was set (isModified)
    long long m_nextId = 0;
    long long m_changeSeq = 0;
    bool m_readOnly = false;

    QString m_indexFieldNames;
    std::vector<std::pair<int, bool>> m_index;   // field, descending
    std::vector<std::pair<QString, bool>> m_indexNames;
    bool m_rangeActive = false;
    QVariantList m_rangeStart, m_rangeEnd;
    QString m_filterText;
    std::shared_ptr<Expression> m_filterExpr;
    std::vector<int> m_filterFields;   // field index of each name the filter reads
    bool m_filtered = false;

    std::vector<AggregateDef> m_aggregates;
    bool m_aggregatesActive = false;
    mutable int m_calcView = -1;   // view index of the record being calculated, or -1
    mutable const Row *m_calcRow = nullptr;
    // While calculating: the current record as it was before (whose edit buffer holds its new
    // values); the record being calculated is made current for the calculation's reads.
    mutable const Row *m_calcCurrent = nullptr;
    mutable long long m_calcGeneration = 1;
    int m_disabled = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ClientDataSet::LocateOptions)

}   // namespace korvo
