/*
 * Looks after the local key file and gives up the key of the current sign-in. A key is held twice,
 * in the member's database and under the id in the file. clearSignInKey asks the server whether
 * the id is a user or the master, then clears the database side before removing the file entry.
 */
#include "app/signin/signinkeys.h"

#include "app/core/appcontext.h"
#include "platform/data/connection.h"
#include "platform/os/inifile.h"
#include "platform/os/workfolder.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace korvo {

QString loginKeyFilePath()
{
    return WorkFolder::map(u"C:\\korvo\\Temp\\KORVO_AUTH.INI"_s);
}

void protectLoginKeyFile()
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(loginKeyFilePath());
    // An existing file has its permissions set again on every call; its contents are not touched.
    if (file.exists()) {
        file.setPermissions(ownerOnly);
        return;
    }
    // Made owner-only before any key is written: later rewrites keep the file's mode.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
        file.close();
}

bool clearSignInKey(const AppContext &ctx, Connection &member, bool onlyOwnKey)
{
    const SignInState &s = ctx.signIn;
    IniFile keys(loginKeyFilePath());
    bool ok = true;
    // Without a connection nothing is queried, both branches below are skipped, and the file entry
    // stays.
    if (!member.connected())
        ok = false;

    // Which kind of sign-in this was is decided from the server's rows, as they stand now.
    bool userRow = false;
    QString mmsid;
    if (ok) {
        // A server that does not answer the first is not asked again.
        auto user = member.query(u"select 1 from puser where member_mid = $1 and puid = $2"_s,
                                 {s.gsMemberId, s.gsUserId});
        ok = user.ok();
        if (ok) {
            auto master =
                member.query(u"select mmsid from member where mid = $1"_s, {s.gsMemberId});
            ok = master.ok();
            if (ok) {
                userRow = user->rowCount() > 0;
                if (master->rowCount() > 0)
                    mmsid = master->text(0, 0);
            }
        }
    }

    if (userRow) {
        // With onlyOwnKey the update also demands this session's key, so a key that another
        // computer has since taken over is left in place.
        auto done = onlyOwnKey
                        ? member.exec(u"update puser set puauthkey = null, pustate = '1' "
                                      u"where member_mid = $1 and puid = $2 and puauthkey = $3"_s,
                                      {s.gsMemberId, s.gsUserId, s.gsSessionKey})
                        : member.exec(u"update puser set puauthkey = null, pustate = '1' "
                                      u"where member_mid = $1 and puid = $2"_s,
                                      {s.gsMemberId, s.gsUserId});
        ok = ok && done.ok();
        // The user test comes first, so an id found in puser is treated as a user even if it
        // equals the master id. The empty-id test keeps a blank sign-in from matching a member
        // whose mmsid is blank.
        keys.deleteKey(QString::fromUtf16(kKeyUserSection), s.gsUserId);
    } else if (ok && !s.gsUserId.isEmpty() && mmsid == s.gsUserId) {
        auto done =
            member.exec(u"update member set mauthkey = null where mid = $1"_s, {s.gsMemberId});
        ok = done.ok();
        keys.deleteKey(QString::fromUtf16(kKeyAdminSection), s.gsUserId);
    }
    // An id that is neither user nor master clears nothing and still returns true.
    return ok;
}

}   // namespace korvo
