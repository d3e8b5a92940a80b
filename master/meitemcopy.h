#pragma once

#include "platform/data/result.h"

#include <QList>
#include <QString>

#include <functional>

namespace korvo {

class Connection;

// One material to copy into the member's handled materials. gcode is the standard list's
// classification (its levels are cut from it); a partner's material carries none (null).
struct CopiedMaterial
{
    QString name;
    QString size;
    QString unit;
    QString macode;
    QString gcode;
    bool fromStandardList = false;
};

// Copies the materials the member does not have yet (same name, size and unit; empty and blank
// compare as empty), each with the next code of the member's numbering, in one work unit: all
// or, on an error (returned), none. progress(i) is called before material i (from 0).
// Answers the number of materials added.
Result<int> copyMaterials(Connection &conn, const QString &mid, const QList<CopiedMaterial> &rows,
                          const std::function<void(int index)> &progress = {});

} // namespace korvo
