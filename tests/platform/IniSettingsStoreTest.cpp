#include "platform/qt/IniSettingsStore.h"
#include "tests/support/NotRegularFiles.h"
#include "tests/support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::IniSettingsStore;
using Mode = IniSettingsStore::Mode;

class IniSettingsStoreTest : public testing::Test {
protected:
    QString Path(const QString& name = "KT-R5520#02.ini") const { return dir.filePath(name); }
    std::unique_ptr<IniSettingsStore> Open(Mode mode = Mode::ReadWrite) const
    {
        return std::make_unique<IniSettingsStore>(Path(), mode);
    }
    void WriteFile(const QByteArray& text) const
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray FileText() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

ino_t InodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

TEST_F(IniSettingsStoreTest, IntegersComeBackFromTheFile)
{
    {
        auto store = Open();
        store->WriteInt("Global", "BBT", 753951);
        store->WriteInt("Window Position", "Left", -30);
        store->WriteInt("View Option", "FontSize Percentage", INT32_MIN);
        store->WriteInt("Display/Channels/colwidth", "12", INT32_MAX);
        ASSERT_TRUE(store->Sync());
    }
    auto store = Open();
    EXPECT_EQ(store->ReadInt("Global", "BBT"), 753951);
    EXPECT_EQ(store->ReadInt("Window Position", "Left"), -30);
    EXPECT_EQ(store->ReadInt("View Option", "FontSize Percentage"), INT32_MIN);
    EXPECT_EQ(store->ReadInt("Display/Channels/colwidth", "12"), INT32_MAX);
    EXPECT_EQ(store->ReadInt("Global", "ComPort"), std::nullopt);
    EXPECT_EQ(store->ReadInt("Nothing", "BBT"), std::nullopt);
    // Sections are groups and integers plain numbers, as a person editing the file expects.
    EXPECT_TRUE(FileText().contains("[Global]\nBBT=753951\n")) << FileText().constData();
}

class IniSettingsStoreTexts : public IniSettingsStoreTest, public testing::WithParamInterface<const char*> {};

TEST_P(IniSettingsStoreTexts, ComeBackUnchanged)
{
    const std::string text = GetParam();
    {
        auto store = Open();
        store->WriteString("Recent File List", "Recent 0", text);
        ASSERT_TRUE(store->Sync());
    }
    EXPECT_EQ(Open()->ReadString("Recent File List", "Recent 0"), text);
}

INSTANTIATE_TEST_SUITE_P(Texts, IniSettingsStoreTexts,
                         testing::Values("", "/home/op/radio data/a.qcf", "/a,b/c.qcf", "@ByteArray(x)", "a=b; c",
                                         "\"quoted\"", "back\\slash", "B\xC3\xA4nd 40 m", "  padded  ", "00",
                                         "/home/op/lat\xE9n.qcf", "\xFF\xFE"));

TEST_F(IniSettingsStoreTest, RemovingASectionTakesItsSubsectionsAlong)
{
    {
        auto store = Open();
        store->WriteInt("Display/Channels/colwidth", "0", 50);
        store->WriteInt("Display/Channels/colwidth", "1", 60);
        store->WriteInt("Display/Banks/colwidth", "0", 70);
        store->WriteInt("Global", "ComPort", 3);
        store->RemoveSection("Display/Channels");
        EXPECT_FALSE(store->SectionExists("Display/Channels/colwidth"));
        EXPECT_TRUE(store->SectionExists("Display"));
        ASSERT_TRUE(store->Sync());
    }
    auto store = Open();
    EXPECT_EQ(store->ReadInt("Display/Channels/colwidth", "1"), std::nullopt);
    EXPECT_EQ(store->ReadInt("Display/Banks/colwidth", "0"), 70);
    store->RemoveSection("Display");
    EXPECT_FALSE(store->SectionExists("Display"));
    EXPECT_FALSE(store->SectionExists("Display/Banks/colwidth"));
    EXPECT_EQ(store->ReadInt("Global", "ComPort"), 3);
}

class IniSettingsStoreNotInteger : public IniSettingsStoreTest, public testing::WithParamInterface<const char*> {};

TEST_P(IniSettingsStoreNotInteger, ReadsAsNoInteger)
{
    WriteFile(QByteArray("[Global]\nComPort=") + GetParam() + "\n");
    auto store = Open();
    EXPECT_EQ(store->ReadInt("Global", "ComPort"), std::nullopt);
    EXPECT_TRUE(store->ReadString("Global", "ComPort").has_value());
}

INSTANTIATE_TEST_SUITE_P(Values, IniSettingsStoreNotInteger,
                         testing::Values("COM3", "12abc", "1.5", "0x10", "+4", "4294967296", "2147483648", ""));

TEST_F(IniSettingsStoreTest, ReadsAHandWrittenFile)
{
    WriteFile("[General]\nRevision=1.00.3\n\n[Recent%20File%20List]\nRecent0=/a,b.qcf\n\n"
              "[Display]\nChannels\\colwidth\\0=55\n");
    auto store = Open(Mode::ReadOnly);
    EXPECT_EQ(store->ReadString("", "Revision"), "1.00.3");
    EXPECT_EQ(store->ReadString("Recent File List", "Recent0"), "/a,b.qcf");
    EXPECT_EQ(store->ReadInt("Display/Channels/colwidth", "0"), 55);
}

TEST_F(IniSettingsStoreTest, SyncIntoAFolderThatCannotExistFails)
{
    QFile plain(Path("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    IniSettingsStore store(Path("plain/KT-R5520#02.ini"));
    store.WriteInt("Global", "BBT", 753951);
    EXPECT_FALSE(store.Sync());
}

TEST_F(IniSettingsStoreTest, SyncCreatesTheMissingFolders)
{
    IniSettingsStore store(Path("Qarn/KT-R5520#02.ini"));
    store.WriteInt("Global", "BBT", 753951);
    EXPECT_TRUE(store.Sync());
    EXPECT_TRUE(QFile::exists(Path("Qarn/KT-R5520#02.ini")));
}

TEST_F(IniSettingsStoreTest, SyncReplacesTheFileWholeThroughATemporaryFile)
{
    WriteFile("[Global]\nBBT=1\n");
    const ino_t before = InodeOf(Path());
    auto store = Open();
    store->WriteInt("Global", "BBT", 753951);
    ASSERT_TRUE(store->Sync());
    EXPECT_NE(InodeOf(Path()), before); // renamed into place, not rewritten
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KT-R5520#02.ini"});
}

TEST_F(IniSettingsStoreTest, SyncRewritesAMalformedFile)
{
    WriteFile("[Global\nBBT\n=\n\x01\x02");
    auto store = Open();
    store->WriteInt("Global", "BBT", 753951);
    EXPECT_TRUE(store->Sync());
    EXPECT_EQ(Open()->ReadInt("Global", "BBT"), 753951);
}

TEST_F(IniSettingsStoreTest, AFailedWriteAfterAMalformedReadIsReported)
{
    // A malformed file leaves QSettings' first error standing; the failed write after it
    // must still answer false. The folder is replaced by a plain file, which stops even root.
    const QString folder = Path("sub");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/KT-R5520#02.ini";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Global\nBBT\n=\n\x01\x02");
    }
    IniSettingsStore store(path);
    store.WriteInt("Global", "BBT", 753951);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(store.Sync());
}

TEST_F(IniSettingsStoreTest, ReadOnlyModeLeavesAnExistingFileAlone)
{
    const QByteArray text = "[General]\nRevision=1.00\n";
    WriteFile(text);
    {
        auto store = Open(Mode::ReadOnly);
        store->WriteInt("Global", "BBT", 753951);
        store->WriteString("", "Revision", "2.00");
        store->RemoveSection("");
        EXPECT_TRUE(store->Sync());
        EXPECT_EQ(store->ReadString("", "Revision"), "1.00");
    }
    EXPECT_EQ(FileText(), text);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KT-R5520#02.ini"});
}

TEST_F(IniSettingsStoreTest, ReadOnlyModeNeverCreatesTheFile)
{
    {
        auto store = Open(Mode::ReadOnly);
        EXPECT_EQ(store->ReadString("", "Revision"), std::nullopt);
        store->WriteString("", "Revision", "2.00");
        store->Sync();
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

namespace {

using testing_support::NotRegularFile;

class SettingsFileInTheWay : public IniSettingsStoreTest, public testing::WithParamInterface<NotRegularFile> {
protected:
    void SetUp() override
    {
        if (!GetParam().make(Path().toStdString()))
            GTEST_SKIP() << GetParam().name << " cannot be made here";
    }
    bool Unchanged() const { return GetParam().unchanged(Path().toStdString()); }
};

} // namespace

// Read and written neither at the start nor at a save; the values of the run stay in
// memory, and the reason is told.
TEST_P(SettingsFileInTheWay, GivesTheDefaultsKeepsTheRunsValuesAndSaysWhy)
{
    std::ostringstream why;
    auto store = platform::OpenSettingsFile(Path(), Mode::ReadWrite, why);
    EXPECT_EQ(store->ReadInt("Global", "BBT"), std::nullopt);
    store->WriteInt("Global", "BBT", 753951);
    EXPECT_EQ(store->ReadInt("Global", "BBT"), 753951);
    EXPECT_TRUE(store->Sync());
    store.reset();
    EXPECT_TRUE(Unchanged());
    EXPECT_NE(why.str().find(Path().toStdString() + " is not used"), std::string::npos) << why.str();
}

// The file was a regular one at the start and was swapped while the program ran.
TEST_P(SettingsFileInTheWay, ASaveOverItFailsAndLeavesIt)
{
    const std::string path = Path().toStdString();
    const std::string aside = path + ".aside";
    std::filesystem::rename(path, aside);
    WriteFile("[Global]\nBBT=1\n");
    std::ostringstream why;
    auto store = platform::OpenSettingsFile(Path(), Mode::ReadWrite, why);
    EXPECT_EQ(store->ReadInt("Global", "BBT"), 1);
    EXPECT_TRUE(why.str().empty());
    std::filesystem::remove(path);
    std::filesystem::rename(aside, path);
    store->WriteInt("Global", "BBT", 2);
    EXPECT_FALSE(store->Sync());
    store.reset();
    EXPECT_TRUE(Unchanged());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsFileInTheWay, testing::ValuesIn(testing_support::kNotRegularFiles),
                         [](const testing::TestParamInfo<NotRegularFile>& info) { return std::string(info.param.name); });

namespace {

// Root may write any file: root started with a user's settings folder (sudo keeps the
// user's home) must leave the user's file theirs, and a file its owner locked locked.
class SettingsFileAsRoot : public IniSettingsStoreTest {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root may give a file to another user";
        testing_support::OpenFolderToAll(dir.path().toStdString());
        WriteFile("[Global]\nBBT=753951\n");
        ASSERT_EQ(::chown(QFile::encodeName(Path()).constData(), kUser, kGroup), 0);
    }
    struct stat Status() const
    {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(Path()).constData(), &status), 0);
        return status;
    }
    void SetRights(mode_t rights) const { ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), rights), 0); }

    static constexpr uid_t kUser = 65534;
    static constexpr gid_t kGroup = 65534;
};

} // namespace

TEST_F(SettingsFileAsRoot, AnEndChangingNothingLeavesTheUsersFileTheirs)
{
    SetRights(0640);
    ASSERT_TRUE(Open()->Sync());
    const struct stat status = Status();
    EXPECT_EQ(status.st_uid, kUser);
    EXPECT_EQ(status.st_gid, kGroup);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    testing_support::AsOrdinaryUser user;
    ASSERT_TRUE(user.Active());
    auto store = Open();
    EXPECT_EQ(store->ReadInt("Global", "BBT"), 753951) << "the user reads the file again";
    store->WriteInt("Global", "ComPort", 3);
    EXPECT_TRUE(store->Sync()) << "and writes it at their next end";
}

TEST_F(SettingsFileAsRoot, AFileWithoutItsOwnersWriteBitIsRefusedAndLeftAsItWas)
{
    SetRights(0440);
    const QByteArray before = FileText();
    auto store = Open();
    store->WriteInt("Global", "ComPort", 3);
    EXPECT_FALSE(store->Sync());
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(Status().st_uid, kUser);
    EXPECT_EQ(Status().st_mode & 07777, 0440u);
}
