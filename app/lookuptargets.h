#pragma once

#include "platform/data/result.h"

#include <QString>

class QObject;

namespace korvo {

class ClientDataSet;

// The open window (top-level or a child window of the frame) or, failing that, the data module
// (a non-widget object under the application) whose object name is `name`, compared without
// regard to case; nullptr when there is none.
QObject *findFormOrModule(const QString &name);

// Writes the chosen record of a lookup into its targets. `targets` lists "form.component" names
// separated by ";" (an empty entry keeps its place); target i receives result field i of the
// record of `source`: a client dataset target is put into edit mode (unless it is already
// editing or inserting) and its field named by receive field i is set, as text, and left
// unposted for the caller; an edit box or a label shows the value; other components, and
// targets whose form or component does not exist, are skipped. A result or receive field that
// does not exist is an error; the targets before it have been written.
Result<void> writeLookupTargets(ClientDataSet &source, const QString &resultFields,
                                const QString &receiveFields, const QString &targets);

} // namespace korvo
