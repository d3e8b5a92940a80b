#pragma once

#include "platform/data/dataaccess.h"

namespace korvo {

// The values among `values` whose names the text uses, in the order of their first use. A
// dataset binds values by position when their count matches the text's placeholders, so a
// caller with one list of values for several texts passes them through this.
SqlValues usedValues(const QString &sql, const SqlValues &values);

}   // namespace korvo
