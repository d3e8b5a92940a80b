/*
 * Merges a list of materials into one by calling the server once per code within a single work
 * unit, committed only after the last call succeeds.
 */
#include "master/meitemmerge.h"

#include "platform/data/connection.h"
#include "platform/data/workunit.h"

using namespace Qt::StringLiterals;

namespace korvo {

Result<void> mergeMaterials(Connection &conn, const QStringList &codes,
                            const QString &representative, bool deleteMerged,
                            const std::function<void(int index, const QString &code)> &progress)
{
    if (representative.trimmed().isEmpty())
        return DbError::client(u"no representative material"_s);
    WorkUnit unit(conn);
    if (!unit.ok())
        return unit.error();
    for (int i = 0; i < codes.size(); ++i) {
        if (progress)
            progress(i, codes.at(i));
        // Progress is reported before this skip, so a caller's counter still runs through the
        // whole list. The codes are compared exactly, without trimming.
        if (codes.at(i) == representative)
            continue;
        auto merged = conn.query(u"select korvo_meitem_merge($1, $2, $3)"_s,
                                 {codes.at(i), representative, deleteMerged});
        if (!merged.ok())
            return merged.error();
    }
    return unit.commit();
}

}   // namespace korvo
