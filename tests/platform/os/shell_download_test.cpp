/*
 * Checks how the program reaches outside itself: opening addresses, fetching files and asking for
 * the host's name and address. No real browser or remote server is needed, because a small script
 * plays the opener, file addresses serve as downloads and a silent local socket plays a server
 * that hangs. The opener is shared by the whole process, so the test that replaces it puts it back
 * at the end.
 */
#include "platform/os/download.h"
#include "platform/os/hostinfo.h"
#include "platform/os/shellopen.h"
#include "tests/support/testnet.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

using namespace Qt::StringLiterals;
using korvo::ShellOpen;

TEST(ShellOpen, OnlyWebAndMailAddressesAreOpened)
{
    struct Case
    {
        QString address;
        bool allowed;
    };
    const Case cases[] = {
        {u"http://example.com/man/index.html?gubun=3"_s, true},
        {u"HTTPS://example.com"_s, true},
        {u"mailto:kim@example.com"_s, true},
        {u"mailto:"_s, false},
        {u"file:///etc/passwd"_s, false},
        {u"/usr/bin/xterm"_s, false},
        {u"javascript:alert(1)"_s, false},
        {u"http://"_s, false},
        {u"korvoup.exe"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShellOpen::isAllowed(c.address), c.allowed) << c.address.toStdString();
}

TEST(ShellOpen, OpenerGetsTheAddressAsOneArgument)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(u"opener.sh"_s);
    const QString out = dir.filePath(u"opened.txt"_s);
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script records the number of arguments and the first one, so "1|" in front shows
        // that the address arrived in one piece.
        f.write("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out.toUtf8() + "'\n");
    }
    // The owner needs the execute bit, or the script could not be started as a program.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ShellOpen::setOpener(script);

    // Refused by its scheme before the accepted address is tried, and the reason is left in
    // lastError().
    EXPECT_FALSE(ShellOpen::openUrl(u"file:///bin/sh"_s));
    EXPECT_FALSE(ShellOpen::lastError().isEmpty());
    // The leading blank is trimmed. The `$(id);ls` part would be run or split off if a shell ever
    // read the address, so it has to come out unchanged.
    ASSERT_TRUE(ShellOpen::openUrl(u" http://example.com/?q=1&x=$(id);ls"_s))
        << ShellOpen::lastError().toStdString();
    // The opener runs on its own: wait for what it wrote (the shell makes the file before
    // printf writes into it, in one write).
    const auto within = korvo::test::slowMachineDeadline(std::chrono::seconds(5));
    const auto deadline = std::chrono::steady_clock::now() + within;
    QByteArray opened;
    // A file that is missing or still empty counts as not ready, and the loop tries again until
    // the deadline.
    while (opened.isEmpty() && std::chrono::steady_clock::now() < deadline) {
        QFile f(out);
        if (f.open(QIODevice::ReadOnly))
            opened = f.readAll();
        if (opened.isEmpty())
            QThread::msleep(10);
    }
    EXPECT_EQ(opened, QByteArray("1|http://example.com/?q=1&x=$(id);ls"))
        << "what the opener wrote within " << within.count() / 1000 << " s";
    // The setting is static and would otherwise point to a script in a deleted folder.
    ShellOpen::setOpener({});
}

TEST(Download, CopiesAFileAddressAndReplacesTheTargetOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"newkorvo.ini"_s);
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[KORVO_INFO]\nVER=3\n");
    }
    // The folder "exe" does not exist yet, so the download has to create it.
    const QString target = dir.filePath(u"exe/newkorvo.ini"_s);
    const auto ok = korvo::downloadToFile(QUrl::fromLocalFile(source).toString(), target);
    ASSERT_TRUE(ok.ok) << ok.error.toStdString();
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[KORVO_INFO]\nVER=3\n"));
    f.close();

    // The same target is used on purpose: a failed download must leave the good file from the
    // first one in place.
    const auto missing =
        korvo::downloadToFile(QUrl::fromLocalFile(dir.filePath(u"none.ini"_s)).toString(), target);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[KORVO_INFO]\nVER=3\n"));   // previous file kept

    EXPECT_FALSE(korvo::downloadToFile(u"ftp://example.com/x"_s, target).ok);
}

TEST(Download, ServerThatNeverAnswersTimesOut)
{
    // A listening socket that never accepts: the connection completes in the backlog and no
    // reply ever comes.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Zeroed, so the port is 0 and the system picks a free one at bind; getsockname then reads it
    // back for the address.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);

    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    const auto r =
        korvo::downloadToFile(u"http://127.0.0.1:%1/info.ini"_s.arg(ntohs(addr.sin_port)),
                              dir.filePath(u"i.ini"_s), 1);
    EXPECT_FALSE(r.ok);
    // The limit in milliseconds is wide, so a slow machine passes while a call that hangs does
    // not.
    EXPECT_LT(timer.elapsed(), 20000);
    // No empty or partial file may remain after the failure.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"i.ini"_s)));
    ::close(fd);
}

TEST(HostInfo, NameAndAddressAreGiven)
{
    EXPECT_FALSE(korvo::localHostName().isEmpty());
    // The pattern asks for four dotted groups of digits and does not check that each is at most
    // 255.
    EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+\\.\\d+$"_s)
                    .match(korvo::localIpAddress())
                    .hasMatch());
}
