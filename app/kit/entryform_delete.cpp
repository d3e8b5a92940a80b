// Deleting a whole document of an entry window in one work unit.
#include "app/kit/entryform.h"

#include "app/host/formhost.h"
#include "platform/data/connection.h"
#include "platform/data/serverreach.h"
#include "platform/data/workunit.h"
#include "platform/os/softassert.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"

using namespace Qt::StringLiterals;

namespace korvo {

// Deletes the shown document with its lines, header and side records, so that either all of it
// goes or none is committed. The key is read from the open header row and turned into two where
// clauses that share one list of values. Inside one work unit the caller's steps run around the
// two deletes, and the first error ends the run before the commit. Only a committed delete reads
// the window again through pMastOpen.
QStringList EntryForm::currentKey() const
{
    QStringList key;
    // A closed or empty header gives an empty list, which deleteDocument refuses by its size
    // check.
    if (!cdstMast.isActive() || cdstMast.isEmpty())
        return key;
    auto &mast = const_cast<ClientDataSet &>(cdstMast);
    // An unused column still adds an empty string, so positions match headerKey.
    for (const QString &column : m_kind->headerKey)
        key << (column.isEmpty() ? QString() : mast.fieldByName(column).asString());
    return key;
}

bool EntryForm::deleteDocument(const LineCleanup &eachLine, const SideRows &sideRows,
                               const SideRows &first)
{
    const QStringList key = currentKey();
    KORVO_ASSERT(key.size() >= 4, return false);
    // Names from the kinds table only; values as parameters.
    QStringList lineWhere, headWhere;
    QVariantList values;
    for (int i = 0; i < m_kind->headerKey.size(); ++i) {
        if (m_kind->headerKey[i].isEmpty())
            continue;
        values << key[i];
        // Numbered by the values gathered so far, not by i: if column 2 of 0 to 3 is empty, column
        // 3 becomes $3. lineKey must run parallel to headerKey.
        lineWhere << m_kind->lineKey[i] + u" = $"_s + QString::number(values.size());
        headWhere << m_kind->headerKey[i] + u" = $"_s + QString::number(values.size());
    }
    Connection &conn = m_host.SQLConnection();
    ProgressBar *bar = m_host.prsbWork();
    const int lines = cdstDetail.isActive() ? cdstDetail.recordCount() : 0;
    if (bar) {
        bar->setMaximum(std::max(lines, 1));
        bar->setPosition(0);
    }
    // A lambda, so the unit has gone out of scope before any message waits for the user.
    auto run = [&]() -> Result<void> {
        WorkUnit unit(conn);
        if (first) {
            if (auto r = first(conn, key); !r)
                return r;
        }
        for (int row = 0; row < lines; ++row) {
            // Runs while the line rows still exist in the database; row is the index in
            // cdstDetail.
            if (eachLine) {
                if (auto r = eachLine(conn, row); !r)
                    return r;
            }
            if (bar)
                bar->setPosition(row + 1);
        }
        if (auto r = conn.exec(u"delete from "_s + m_kind->lineTable + u" where "_s
                                   + lineWhere.join(u" and "_s),
                               values);
            !r)
            return r.error();
        if (auto r = conn.exec(u"delete from "_s + m_kind->headerTable + u" where "_s
                                   + headWhere.join(u" and "_s),
                               values);
            !r)
            return r.error();
        // Runs after both deletes but before the commit, so its failure also stops the whole
        // deletion.
        if (sideRows) {
            if (auto r = sideRows(conn, key); !r)
                return r;
        }
        return unit.commit();
    };
    const Result<void> done = run();
    if (bar)
        bar->setPosition(0);
    if (!done) {
        if (staleRow(done.error()))
            offerReadAgain(u"전표가 삭제되지 않았습니다."_s, done.error().message,
                           u"(예: 다시 읽기. 아니오: 화면을 그대로 둡니다.)"_s);
        else
            showError(u"전표가 삭제되지 않았습니다.\r\r"_s + done.error().message);
        return false;
    }
    m_linesKey.clear();
    pMastOpen();
    return true;
}

}   // namespace korvo
