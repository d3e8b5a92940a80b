// The start-up's command line and the stop of the program: the main window's close handler and
// the end of the application.
#include "app/frame/startup.h"

#include "app/core/appcontext.h"
#include "app/signin/sessionrenewal.h"
#include "app/signin/signinkeys.h"
#include "platform/data/connection.h"
#include "platform/os/registrystore.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace korvo {

QString serverIpFrom(const QStringList &arguments)
{
    if (arguments.size() == 2)
        return arguments.at(1);
    RegistryStore registry;
    if (registry.openKey(u"\\Software\\korvo"_s))
        return registry.readString(u"IP"_s);
    return {};
}

void pAppTerminate(AppContext &ctx)
{
    ctx.destroyDmBase1();
    QCoreApplication::quit();
}

void FormClose(AppContext &ctx, Connection &member)
{
    protectLoginKeyFile();
    // The last statements: a server that stopped answering holds the exit up a few seconds at
    // most, and once it could not be reached at all nothing more is tried.
    member.setAnswerLimit(kExitAnswerLimitMs);
    const bool reached =
        clearSignInKey(ctx, member, true) || member.lastError().sqlState != u"08001"_s;
    if (reached && !ctx.signIn.gsMemberId.isEmpty())
        closeSessionLogin(member);
    if (member.connected())
        member.close();
    member.setAnswerLimit(0);
    if (ctx.SQLConnection.connected())
        ctx.SQLConnection.close();
    pAppTerminate(ctx);
}

}   // namespace korvo
