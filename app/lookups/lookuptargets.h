#pragma once

#include "app/lookups/lookuprow.h"
#include "platform/data/result.h"

#include <QString>

class QObject;

namespace korvo {

class ClientDataSet;

// The open window (top-level or a child window of the frame) or, failing that, the data module
// (a non-widget object under the application) whose object name is `name`, compared without
// regard to case; nullptr when there is none.
QObject *findFormOrModule(const QString &name);

// Sets a column of the current record of `record` to a value of a lookup row, as text: the
// record goes into edit mode unless it is editing or inserting already and is left unposted.
// A column the record lacks is an error.
Result<void> setLookupColumn(ClientDataSet &record, const QString &column, const QString &value);

}   // namespace korvo
