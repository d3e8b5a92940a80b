// ClientDataSet: navigation, editing and the change log.
#include "platform/data/clientdataset.h"

#include "platform/data/clientdataset_p.h"
#include "platform/data/datalog.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

// Moves a cursor through the records and buffers edits to one of them until they are posted,
// logging changes so they can be taken back. m_rows stores the records, m_view lists indexes into
// m_rows in display order, and m_cur is a position in m_view. Editing goes from Browse to Edit or
// Insert and back through post or cancel, with m_buffer holding the unposted values. Posted
// changes mark the row with a status and a growing changeSeq, while deleted rows move to
// m_deleted. Code that adds or removes rows must renumber m_view or rebuild it.
int ClientDataSet::recordCount() const
{
    needAllRows();
    return int(m_view.size());
}

int ClientDataSet::recNo() const
{
    return m_cur + 1;
}

void ClientDataSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

// Listeners to afterScroll hear of the move even while m_disabled is set; only dataChanged is held
// back.
void ClientDataSet::afterMove()
{
    Q_EMIT afterScroll();
    if (!m_disabled)
        Q_EMIT dataChanged();
}

// Takes a zero-based view position and leaves m_bof and m_eof for the caller to set. Asking for
// the current position succeeds at once, without a post, the hook or a signal.
bool ClientDataSet::scrollTo(int v)
{
    // The position may lie beyond the rows known so far, so the view gets a chance to grow before
    // the range check.
    if (v >= int(m_view.size()))
        needAllRows();
    if (!isActive() || v < 0 || v >= int(m_view.size()))
        return false;
    if (v == m_cur)
        return true;
    if (m_state == State::Edit || m_state == State::Insert) {
        // Leaving a record being edited posts it; a refused post keeps the record. A new record
        // the user left untouched is given up instead: it was never more than a place to type.
        const long long target = m_rows[m_view[v]].id;
        // The target's id is taken beforehand because positions shift. With an untouched new
        // record at position 2 and a move to 5, dropping the new one puts the target at 4.
        if (!leaveRecord().ok())
            return false;
        // The post may have moved records (order, filter): go to the record that was asked
        // for, wherever it is now; by place only when it left the view.
        const auto at = std::find_if(m_view.begin(), m_view.end(),
                                     [&](int r) { return m_rows[r].id == target; });
        if (at != m_view.end())
            v = int(at - m_view.begin());
        else if (v >= int(m_view.size()))
            v = int(m_view.size()) - 1;
        if (v < 0)
            return false;
    }
    // Asked only after the open record is settled, so a refusal here keeps the cursor in place but
    // does not bring the edit back.
    if (beforeScroll && !beforeScroll(*this))
        return false;
    m_cur = v;
    afterMove();
    return true;
}

// Record numbers count from 1 and view positions from 0, so 0 or a negative number is refused by
// scrollTo.
bool ClientDataSet::setRecNo(int recNo)
{
    return scrollTo(recNo - 1);
}

void ClientDataSet::first()
{
    if (m_view.empty()) {
        m_bof = m_eof = true;
        return;
    }
    scrollTo(0);
    m_bof = true;
    m_eof = false;
}

