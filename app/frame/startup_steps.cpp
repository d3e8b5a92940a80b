// The start-up's command line and the stop of the program: the main window's close handler and
// the end of the application.
#include "app/frame/startup.h"

#include "app/core/appcontext.h"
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
    clearSignInKey(ctx, member, true);
    if (member.connected())
        member.close();
    if (ctx.SQLConnection.connected())
        ctx.SQLConnection.close();
    pAppTerminate(ctx);
}

}   // namespace korvo
