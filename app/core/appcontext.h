#pragma once

#include "app/core/korvoproc.h"
#include "platform/data/connection.h"
#include "platform/data/providerconnection.h"
#include "platform/data/serversettings.h"

#include <memory>

namespace korvo {

class TdmBase1;

// What the whole client shares while it runs: the sign-in state, the
// connections to the servers and the data module of numbers and the server clock. One instance
// lives as long as the program; windows take it by reference and read and write these values
// directly.
class AppContext
{
public:
    explicit AppContext(const ServerSettings &settings = ServerSettings::load());
    ~AppContext();
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;

    SignInState signIn;

    // The member's own server (nearly every dataset), the base server (messages, access log)
    // and a partner's server (sending documents).
    Connection SQLConnection;
    ProviderConnection sckiTotal;
    Connection SQLConnection2;
    ProviderConnection sckiBase;
    Connection SQLConnectionC;
    ProviderConnection sckiTotalC;

    // Made once by the sign-in (createDmBase1), released at exit (destroyDmBase1).
    TdmBase1 *dmBase1() const { return m_dmBase1.get(); }
    TdmBase1 &createDmBase1();
    void destroyDmBase1();

private:
    std::unique_ptr<TdmBase1> m_dmBase1;
};

}   // namespace korvo
