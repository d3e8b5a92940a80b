#pragma once

// The common data-access routines every window calls.

#include "platform/data/result.h"
#include "platform/data/values.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace korvo {

class ClientDataSet;
class Connection;
class ProviderConnection;

// Connects to the host in hostParam ("HostName= " + host): the connection's first "HostName"
// parameter line is removed, hostParam is appended, and the connection opens. A connection
// that is already open is closed first. Errors are returned.
Result<void> pConnect(Connection &connection, const QString &hostParam);

// Opens a dataset on a provider: closes it, binds it to the connection (when one is given)
// and the provider, takes the SQL text (an empty text keeps the dataset's own command text),
// rebuilds its parameters from the arrays (one per entry of types; a value is set where
// given[i] is true, as text) and opens it. Answers false on any error; the server's message
// stays in the dataset's lastError() and is logged.
bool fCdsOpen(ProviderConnection *connection, ClientDataSet &dataSet, const QString &provider,
              const QString &sql, const QStringList &names, const QList<FieldType> &types,
              const QVariantList &values, const QList<bool> &given, int unused = 0);

// As fCdsOpen, but first clears the dataset's binding, leaves it closed when the SQL text is
// empty, and returns the error instead of false. objectName and objectDefinition (a view and
// its defining SQL) are accepted and not used.
Result<void> pCdsOpenSql(ClientDataSet &dataSet, ProviderConnection *connection,
                         const QString &provider, const QString &objectName,
                         const QString &objectDefinition, const QString &sql,
                         const QStringList &names, const QList<FieldType> &types,
                         const QVariantList &values, const QList<bool> &given, int unused = 0);

// Sets the named parameters the dataset has (names it lacks are skipped), from the last to the
// first, and reopens the dataset when it was open.
Result<void> pCdsSetParams(ClientDataSet &dataSet, const QStringList &names,
                           const QStringList &values);

} // namespace korvo