void ClientDataSet::last()
{
    needAllRows();
    if (m_view.empty()) {
        m_bof = m_eof = true;
        return;
    }
    scrollTo(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = false;
}

// Reaching the last record leaves m_eof false; it takes one more call, which finds no further
// record, to set it. Loops that run until the end flag therefore visit the last record too.
void ClientDataSet::next()
{
    if (m_cur + 1 >= int(m_view.size()))
        needAllRows();
    if (m_cur + 1 < int(m_view.size()) && scrollTo(m_cur + 1)) {
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void ClientDataSet::prior()
{
    if (m_cur > 0 && scrollTo(m_cur - 1)) {
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

// Steps one record at a time, so each step runs the hooks and signals, and returns the distance
// covered. From position 3 of 5 records, moveBy(4) reaches 4, sets m_eof on the next step and
// returns 1.
int ClientDataSet::moveBy(int distance)
{
    const int start = m_cur;
    for (int i = 0; i < distance && !m_eof; ++i)
        next();
    for (int i = 0; i > distance && !m_bof; --i)
        prior();
    return m_cur - start;
}

// A bookmark is the row's id, which survives sorting and storage shifts. The -1 for no record is
// also what rebuildView takes as nothing to keep.
ClientDataSet::Bookmark ClientDataSet::bookmark() const
{
    const Row *row = currentRow();
    return row ? row->id : -1;
}

bool ClientDataSet::bookmarkValid(Bookmark bookmark) const
{
    for (int v : m_view) {
        if (m_rows[v].id == bookmark)
            return true;
    }
    return false;
}

bool ClientDataSet::gotoBookmark(Bookmark bookmark)
{
    for (size_t v = 0; v < m_view.size(); ++v) {
        if (m_rows[m_view[v]].id == bookmark) {
            const bool moved = scrollTo(int(v));
            if (moved)
                m_bof = m_eof = false;
            return moved;
        }
    }
    return false;
}

// Copies the current values into m_buffer, so the stored row stays as it was until post. A call
// while already editing returns true without refilling the buffer, which keeps what has been
// typed.
bool ClientDataSet::edit()
{
    needAllRows();
    if (m_state == State::Edit || m_state == State::Insert)
        return true;
    if (!isActive()) {
        m_lastError = DbError::client(u"the dataset is closed"_s);
        return false;
    }
    if (m_readOnly) {
        m_lastError = DbError::client(u"the dataset is read-only"_s);
        return false;
    }
    // With no record to edit, editing starts a new one.
    if (m_view.empty())
        return insert();
    if (beforeEdit && !beforeEdit(*this)) {
        m_lastError = DbError::abort();
        return false;
    }
    m_buffer = rowValues(*currentRow());
    m_modified = false;
    setState(State::Edit);
    Q_EMIT afterEdit();
    return true;
}

bool ClientDataSet::insert()
{
    return beginInsert(false);
}

bool ClientDataSet::append()
{
    return beginInsert(true);
}

bool ClientDataSet::beginInsert(bool atEnd)
{
    needAllRows();
    if (!isActive() || m_readOnly) {
        m_lastError = DbError::client(isActive() ? u"the dataset is read-only"_s
                                                 : u"the dataset is closed"_s);
        return false;
    }
    // The open record is settled before the new row goes in, because posting or cancelling can
    // change both m_view and m_cur.
    if ((m_state == State::Edit || m_state == State::Insert) && !leaveRecord().ok())
        return false;
    if (beforeInsert && !beforeInsert(*this)) {
        m_lastError = DbError::abort();
        return false;
    }
    Row row;
    row.id = m_nextId++;
    row.status = UpdateStatus::Inserted;
    if (atEnd || m_cur < 0) {
        m_rows.push_back(std::move(row));
        m_view.push_back(int(m_rows.size()) - 1);
        m_cur = int(m_view.size()) - 1;
    } else {
        // Before the current record, in storage and in the view.
        const int at = m_view[m_cur];
        m_rows.insert(m_rows.begin() + at, std::move(row));
        // Rows from the insertion point on move up by one, so their indexes must follow before the
        // new one is added. With m_view {2,0,1} and m_cur 1, at is 0, the shift gives {3,1,2} and
        // the insert gives {3,0,1,2}; m_cur now points at the new row.
        for (int &v : m_view) {
            if (v >= at)
                ++v;
        }
        m_view.insert(m_view.begin() + m_cur, at);
    }
    m_bof = false;
    m_eof = atEnd;
    m_buffer.assign(m_dataFields, QVariant());
    setState(State::Insert);
    invalidate();
    notifyReset();
    Q_EMIT newRecord();
    Q_EMIT afterInsert();
    // Cleared after the signals, so values that newRecord or afterInsert handlers fill in do not
    // count as a modification and leaveRecord can still give the record up.
    m_modified = false;
    afterMove();
    return true;
}

Result<void> ClientDataSet::leaveRecord()
{
    if (m_state == State::Insert && !m_modified) {
        cancel();
        // The beforeCancel hook may have refused, which shows only in the state; the record is
        // then still open and the caller must not move on.
        if (m_state != State::Browse)
            return fail(DbError::abort(), "cancel");
        return {};
    }
    return post();
}

// Moves m_buffer into the current row, logs the change and rebuilds the view around it. With
// nothing being edited it succeeds without doing anything.
Result<void> ClientDataSet::post()
{
    if (m_state == State::Browse)
        return {};
    if (m_state == State::Inactive)
        return fail(DbError::client(u"the dataset is closed"_s), "post");
    if (beforePost && !beforePost(*this))
        return fail(DbError::abort(), "post");
    // A hook that gave the change up (cancel) left nothing to post.
    if (m_state == State::Browse)
        return {};
    // Looked up after the hook, since a cancel inside it can erase the row.
    Row *row = currentRow();
    if (!row)
        return fail(DbError::client(u"no current record"_s), "post");
    if (m_state == State::Insert) {
        row->values = std::make_shared<const Values>(std::move(m_buffer));
        row->changeSeq = ++m_changeSeq;
    } else {
        const Values current = rowValues(*row);
        bool changed = false;
        // Besides null and value differences, a change of the held type counts, so values that
        // compare equal but have different types are still stored.
        for (int f = 0; f < m_dataFields && !changed; ++f)
            changed = isNullValue(current[f]) != isNullValue(m_buffer[f])
                      || compareValues(current[f], m_buffer[f]) != 0
                      || current[f].metaType() != m_buffer[f].metaType();
        if (changed) {
            // Only the first change takes a sequence number. Later edits keep it, and a row still
            // marked Inserted stays Inserted.
            if (row->status == UpdateStatus::Unmodified) {
                row->status = UpdateStatus::Modified;
                row->changeSeq = ++m_changeSeq;
            }
            row->values = std::make_shared<const Values>(std::move(m_buffer));
        }
    }
    m_buffer.clear();
    const long long id = row->id;
    const int before = m_cur;
    // Without an index or a filter the view is simply every row in storage order, so there is
    // nothing to compare later and the copy is spared.
    const std::vector<int> viewBefore =
        m_index.empty() && !m_filtered ? std::vector<int>() : m_view;
    setState(State::Browse);
    invalidate();
    rebuildView(id);
    Q_EMIT afterPost();
    // Views reread everything only when the posted record moved or the set of records changed.
    const bool sameOrder = (m_index.empty() && !m_filtered) || viewBefore == m_view;
    if (sameOrder && m_cur == before)
        notifyRow(m_cur);
    else
        notifyReset();
    if (!m_disabled)
        Q_EMIT dataChanged();
    return {};
}

void ClientDataSet::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // A refusal returns silently with the state unchanged; callers that depend on the outcome have
    // to check m_state.
    if (beforeCancel && !beforeCancel(*this))
        return;
    m_buffer.clear();
    const bool wasNew = m_state == State::Insert;
    if (wasNew && m_cur >= 0) {
        // The new row was put into m_rows when the insert began, so giving it up means taking it
        // out again.
        eraseCurrentRow();
        m_bof = m_eof = m_view.empty();
    }
    setState(State::Browse);
    invalidate();
    Q_EMIT afterCancel();
    // An edit given up changes one record's values back; views keep their place (a reset would
    // lose a grid's current cell and its keyboard).
    if (wasNew)
        notifyReset();
    else
        notifyRow(m_cur);
    afterMove();
}

// Drops the record under the cursor from the rows and the view; the cursor stays on the record
// that took its place, or on the new last one.
void ClientDataSet::eraseCurrentRow()
{
    const int at = m_view[m_cur];
    m_rows.erase(m_rows.begin() + at);
    m_view.erase(m_view.begin() + m_cur);
    // Closes the gap in the numbering. With m_view {2,0,1} and m_cur 1, row 0 goes, {2,1} is left
    // and becomes {1,0}.
    for (int &v : m_view) {
        if (v > at)
            --v;
    }
    if (m_cur >= int(m_view.size()))
        m_cur = int(m_view.size()) - 1;
}

Result<void> ClientDataSet::deleteRecord()
{
    needAllRows();
    if (!isActive() || m_view.empty())
        return fail(DbError::client(u"no record to delete"_s), "delete");
    if (m_readOnly)
        return fail(DbError::client(u"the dataset is read-only"_s), "delete");
    // A record not yet posted has nothing to log as deleted, so deleting it is the same as
    // cancelling it.
    if (m_state == State::Insert) {
        cancel();
        return {};
    }
    if (beforeDelete && !beforeDelete(*this))
        return fail(DbError::abort(), "delete");
    // Drops the unposted values directly, so neither beforeCancel nor beforePost runs for them.
    if (m_state == State::Edit) {
        m_buffer.clear();
        setState(State::Browse);
    }
    Row &row = m_rows[m_view[m_cur]];
    // A record that was only ever inserted vanishes without a trace in the log. Others are copied
    // to m_deleted with their original values, under a fresh number that places the deletion after
    // earlier changes.
    if (row.status != UpdateStatus::Inserted) {
        Row gone = row;
        gone.status = UpdateStatus::Deleted;
        gone.changeSeq = ++m_changeSeq;
        m_deleted.push_back(std::move(gone));
    }
    // The reference row must not be used from here on, because the erase shifts the storage.
    eraseCurrentRow();
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    invalidate();
    Q_EMIT afterDelete();
    notifyReset();
    afterMove();
    return {};
}

int ClientDataSet::changeCount() const
{
    int n = int(m_deleted.size());
    for (const Row &row : m_rows) {
        if (row.status != UpdateStatus::Unmodified)
            ++n;
    }
    // A record being inserted is not a change until it is posted.
    if (m_state == State::Insert && currentRow() && !currentRow()->values)
        --n;
    return n;
}

ClientDataSet::UpdateStatus ClientDataSet::updateStatus() const
{
    const Row *row = currentRow();
    return row ? row->status : UpdateStatus::Unmodified;
}

ClientDataSet::UpdateStatus ClientDataSet::updateStatusAt(int viewIndex) const
{
    const Row *row = rowAtView(viewIndex);
    return row ? row->status : UpdateStatus::Unmodified;
}

// Makes the present values the new baseline: rows become Unmodified and deletions are forgotten,
// so neither can be taken back afterwards.
void ClientDataSet::mergeChangeLog()
{
    if (!isActive())
        return;
    for (Row &row : m_rows) {
        // The record being inserted has no values until post, and must keep its Inserted status.
        if (row.status == UpdateStatus::Unmodified || (m_state == State::Insert && !row.values))
            continue;
        row.original = row.values;
        row.status = UpdateStatus::Unmodified;
        row.changeSeq = 0;
    }
    m_deleted.clear();
}

void ClientDataSet::cancelUpdates()
{
    if (!isActive())
        return;
    if (m_state != State::Browse)
        cancel();
    std::vector<Row> kept;
    kept.reserve(m_rows.size() + m_deleted.size());
    for (Row &row : m_rows) {
        // Inserted rows have no earlier state to return to, so they are left out of the kept list.
        if (row.status == UpdateStatus::Inserted)
            continue;
        if (row.status == UpdateStatus::Modified) {
            row.values = row.original;
            row.status = UpdateStatus::Unmodified;
        }
        kept.push_back(std::move(row));
    }
    // Deleted records come back behind the surviving ones in storage; revertLastChange instead
    // looks for their place by src.
    for (Row &row : m_deleted) {
        row.values = row.original;
        row.status = UpdateStatus::Unmodified;
        kept.push_back(std::move(row));
    }
    m_deleted.clear();
    m_rows = std::move(kept);
    const long long id = bookmark();
    invalidate();
    rebuildView(id);
    notifyReset();
    afterMove();
}

// Undoes the change with the highest changeSeq among rows and deletions. Since a row keeps the
// number of its first change, several edits of one row are undone together, back to its original
// values.
bool ClientDataSet::revertLastChange()
{
    if (m_state != State::Browse)
        return false;
    long long latest = 0;
    int changed = -1;
    int deleted = -1;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (m_rows[i].status != UpdateStatus::Unmodified && m_rows[i].changeSeq > latest) {
            latest = m_rows[i].changeSeq;
            changed = i;
        }
    }
    // A later deletion overrides the row found above: with an edit numbered 3 and a deletion
    // numbered 5, the deletion is taken back and changed returns to -1.
    for (int i = 0; i < int(m_deleted.size()); ++i) {
        if (m_deleted[i].changeSeq > latest) {
            latest = m_deleted[i].changeSeq;
            changed = -1;
            deleted = i;
        }
    }
    if (changed < 0 && deleted < 0)
        return false;
    long long keep = bookmark();
    // A changed record taking back its values leaves the set and order of the records alone
    // unless an index orders by them: views then keep their place.
    bool sameRows = false;
    if (deleted >= 0) {
        // Back among the records where it was read.
        Row row = std::move(m_deleted[deleted]);
        m_deleted.erase(m_deleted.begin() + deleted);
        row.values = row.original;
        row.status = UpdateStatus::Unmodified;
        row.changeSeq = 0;
        keep = row.id;
        // Goes before the first row with a higher src: src 4 among 2, 3 and 5 lands before 5.
        // Inserted rows have src -1 and do not stop the search; a row without a src goes to the
        // end.
        auto at = std::find_if(m_rows.begin(), m_rows.end(),
                               [&row](const Row &r) { return row.src >= 0 && r.src > row.src; });
        m_rows.insert(at, std::move(row));
    } else if (m_rows[changed].status == UpdateStatus::Inserted) {
        // If this was the current record, its id is no longer found and rebuildView falls back to
        // the old position.
        m_rows.erase(m_rows.begin() + changed);
    } else {
        Row &row = m_rows[changed];
        row.values = row.original;
        row.status = UpdateStatus::Unmodified;
        row.changeSeq = 0;
        keep = row.id;
        sameRows = true;
    }
    const std::vector<int> viewBefore = m_view;
    invalidate();
    rebuildView(keep);
    const auto at = std::find_if(m_view.begin(), m_view.end(),
                                 [this, keep](int r) { return m_rows[r].id == keep; });
    // Comparing the views is meaningful only with sameRows, where no row was added or removed and
    // the indexes still name the same records.
    if (sameRows && m_view == viewBefore && at != m_view.end())
        notifyRow(int(at - m_view.begin()));
    else
        notifyReset();
    afterMove();
    Q_EMIT changeTakenBack();
    return true;
}

}   // namespace korvo
