/*
 * Checks that one folder admits one running copy at a time. The tests take the guard in this
 * process and let a helper program compete for it from another, in both directions: refused while
 * held, free after a release or a kill.
 */
#include "platform/os/instanceguard.h"
#include "tests/support/deadline.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::InstanceGuard;

namespace {

int probe(const QString &folder)
{
    QProcess p;
    p.start(QString::fromUtf8(INSTANCE_PROBE), {folder, u"try"_s});
    korvo::test::helperFinished(p);
    return p.exitCode();
}

}   // namespace

TEST(InstanceGuard, SecondProcessIsRefusedWhileTheFirstRuns)
{
    QTemporaryDir dir;
    InstanceGuard guard(InstanceGuard::defaultName(), dir.path());
    ASSERT_TRUE(guard.acquire()) << guard.error().toStdString();
    // The lock file's name ends in a blank, which belongs to the name.
    EXPECT_TRUE(guard.lockFilePath().endsWith(u"/korvo.exe "_s));
    EXPECT_EQ(probe(dir.path()), 3);
    guard.release();
    EXPECT_EQ(probe(dir.path()), 0);
}

TEST(InstanceGuard, CrashedCopyNeverBlocksTheNextStart)
{
    QTemporaryDir dir;
    QProcess holder;
    holder.start(QString::fromUtf8(INSTANCE_PROBE), {dir.path(), u"hold"_s});
    // The helper prints after it has taken the guard; going on earlier could let this process win.
    ASSERT_TRUE(korvo::test::helperAnswered(holder));
    EXPECT_EQ(holder.readAll().trimmed(), QByteArray("held"));

    InstanceGuard guard(InstanceGuard::defaultName(), dir.path());
    EXPECT_FALSE(guard.acquire());
    holder.kill();   // SIGKILL: no clean-up runs
    // The kill is asynchronous, so the process must have ended before the guard is tried again.
    korvo::test::helperFinished(holder);
    EXPECT_TRUE(guard.acquire()) << guard.error().toStdString();
}
