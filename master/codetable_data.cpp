/*
 * Asks the server where a member's code is still used.
 */
#include "master/codetable.h"

#include "platform/data/connection.h"

using namespace Qt::StringLiterals;

namespace korvo {

Result<QString> codeUsage(Connection &member, const CodeTableDesc &desc, const QString &memberId,
                          const QString &code)
{
    auto place =
        member.query(u"select korvo_code_usage($1, $2, $3)"_s, {desc.table, memberId, code});
    if (!place.ok())
        return place.error();
    // No row and an empty place name both read as unused; a failed query never does.
    return place->rowCount() > 0 ? place->text(0, 0) : QString();
}

}   // namespace korvo
