/*
 * Queues a message by inserting one row into a table on the base server; nothing here talks to the
 * gateway itself. The account values come from the settings file, the login and the two host names
 * from the sign-in state. Failures are shown to the user here, so a caller needs the returned flag
 * only to decide what it does next.
 */
#include "app/messages/alimsend.h"

#include "app/core/korvoproc.h"
#include "platform/data/connection.h"
#include "platform/ui/msgbox.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace korvo {

GatewaySettings GatewaySettings::load(const QString &settingsFile)
{
    QSettings ini(settingsFile, QSettings::IniFormat);
    GatewaySettings s;
    s.userCode = ini.value(u"gateway/usercode"_s, u"zerim"_s).toString();
    s.senderKey = ini.value(u"gateway/yellowid_key"_s).toString();
    return s;
}

// The values are bound by position, in the order of the list at the end of the exec call and not
// in the order of these arguments: kind comes right after state here, yet it is value 8 and lands
// in v[8]. A new column therefore needs a matching change in the column list, the select list, the
// array and the value list.
bool pAlimSend(const SignInState &state, const QString &kind, const QString &reqName,
               const QString &reqPhone, const QString &callName, const QString &callPhone,
               const QString &msg, const QString &buttonName, const QString &buttonUrl,
               const QString &templateCode, const QString &reText)
{
    // The member's own login after the sign-in; the settings file's (which can only sign in)
    // before.
    const ServerSettings settings =
        state.login.user.isEmpty() ? ServerSettings::load() : state.login;
    const GatewaySettings gateway = GatewaySettings::load(ServerSettings::defaultFile());

    // The base host first, then its backup; each message opens its own connection.
    Connection base(settings);
    if (!base.openHost(state.gsBaseHost).ok()) {
        base.params().clear();
        (void)base.openHost(state.gsBaseBackupHost);
    }
    // The connection itself is asked, because the result of the second attempt was dropped; this
    // one test covers both hosts.
    if (!base.connected()) {
        showMessage(u"문자전송 오류"_s);
        return false;
    }
    // Every argument goes in as text, an empty one as '' (never NULL).
    auto done = base.exec(
        u"insert into suredata(intime, usercode, biztype, yellowid_key, reqname, reqphone, "
        "callname, callphone, msg, reqtime, result, kind, resend, button_name, button_url, "
        "templatecode, retext) "
        "select to_char(current_timestamp, 'YYYYMMDDHH24MISS'), v[1], 'at', v[2], v[3], v[4], "
        "v[5], v[6], v[7], '00000000000000', '0', v[8], 'R', v[9], v[10], v[11], v[12] "
        "from (select array[coalesce($1, ''), coalesce($2, ''), coalesce($3, ''), "
        "coalesce($4, ''), coalesce($5, ''), coalesce($6, ''), coalesce($7, ''), "
        "coalesce($8, ''), coalesce($9, ''), coalesce($10, ''), coalesce($11, ''), "
        "coalesce($12, '')]::text[] as v) as a"_s,
        {gateway.userCode, gateway.senderKey, reqName, reqPhone, callName, callPhone, msg, kind,
         buttonName, buttonUrl, templateCode, reText});
    // Closed before the result is looked at, so an open error box does not hold the connection.
    base.close();
    if (!done) {
        showError(done.error().message);
        return false;
    }
    return true;
}

}   // namespace korvo
