/*
 * Checks reading and editing of INI files through real files in temporary folders. The tests put
 * raw bytes on disk or let the class write them, then compare values through the class and the
 * whole file through readAll(), so both the parsed view and the exact layout are pinned. Each test
 * has its own folder and shares nothing with the others.
 */
#include "platform/os/inifile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::IniFile;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}

}   // namespace

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"KORVO_AUTH.INI"_s);
    writeAll(path, "; login keys\r\n[USER]\r\nkim=K1 2 \r\n\r\n[ADMIN]\r\nmaster=abc=def\r\n");
    const IniFile ini(path);
    EXPECT_TRUE(ini.sectionExists(u"user"_s));
    EXPECT_EQ(ini.readString(u"user"_s, u"KIM"_s), u"K1 2 "_s);         // value kept verbatim
    EXPECT_EQ(ini.readString(u"ADMIN"_s, u"master"_s), u"abc=def"_s);   // first "=" splits
    EXPECT_EQ(ini.readString(u"ADMIN"_s, u"none"_s, u"dflt"_s), u"dflt"_s);
    // The stored text "abc=def" is no number, so the given default 7 comes back.
    EXPECT_EQ(ini.readInteger(u"ADMIN"_s, u"master"_s, 7), 7);
    EXPECT_EQ(ini.sections(), (QStringList{u"USER"_s, u"ADMIN"_s}));
}

TEST(IniFile, WritesAtOnceAndKeepsCommentsAndOrder)
{
    QTemporaryDir dir;
    // The folder "sub" does not exist yet, so the first write has to create it as well as the
    // file.
    const QString path = dir.filePath(u"sub/info.ini"_s);
    {
        IniFile ini(path);
        EXPECT_FALSE(ini.exists());
        ASSERT_TRUE(ini.writeString(u"KORVO_INFO"_s, u"VER"_s, u"12"_s));
        ASSERT_TRUE(ini.writeString(u"KORVO_INFO"_s, u"ServerDir"_s, u"http://x/"_s));
        ASSERT_TRUE(ini.writeString(u"KORVO_INFO_PC"_s, u"ExeDir"_s, u"한글 폴더"_s));
        // The name differs in case but hits the existing key, which keeps its spelling and place.
        // Carriage return and line feed each become a blank; written as they are, they would start
        // a second entry X=1.
        ASSERT_TRUE(ini.writeString(u"korvo_info"_s, u"ver"_s, u"13\r\nX=1"_s));
    }
    EXPECT_EQ(readAll(path), QByteArray("[KORVO_INFO]\nVER=13  X=1\nServerDir=http://x/\n"
                                        "[KORVO_INFO_PC]\nExeDir=한글 폴더\n"));
    IniFile again(path);
    EXPECT_EQ(again.readInteger(u"KORVO_INFO"_s, u"VER"_s), 0);   // "13  X=1" is no number
    EXPECT_TRUE(again.deleteKey(u"KORVO_INFO"_s, u"VER"_s));
    EXPECT_TRUE(again.eraseSection(u"KORVO_INFO_PC"_s));
    // `again` is still alive here, so the changes reached the file without waiting for its
    // destructor.
    EXPECT_EQ(readAll(path), QByteArray("[KORVO_INFO]\nServerDir=http://x/\n"));
}

TEST(IniFile, UnwritableFileReportsFailure)
{
    QTemporaryDir dir;
    writeAll(dir.filePath(u"blocker"_s), "x");
    IniFile ini(dir.filePath(u"blocker/inner.ini"_s));   // a file where the folder should be
    EXPECT_FALSE(ini.writeString(u"A"_s, u"b"_s, u"c"_s));
    EXPECT_FALSE(ini.lastError().isEmpty());
}
