#include "tax/taxnumbering.h"

#include "platform/data/connection.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Result<QString> taxNumberingAnswer(Result<QueryResult> rows)
{
    if (!rows)
        return rows.error();
    if (rows.value().rowCount() != 1)
        return DbError::client(u"no invoice number was answered"_s);
    return rows.value().text(0, 0);
}

}   // namespace

Result<QString> peekTaxNumber(Connection &member, const QString &scode, const QString &date8,
                              const QString &side)
{
    return taxNumberingAnswer(
        member.query(u"select korvo_tax_peek_no($1, $2, $3)"_s, {scode, date8, side}));
}

Result<QString> insertTaxInvoice(Connection &member, const QString &scode, const QString &date8,
                                 const QString &side, const QVariantMap &columns)
{
    // The columns travel as one JSON value; the server maps them onto taxmast by name. Empty
    // text is stored as NULL, as every other write of the client does.
    QVariantMap given = columns;
    for (auto it = given.begin(); it != given.end();) {
        if (it->typeId() == QMetaType::QString && it->toString().isEmpty())
            it = given.erase(it);
        else
            ++it;
    }
    const QByteArray row =
        QJsonDocument(QJsonObject::fromVariantMap(given)).toJson(QJsonDocument::Compact);
    return taxNumberingAnswer(member.query(u"select korvo_tax_insert($1, $2, $3, $4::jsonb)"_s,
                                           {scode, date8, side, QString::fromUtf8(row)}));
}

}   // namespace korvo
