// Sending a statement while a server it needs is stopped (a test program of its own: it stops a
// server of the network, so it runs alone). The message names the server; nothing is stored.
#include "platform/data/serverreach.h"
#include "sales/inpsupchk.h"
#include "tests/sales/supsend_fixture.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

TEST_F(SupSend, AStoppedServerIsNamedAndNothingIsSent)
{
    struct Case
    {
        const char *name;
        QString stopped;
        ServerRole named;
    };
    const Case cases[] = {
        {"central", u"base"_s, ServerRole::Central},
        {"buyer's server", u"member2"_s, ServerRole::Partner},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        {
            test::StoppedServer down(c.stopped);
            shown = send<TfrmInpSupChk>();
        }
        ASSERT_EQ(shown.size(), 2) << qPrintable(shown.join(u" | "_s));
        // The buyer's server keeps the text the send dialogs always had for it.
        EXPECT_EQ(shown[1], c.named == ServerRole::Partner ? kSendNotReached
                                                           : unreachableServerText(c.named));
        EXPECT_EQ(sender(u"select smchk || '/' || coalesce(smmid, '-') from supmast "
                         "where site_member_mid = $1"_s),
                  u"3/-"_s);
        // A session of its own: the fixture's ends with the buyer's server.
        test::PgSession buyerServer(test::net().member2);
        EXPECT_EQ(buyerServer.value(u"select count(*) from supmast where site_member_mid = $1"_s,
                                    {company.mid}),
                  u"0"_s);
    }
}

}   // namespace
}   // namespace korvo
