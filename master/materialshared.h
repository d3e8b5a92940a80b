#pragma once

#include "app/lookups/hlponedialog.h"

#include <QList>
#include <QString>

class QTableView;

namespace korvo {

struct SignInState;

// What the material windows share: the lookups of their class and classification cells (the
// caller fills the targets, the result and receive fields and the search text), their export
// and their closing.

// The member's cost-item classes (Lookup::MaterialClass, fields "iname;icode"), with the
// window's headers and widths.
HlpOneArgs itemPickerArgs(const SignInState &signIn, const QString &headers, const QString &widths);

// Classification level 1 to 4 under the higher levels given (fields "gcodeN;gnameN"), ordered
// by code, with the window's widths.
HlpOneArgs levelPickerArgs(int level, const QString &g1, const QString &g2, const QString &g3,
                           const QString &widths);

// A one-pick lookup of two fields ("code;name") written into two boxes of a window.
HlpOneArgs boxPickerArgs(const QString &sql, const QString &mid, const QString &fields,
                         const QString &headers, const QString &searchText);

// "엑셀저장": asks, then writes the grid to "취급자재정보(" server date ").xls".
void exportMaterials(const QTableView *grid, const QString &serverDate);

// Closing: posts and applies what each dataset holds; when something stays unsaved (shown),
// asks whether to close without it. True when the window may close (the datasets' pending
// changes are then dropped).
bool materialsCloseAllowed(const QList<ClientDataSet *> &sets);

}   // namespace korvo
