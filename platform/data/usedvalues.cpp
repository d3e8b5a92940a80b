/*
 * Narrows a shared list of values to those one SQL text uses, by scanning its parameters and
 * matching names regardless of case.
 */
#include "platform/data/usedvalues.h"

#include "platform/data/sqltext.h"

#include <algorithm>

namespace korvo {

SqlValues usedValues(const QString &sql, const SqlValues &values)
{
    const ScannedSql scanned = scanParameters(sql);
    SqlValues out;
    for (const QString &name : scanned.names) {
        const bool taken = std::any_of(out.cbegin(), out.cend(), [&name](const SqlValue &v) {
            return v.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (taken)
            continue;
        // The first value of a name wins; a name without a value is left out.
        for (const SqlValue &v : values)
            if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
                out.append(v);
                break;
            }
    }
    return out;
}

}   // namespace korvo
