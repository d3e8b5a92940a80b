#pragma once

#include <QString>

namespace korvo {

// Refusal of the picker of classification level 2 to 4 while a higher level is blank (empty
// text: the picker opens). Every higher level must be set, so a row never carries a level
// whose parent it lacks.
QString levelPickerRefusal(int level, const QString &g1, const QString &g2, const QString &g3);

// The classification code of a material: the four levels joined.
QString megcodeOf(const QString &g1, const QString &g2, const QString &g3, const QString &g4);

// The entry window that shows a slip of the materials window's usage list: its form name, the
// caption it is opened with, and for damage and disposal slips their tab (else -1).
struct UsageTarget
{
    QString formName;
    QString caption;
    int tab = -1;
    int slipKind = 0;   // the kind the window shows the slip in (damage 18, disposal 17), else 0
};
// The target of a usage row's kind ("견적", "발주", ...); an empty form name for an unknown kind.
UsageTarget usageTarget(const QString &kind);

// The status texts of the materials windows: "※자재갯수 : n / count" and
// " [ code ] [ name ] [ size ] [ unit ]".
QString materialCountText(int recNo, int count);
QString materialText(const QString &code, const QString &name, const QString &size,
                     const QString &unit);

}   // namespace korvo
