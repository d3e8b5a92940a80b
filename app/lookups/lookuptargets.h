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

// Writes the chosen row of a lookup into its targets, for the callers that name their targets
// as text. `targets` lists "form.component" names separated by ";" (an empty entry keeps its
// place); target i receives result field i of `row`: a client dataset target is put into edit
// mode (unless it is already editing or inserting) and its field named by receive field i is
// set, as text, and left unposted for the caller; an edit box or a label shows the value; other
// components, and targets whose form or component does not exist, are skipped. A result or
// receive field that does not exist is an error; the targets before it have been written.
Result<void> writeLookupTargets(const LookupRow &row, const QString &resultFields,
                                const QString &receiveFields, const QString &targets);

}   // namespace korvo
