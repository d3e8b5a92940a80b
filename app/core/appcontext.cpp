#include "app/core/appcontext.h"

#include "app/core/dmbase1.h"
#include "app/core/providers.h"

using namespace Qt::StringLiterals;

namespace korvo {

AppContext::AppContext(const ServerSettings &settings)
    : SQLConnection(settings)
    , sckiTotal(u"sckiTotal"_s, SQLConnection)
    , SQLConnection2(settings)
    , sckiBase(u"sckiBase"_s, SQLConnection2)
    , SQLConnectionC(settings)
    , sckiTotalC(u"sckiTotalC"_s, SQLConnectionC)
{
    // A server that cannot be reached is named to the user by the part it plays.
    SQLConnection.setRole(ServerRole::Own);
    SQLConnection2.setRole(ServerRole::Central);
    SQLConnectionC.setRole(ServerRole::Partner);
    registerAppProviders();
}

AppContext::~AppContext() = default;

TdmBase1 &AppContext::createDmBase1()
{
    if (!m_dmBase1)
        m_dmBase1 = std::make_unique<TdmBase1>(*this);
    return *m_dmBase1;
}

void AppContext::destroyDmBase1()
{
    m_dmBase1.reset();
}

}   // namespace korvo
