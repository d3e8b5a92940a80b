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

// One named value of a command's ":name" placeholder, with its type; a null value is NULL.
struct SqlValue
{
    QString name;
    QVariant value;
    FieldType type = FieldType::Text;
};
using SqlValues = QList<SqlValue>;

// The rows a long list reads first, to show them while the rest comes (a screen's worth and
// more): ClientDataSet::setFirstRows.
inline constexpr int kListFirstRows = 100;

// The one way to open a dataset on a provider: closes it, binds it to the server and the
// provider, takes the SQL text and the named values and opens it. The error is returned (and
// kept in the dataset's lastError()).
//     openDataSet(cdsSql, host.sckiTotal(), u"dstpFind5"_s,
//                 u"select * from site where member_mid = :mid"_s, {{u"mid"_s, mid}});
Result<void> openDataSet(ClientDataSet &dataSet, ProviderConnection &server,
                         const QString &provider, const QString &sql, const SqlValues &values = {});
// The same, run as a statement (no rows kept).
Result<void> execDataSet(ClientDataSet &dataSet, ProviderConnection &server,
                         const QString &provider, const QString &sql, const SqlValues &values = {});

// The same read with the rows read aside first: the dataset's records, binding and state stay as
// they were until the read succeeded, and stay whole when it fails (the error is returned). A
// window's read of another document goes this way, so that a failure never leaves it half shown.
Result<void> readDataSet(ClientDataSet &dataSet, ProviderConnection &server,
                         const QString &provider, const QString &sql, const SqlValues &values = {});

// Connects to the host in hostParam ("HostName= " + host): the connection's first "HostName"
// parameter line is removed, hostParam is appended, and the connection opens. A connection
// that is already open is closed first. Errors are returned.
Result<void> pConnect(Connection &connection, const QString &hostParam);

// The older calls, kept for the windows that use them; both go through the same binding as
// openDataSet. fCdsOpen opens a dataset on a provider: closes it, binds it to the connection (when one is given)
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

}   // namespace korvo
