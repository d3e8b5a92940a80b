/*
 * Asks the server for a new material code and turns any reply that is not exactly one row into a
 * client error.
 */
#include "master/meitemcode.h"

#include "platform/data/connection.h"

using namespace Qt::StringLiterals;

namespace korvo {

Result<QString> drawMaterialCode(Connection &conn, const QString &mid)
{
    auto drawn = conn.query(u"select korvo_meitem_new_code($1)"_s, {mid});
    if (!drawn)
        return drawn.error();
    if (drawn->rowCount() != 1)
        return DbError::client(u"no material code drawn"_s);
    return drawn->value(0, 0).toString();
}

}   // namespace korvo
