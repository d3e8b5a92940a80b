// The application's provider names: slip providers write to their kind's tables.
#include "app/core/providers.h"
#include "app/core/slipkind.h"
#include "platform/data/providerconnection.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::ProviderConnection;

// Looks up each slip kind's header and line provider by name and compares the table it updates
// with the one the kind declares, then does the same for names outside the slip kinds.
TEST(AppProviders, SlipProvidersWriteToTheirKindsTablesAndUnknownNamesStayRefused)
{
    korvo::registerAppProviders();
    korvo::registerAppProviders();   // a second call changes nothing
    for (const korvo::SlipKind &kind : korvo::slipKinds()) {
        const auto header = ProviderConnection::provider(kind.headerProvider);
        // Stops the test here, because value() below is read only from a successful lookup.
        ASSERT_TRUE(header.ok()) << qPrintable(kind.headerProvider);
        EXPECT_EQ(header.value().updateTable, kind.headerTable);
        const auto line = ProviderConnection::provider(kind.lineProvider);
        ASSERT_TRUE(line.ok()) << qPrintable(kind.lineProvider);
        EXPECT_EQ(line.value().updateTable, kind.lineTable);
    }
    // An empty table means the provider is known but has no table to update.
    const struct
    {
        QString name;
        QString table;
    } extra[] = {{u"dstpORDM2"_s, u"ord2mast"_s},
                 {u"dstpTaxM"_s, u"taxmast"_s},
                 {u"dstpTaxD"_s, u"taxdetail"_s},
                 {u"dstpADJD"_s, u"adjdetail"_s},
                 {u"dstpFind10"_s, {}},
                 {u"dstpfind1"_s, {}},
                 {u"dstpENTER"_s, {}}};
    for (const auto &e : extra) {
        const auto p = ProviderConnection::provider(e.name);
        ASSERT_TRUE(p.ok()) << qPrintable(e.name);
        EXPECT_EQ(p.value().updateTable, e.table) << qPrintable(e.name);
    }
    // Near misses of registered names: dstpFind10 is known while dstpFind11 is not, and dstpfind1
    // is known while dstpfind2 is not. A null name is refused too.
    for (const QString &unknown : {u"dstpFind11"_s, u"dstpfind2"_s, u"dstpSUPX"_s, QString()})
        EXPECT_FALSE(ProviderConnection::isKnownProvider(unknown)) << qPrintable(unknown);
}
