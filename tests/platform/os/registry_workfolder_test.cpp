#include "platform/os/registrystore.h"
#include "platform/os/workfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::RegistryStore;
using korvo::WorkFolder;

TEST(RegistryStore, MissingKeyIsNeverCreatedAndNothingIsReadOrWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"registry.ini"_s);
    RegistryStore reg(path);
    EXPECT_FALSE(reg.openKey(u"\\Software\\korvo"_s));
    EXPECT_FALSE(reg.keyIsOpen());
    // With no key open, a read falls back to the given default instead of failing.
    EXPECT_EQ(reg.readString(u"IP"_s, u"none"_s), u"none"_s);
    EXPECT_FALSE(reg.writeString(u"ID"_s, u"member1"_s));
    EXPECT_FALSE(QFile::exists(path));   // opening a missing key leaves no file behind
}

TEST(RegistryStore, OpenKeyReadsAndWritesItsValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"registry.ini"_s);
    // A temporary store creates the key and is gone before the next one opens the file, so the key
    // must come from disk.
    ASSERT_TRUE(RegistryStore(path).createKey(u"\\Software\\korvo"_s));

    RegistryStore reg(path);
    ASSERT_TRUE(
        reg.openKey(u"Software\\KORVO\\"_s));   // slashes at the ends and case do not matter
    EXPECT_FALSE(reg.valueExists(u"Ver"_s));
    EXPECT_EQ(reg.readString(u"Ver"_s), QString());
    EXPECT_TRUE(reg.writeString(u"PWD"_s, u"비밀 번호"_s));
    reg.closeKey();
    EXPECT_FALSE(reg.writeString(u"PWD"_s, u"x"_s));

    // A second store on the same file shows that the value was saved and not just held in memory
    // by the first.
    RegistryStore again(path);
    ASSERT_TRUE(again.openKey(u"\\Software\\korvo"_s));
    EXPECT_EQ(again.readString(u"pwd"_s), u"비밀 번호"_s);
    EXPECT_FALSE(again.openKey(u"\\Software\\other"_s));
    EXPECT_EQ(again.readString(u"pwd"_s), QString());   // a failed open closes the previous key
}

class WorkFolderTest : public testing::Test
{
protected:
    void SetUp() override { WorkFolder::setRoot(m_dir.path()); }
    // The root outlives the fixture; left set, it would point into a deleted folder and hide the
    // settings lookup that the last test checks.
    void TearDown() override { WorkFolder::setRoot({}); }
    QTemporaryDir m_dir;
};

TEST_F(WorkFolderTest, MapsSystemPathsIntoTheWorkFolder)
{
    const QString root = m_dir.path();
    struct Case
    {
        QString system, local;
    };
    // Steps upwards stop at the root, so two ".." still end inside it. The prefix has to match a
    // whole folder name: "korvoX" is not "korvo", and such a path just gets its slashes turned.
    const Case cases[] = {
        {u"C:\\KORVO"_s, root},
        {u"C:\\KORVO\\REPORT"_s, root + u"/REPORT"_s},
        {u"c:\\korvo\\excel\\"_s, root + u"/excel/"_s},
        {u"c:\\korvo\\excel\\창고정보.xlsx"_s, root + u"/excel/창고정보.xlsx"_s},
        {u"C:/korvo/Temp/KORVO_AUTH.INI"_s, root + u"/Temp/KORVO_AUTH.INI"_s},
        {u"c:\\korvo\\..\\..\\etc\\passwd"_s, root + u"/etc/passwd"_s},
        {u"c:\\korvoX\\a"_s, u"c:/korvoX/a"_s},
        {u"relative\\file.txt"_s, u"relative/file.txt"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WorkFolder::map(c.system), c.local) << c.system.toStdString();
}

TEST_F(WorkFolderTest, ExistingFolderIsReusedWhateverItsCase)
{
    ASSERT_TRUE(WorkFolder::ensureFolder(u"C:\\KORVO\\REPORT"_s));
    EXPECT_TRUE(QDir(m_dir.path() + u"/REPORT"_s).exists());
    // The folder on disk is REPORT, so the lower-case request is led to it; on a case-sensitive
    // file system a plain join would name another folder.
    EXPECT_EQ(WorkFolder::map(u"c:\\korvo\\report\\견적서.htm"_s),
              m_dir.path() + u"/REPORT/견적서.htm"_s);
}

TEST(WorkFolder, RootComesFromSettingsWithHomeAsDefault)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(u"korvo.ini"_s);
    qputenv("KORVO_SETTINGS", settings.toLocal8Bit());
    // The variable names a file that does not exist yet, so the default under the home folder
    // applies.
    EXPECT_EQ(WorkFolder::root(), QDir::homePath() + u"/korvo"_s);
    {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[client]\nworkdir=" + dir.filePath(u"work"_s).toUtf8() + "\n");
    }
    // The same process sees the new setting, so the earlier answer was not kept.
    EXPECT_EQ(WorkFolder::root(), dir.filePath(u"work"_s));
    qunsetenv("KORVO_SETTINGS");
}
