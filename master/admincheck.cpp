#include "master/admincheck.h"

#include "platform/data/connection.h"

using namespace Qt::StringLiterals;

namespace korvo {

bool masterIdMatches(const QString &typedId, const QString &masterId)
{
    return !masterId.isEmpty() && typedId.trimmed() == masterId;
}

Result<bool> masterPasswordOk(Connection &member, const QString & /*memberId*/,
                              const QString &typedPw)
{
    // The server checks the master of the member whose role the connection is.
    auto ok = member.query(u"select korvo_master_password_ok($1)"_s, {typedPw});
    if (!ok.ok())
        return ok.error();
    return ok->rowCount() > 0 && ok->text(0, 0) == u"t"_s;
}

}   // namespace korvo
