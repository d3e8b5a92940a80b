#include "master/meitemcopy.h"

#include "platform/data/connection.h"
#include "platform/data/queryresult.h"
#include "platform/data/workunit.h"

using namespace Qt::StringLiterals;

namespace korvo {

Result<int> copyMaterials(Connection &conn, const QString &mid, const QList<CopiedMaterial> &rows,
                          const std::function<void(int index)> &progress)
{
    WorkUnit unit(conn);
    if (!unit.ok())
        return unit.error();
    int added = 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (progress)
            progress(i);
        const CopiedMaterial &m = rows.at(i);
        // A standard material without classification still says so (empty, not null).
        const QVariant gcode = m.fromStandardList ? QVariant(m.gcode.isNull() ? u""_s : m.gcode)
                                                  : QVariant();
        auto code = conn.query(u"select korvo_meitem_copy($1, $2, $3, $4, $5, $6)"_s,
                               { mid, m.name, m.size, m.unit, m.macode, gcode });
        if (!code.ok())
            return code.error();
        if (!code->isNull(0, 0))
            ++added;
    }
    auto committed = unit.commit();
    if (!committed.ok())
        return committed.error();
    return added;
}

} // namespace korvo
