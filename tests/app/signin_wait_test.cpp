// A sign-in whose computer's address holds all its places of the sign-in login: the wait for a
// turn shows in the loading window and can be cancelled there.
#include "platform/ui/loadmsg.h"
#include "platform/ui/msgbox.h"
#include "tests/app/signin_fixture.h"
#include "tests/server/sourcerelay.h"
#include "tests/support/testnet.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo::test {
namespace {

TEST(SignInWait, AWaitForATurnShowsAndCanBeCancelled)
{
    PgSession fixture(net().base);
    const int bound =
        fixture.value(u"select current_setting('korvo_guard.gate_per_address')"_s).toInt();
    ASSERT_GT(bound, 0) << qPrintable(fixture.error());
    SourceRelay relay(net().base, {u"127.0.80.9"_s});
    ASSERT_TRUE(relay.ok()) << qPrintable(relay.error());
    ServerSettings gate = relay.through(0, gateSettings());
    // Long enough that a wait nobody cancels would still be going.
    gate.connectSeconds = 60;
    // Other clients of that address hold all its places.
    std::vector<std::unique_ptr<PgSession>> others;
    for (int i = 0; i < bound; ++i) {
        others.push_back(std::make_unique<PgSession>(net().base, gate));
        ASSERT_TRUE(others.back()->ok()) << qPrintable(others.back()->error());
    }

    Session s(gate);
    MsgBoxScript boxes;
    QString shownText;
    bool otherWindowsBlocked = false;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *wait = qobject_cast<TfrmLoadMsg *>(w);
            auto *cancel = wait ? wait->findChild<QPushButton *>(u"btnCancel"_s) : nullptr;
            if (!cancel || !wait->isVisible())
                continue;
            shownText = wait->text();
            otherWindowsBlocked = wait->windowModality() == Qt::ApplicationModal;
            cancel->click();
            look.stop();
        }
    });
    look.start();
    const auto started = std::chrono::steady_clock::now();
    const SignInOutcome outcome =
        s.flow->attempt({uniqueId(u"SW"_s), u"Secret1"_s, u"U1"_s, u"upw1"_s});
    const auto took = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(shownText, u"로그인하려는 접속이 많아 차례를 기다리고 있습니다..."_s);
    EXPECT_TRUE(otherWindowsBlocked);
    EXPECT_EQ(outcome.result, SignInOutcome::Stay);
    EXPECT_EQ(boxes.texts(), QStringList()) << "a cancelled wait needs no message";
    EXPECT_LT(took, std::chrono::seconds(gate.connectSeconds)) << "the wait ended at the cancel";
    EXPECT_FALSE(s.base.connected());
    // The window is gone once the wait ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfrmLoadMsg *>(w) && w->isVisible());
}

}   // namespace
}   // namespace korvo::test
