#include "platform/data/dataaccess.h"

#include "platform/data/clientdataset.h"
#include "platform/data/connection.h"
#include "platform/data/datalog.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

SqlValues valuesOf(const QStringList &names, const QList<FieldType> &types,
                   const QVariantList &values, const QList<bool> &given)
{
    SqlValues out;
    for (qsizetype i = 0; i < types.size(); ++i)
        out.append(
            {names.value(i), given.value(i, false) ? values.value(i) : QVariant(), types[i]});
    return out;
}

// Binds a closed dataset to the server (when given), the provider, the SQL text (an empty text
// keeps the dataset's own) and the values.
void bind(ClientDataSet &ds, ProviderConnection *server, const QString &provider,
          const QString &sql, const SqlValues &values, bool closeFirst = true)
{
    if (closeFirst)
        ds.close();
    if (server)
        ds.setRemoteServer(server);
    ds.setProviderName(provider);
    if (!sql.isEmpty())
        ds.setCommandText(sql);
    ds.params().clear();
    for (const SqlValue &v : values) {
        Param &p = ds.params().add(v.name, v.type);
        if (!v.value.isNull())
            p.value = valueText(v.value);
    }
}

}   // namespace

Result<void> pConnect(Connection &connection, const QString &hostParam)
{
    QStringList &params = connection.params();
    for (qsizetype i = 0; i < params.size(); ++i) {
        const qsizetype eq = params[i].indexOf(u'=');
        const QString name = (eq < 0 ? params[i] : params[i].left(eq)).trimmed();
        if (name.toUpper() == u"HOSTNAME"_s) {
            params.removeAt(i);
            break;
        }
    }
    params.append(hostParam);
    return connection.open();
}

bool fCdsOpen(ProviderConnection *connection, ClientDataSet &dataSet, const QString &provider,
              const QString &sql, const QStringList &names, const QList<FieldType> &types,
              const QVariantList &values, const QList<bool> &given, int)
{
    bind(dataSet, connection, provider, sql, valuesOf(names, types, values, given));
    // open() keeps the error in lastError() and logs it.
    return dataSet.open().ok();
}

Result<void> pCdsOpenSql(ClientDataSet &dataSet, ProviderConnection *connection,
                         const QString &provider, const QString &, const QString &,
                         const QString &sql, const QStringList &names,
                         const QList<FieldType> &types, const QVariantList &values,
                         const QList<bool> &given, int)
{
    dataSet.close();
    dataSet.setProviderName(QString());
    dataSet.setRemoteServer(nullptr);
    dataSet.setCommandText(QString());
    dataSet.params().clear();
    dataSet.setRemoteServer(connection);
    dataSet.setProviderName(provider);
    if (sql.isEmpty())
        return {};
    bind(dataSet, connection, provider, sql, valuesOf(names, types, values, given));
    return dataSet.open();
}

Result<void> openDataSet(ClientDataSet &dataSet, ProviderConnection &server,
                         const QString &provider, const QString &sql, const SqlValues &values)
{
    bind(dataSet, &server, provider, sql, values);
    return dataSet.open();
}

Result<void> readDataSet(ClientDataSet &dataSet, ProviderConnection &server,
                         const QString &provider, const QString &sql, const SqlValues &values)
{
    ProviderConnection *const wasServer = dataSet.remoteServer();
    const QString wasProvider = dataSet.providerName();
    const QString wasText = dataSet.commandText();
    const Params wasParams = dataSet.params();
    bind(dataSet, &server, provider, sql, values, false);
    Result<void> opened = dataSet.openKeeping();
    if (!opened) {
        // The records kept stay with the command they were read by.
        dataSet.setRemoteServer(wasServer);
        dataSet.setProviderName(wasProvider);
        dataSet.setCommandText(wasText);
        dataSet.params() = wasParams;
    }
    return opened;
}

Result<void> execDataSet(ClientDataSet &dataSet, ProviderConnection &server,
                         const QString &provider, const QString &sql, const SqlValues &values)
{
    bind(dataSet, &server, provider, sql, values);
    return dataSet.execute();
}

Result<void> pCdsSetParams(ClientDataSet &dataSet, const QStringList &names,
                           const QStringList &values)
{
    const bool wasOpen = dataSet.isActive();
    dataSet.close();
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        if (dataSet.params().find(names[i]))
            dataSet.params().setValue(names[i], values.value(i));
    }
    if (wasOpen)
        return dataSet.open();
    return {};
}

}   // namespace korvo
