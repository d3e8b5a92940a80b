#pragma once

#include "platform/data/result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace korvo {

class Connection;

// Merges materials of the member signed in on conn into one representative: every line, link,
// customer price, side record and stock totals row of each listed code moves to (or is added
// into) the representative, and with deleteMerged the listed materials go too. The representative in
// the list is passed over. The whole run is one work unit: an error leaves every material as
// it was and is returned. progress(i, code) is called before code i (from 0) of the list.
Result<void>
mergeMaterials(Connection &conn, const QStringList &codes, const QString &representative,
               bool deleteMerged,
               const std::function<void(int index, const QString &code)> &progress = {});

}   // namespace korvo
