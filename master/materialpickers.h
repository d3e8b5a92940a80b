#pragma once

#include "app/hlponedialog.h"

#include <QString>

namespace korvo {

// The lookups of the material windows' class and classification cells. The caller fills the
// targets, the result and receive fields and the search text.

// The member's cost-item classes (fields "iname;icode"), with the window's headers and widths.
HlpOneArgs itemPickerArgs(const QString &mid, const QString &headers, const QString &widths);

// Classification level 1 to 4 under the higher levels given (fields "gcodeN;gnameN"), ordered
// by code, with the window's widths.
HlpOneArgs levelPickerArgs(int level, const QString &g1, const QString &g2, const QString &g3,
                           const QString &widths);

} // namespace korvo
