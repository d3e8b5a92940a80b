#pragma once

#include "platform/data/providerconnection.h"

#include <QString>

namespace korvo::test {

// The provider names the data layer's own tests use. The application registers its names in
// AppContext; tests below the application register these instead.
inline void registerTestProviders()
{
    using namespace Qt::StringLiterals;
    for (int i = 1; i <= 10; ++i)
        ProviderConnection::registerProvider({u"dstpFind"_s + QString::number(i), {}, {}});
    ProviderConnection::registerProvider({u"dstpfind1"_s, {}, {}});
    ProviderConnection::registerProvider({u"dstpFindB1"_s, {}, {}});
    ProviderConnection::registerProvider({u"dstpSUPD"_s, u"supdetail"_s, {}});
}

}   // namespace korvo::test
