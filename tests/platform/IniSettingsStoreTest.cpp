/*
 * Checks that values written through the INI settings store and saved with Sync come back in a
 * fresh store opened on the same file, that sections nest as slash-separated groups, and that the
 * saved text is byte for byte what QSettings writes. Sync is checked for making missing folders,
 * replacing the file through a rename and reporting failed writes; read-only mode is checked for
 * never touching the disk. OpenSettingsFile is checked against paths that are not regular files,
 * unreadable files and symbolic links, and must write its reason to the stream it is given. Tests
 * that need root check that files in a user's folder stay that user's, then take an ordinary
 * user's rights through AsOrdinaryUser.
 */
#include "platform/qt/IniSettingsStore.h"
#include "platform/ProgramFiles.h"
#include "tests/support/NotRegularFiles.h"
#include "tests/support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <sstream>
#include <map>
#include <string>
#include <variant>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::IniSettingsStore;
using Mode = IniSettingsStore::Mode;

// Each test gets a fresh temporary folder. Reading back through a second store, after the first is
// gone, shows what Sync really wrote rather than what the first store kept in memory.
class IniSettingsStoreTest : public testing::Test {
protected:
    // With no name given, this is the settings file that every Open and WriteFile works on.
    QString Path(const QString& name = "KT-R5520#02.ini") const { return dir.filePath(name); }
    std::unique_ptr<IniSettingsStore> Open(Mode mode = Mode::ReadWrite) const
    {
        return std::make_unique<IniSettingsStore>(Path(), mode);
    }
    // Writes raw bytes before any store exists, so the test controls the exact text a store reads.
    // The ASSERT inside returns only from this helper, so the test carries on after a failed open.
    void WriteFile(const QByteArray& text) const
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // An unreadable or missing file gives an empty array. Tests that compare texts therefore put
    // the read rights back first.
    QByteArray FileText() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// Gives 0 when stat fails. A different inode after Sync means the file was renamed into place
// rather than rewritten.
ino_t InodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

// The inner block ends the writing store, so the reads below come from a second store that opens
// the synced file.
TEST_F(IniSettingsStoreTest, IntegersComeBackFromTheFile)
{
    {
        auto store = Open();
        store->WriteInt("Global", "BBT", 753951);
        store->WriteInt("Window Position", "Left", -30);
        // The two int32 limits check that neither sign nor range is lost on the way through the
        // text.
        store->WriteInt("View Option", "FontSize Percentage", INT32_MIN);
        store->WriteInt("Display/Channels/colwidth", "12", INT32_MAX);
        ASSERT_TRUE(store->Sync());
    }
    auto store = Open();
    EXPECT_EQ(store->ReadInt("Global", "BBT"), 753951);
    EXPECT_EQ(store->ReadInt("Window Position", "Left"), -30);
    EXPECT_EQ(store->ReadInt("View Option", "FontSize Percentage"), INT32_MIN);
    EXPECT_EQ(store->ReadInt("Display/Channels/colwidth", "12"), INT32_MAX);
    // A missing key in an existing section and a missing section both read as no value.
    EXPECT_EQ(store->ReadInt("Global", "ComPort"), std::nullopt);
    EXPECT_EQ(store->ReadInt("Nothing", "BBT"), std::nullopt);
    // Sections are groups and integers plain numbers, as a person editing the file expects.
    EXPECT_TRUE(FileText().contains("[Global]\nBBT=753951\n")) << FileText().constData();
}

// Each parameter is one text that could be mistaken for INI syntax or for a QSettings marker:
// commas, a leading @ByteArray, quotes, a backslash, padding, leading zeros, UTF-8, a Latin-1 byte
// and bytes that are not UTF-8.
class IniSettingsStoreTexts : public IniSettingsStoreTest, public testing::WithParamInterface<const char*> {};

TEST_P(IniSettingsStoreTexts, ComeBackUnchanged)
{
    const std::string text = GetParam();
    {
        auto store = Open();
        store->WriteString("Recent File List", "Recent 0", text);
        ASSERT_TRUE(store->Sync());
    }
    // The fresh store must give back exactly the bytes written, with nothing trimmed, unquoted or
    // recoded.
    EXPECT_EQ(Open()->ReadString("Recent File List", "Recent 0"), text);
}

INSTANTIATE_TEST_SUITE_P(Texts, IniSettingsStoreTexts,
                         testing::Values("", "/home/op/radio data/a.qcf", "/a,b/c.qcf", "@ByteArray(x)", "a=b; c",
                                         "\"quoted\"", "back\\slash", "B\xC3\xA4nd 40 m", "  padded  ", "00",
                                         "/home/op/lat\xE9n.qcf", "\xFF\xFE"));

// Removing a section also removes every section below it, and leaves its parent and its siblings.
TEST_F(IniSettingsStoreTest, RemovingASectionTakesItsSubsectionsAlong)
{
    {
        auto store = Open();
        store->WriteInt("Display/Channels/colwidth", "0", 50);
        store->WriteInt("Display/Channels/colwidth", "1", 60);
        store->WriteInt("Display/Banks/colwidth", "0", 70);
        store->WriteInt("Global", "ComPort", 3);
        store->RemoveSection("Display/Channels");
        // Only subsections remained under Display/Channels, and they go along with it.
        EXPECT_FALSE(store->SectionExists("Display/Channels/colwidth"));
        // Display still exists because Display/Banks/colwidth still holds a value.
        EXPECT_TRUE(store->SectionExists("Display"));
        ASSERT_TRUE(store->Sync());
    }
    auto store = Open();
    EXPECT_EQ(store->ReadInt("Display/Channels/colwidth", "1"), std::nullopt);
    EXPECT_EQ(store->ReadInt("Display/Banks/colwidth", "0"), 70);
    // This removal happens after the reload, so it also works on sections read from the file, and
    // Global is untouched.
    store->RemoveSection("Display");
    EXPECT_FALSE(store->SectionExists("Display"));
    EXPECT_FALSE(store->SectionExists("Display/Banks/colwidth"));
    EXPECT_EQ(store->ReadInt("Global", "ComPort"), 3);
}

// Each parameter is a value that strict int32 parsing rejects: words, trailing letters, a
// fraction, hex, a plus sign, values past the int32 range (2147483648 is INT32_MAX + 1) and empty
// text.
class IniSettingsStoreNotInteger : public IniSettingsStoreTest, public testing::WithParamInterface<const char*> {};

TEST_P(IniSettingsStoreNotInteger, ReadsAsNoInteger)
{
    WriteFile(QByteArray("[Global]\nComPort=") + GetParam() + "\n");
    auto store = Open();
    EXPECT_EQ(store->ReadInt("Global", "ComPort"), std::nullopt);
    // The value is still there as text; only the integer reading refuses it.
    EXPECT_TRUE(store->ReadString("Global", "ComPort").has_value());
}

INSTANTIATE_TEST_SUITE_P(Values, IniSettingsStoreNotInteger,
                         testing::Values("COM3", "12abc", "1.5", "0x10", "+4", "4294967296", "2147483648", ""));

// In a hand-written file, [General] is the section named "", %20 in a section name becomes a
// space, and backslashes in a key split it into subsections. So "Channels\colwidth\0" under
// [Display] is read as key "0" of Display/Channels/colwidth.
TEST_F(IniSettingsStoreTest, ReadsAHandWrittenFile)
{
    WriteFile("[General]\nRevision=1.00.3\n\n[Recent%20File%20List]\nRecent0=/a,b.qcf\n\n"
              "[Display]\nChannels\\colwidth\\0=55\n");
    auto store = Open(Mode::ReadOnly);
    EXPECT_EQ(store->ReadString("", "Revision"), "1.00.3");
    EXPECT_EQ(store->ReadString("Recent File List", "Recent0"), "/a,b.qcf");
    EXPECT_EQ(store->ReadInt("Display/Channels/colwidth", "0"), 55);
}

// A plain file named "plain" stands where the settings folder would be, so no folder can be made
// there and Sync must answer false.
TEST_F(IniSettingsStoreTest, SyncIntoAFolderThatCannotExistFails)
{
    QFile plain(Path("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    IniSettingsStore store(Path("plain/KT-R5520#02.ini"));
    store.WriteInt("Global", "BBT", 753951);
    EXPECT_FALSE(store.Sync());
}

// Sync makes the missing "Qarn" folder before it writes the file.
TEST_F(IniSettingsStoreTest, SyncCreatesTheMissingFolders)
{
    IniSettingsStore store(Path("Qarn/KT-R5520#02.ini"));
    store.WriteInt("Global", "BBT", 753951);
    EXPECT_TRUE(store.Sync());
    EXPECT_TRUE(QFile::exists(Path("Qarn/KT-R5520#02.ini")));
}

// Hidden is included in the listing, so a dot-named temporary file left behind would also fail the
// last check.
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

// A file Qt cannot parse does not block a save; Sync writes it anew and a fresh store reads the
// new value.
TEST_F(IniSettingsStoreTest, SyncRewritesAMalformedFile)
{
    WriteFile("[Global\nBBT\n=\n\x01\x02");
    auto store = Open();
    store->WriteInt("Global", "BBT", 753951);
    EXPECT_TRUE(store->Sync());
    EXPECT_EQ(Open()->ReadInt("Global", "BBT"), 753951);
}

// The store is opened while the folder exists. The folder is then swapped for a plain file, so the
// write at Sync cannot succeed whatever the rights.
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

// In read-only mode, writes and removals change neither the disk nor the values held in memory,
// and Sync still answers true.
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
        // The write of "2.00" did not even reach the store's own copy.
        EXPECT_EQ(store->ReadString("", "Revision"), "1.00");
    }
    EXPECT_EQ(FileText(), text);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KT-R5520#02.ini"});
}

// Neither a read of a missing file nor a Sync in read-only mode creates the file; the folder must
// stay empty, hidden entries included.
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

// Each parameter makes one kind of non-regular file at the settings path; a kind the system cannot
// make here skips the test.
class SettingsFileInTheWay : public IniSettingsStoreTest, public testing::WithParamInterface<NotRegularFile> {
protected:
    void SetUp() override
    {
        if (!GetParam().make(Path().toStdString()))
            GTEST_SKIP() << GetParam().name << " cannot be made here";
    }
    // Asks the parameter whether what it made is still as it was.
    bool Unchanged() const { return GetParam().unchanged(Path().toStdString()); }
};

} // namespace

// Read and written neither at the start nor at a save; the values of the run stay in
// memory, and the reason is told.
TEST_P(SettingsFileInTheWay, GivesTheDefaultsKeepsTheRunsValuesAndSaysWhy)
{
    // OpenSettingsFile gives a working store even when the path cannot be used; the values live
    // only in memory, and Sync answers true without touching the path.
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
    // The odd file is moved aside, and a regular file stands at the path while the store opens, so
    // the first read finds BBT=1 and nothing is told.
    const std::string path = Path().toStdString();
    const std::string aside = path + ".aside";
    std::filesystem::rename(path, aside);
    WriteFile("[Global]\nBBT=1\n");
    std::ostringstream why;
    auto store = platform::OpenSettingsFile(Path(), Mode::ReadWrite, why);
    EXPECT_EQ(store->ReadInt("Global", "BBT"), 1);
    EXPECT_TRUE(why.str().empty());
    // Before the save, the regular file is deleted and the odd file is put back. The save must
    // then answer false and leave the odd file as it was.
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
    // The folder is opened to all so that the ordinary user can reach the file, and the file is
    // given to the user and group 65534 before any store opens it.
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

// Root opens the file and syncs with nothing changed; owner, group and the 0640 rights must
// survive, so the user can read and save it again later.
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

// With the owner's write bit cleared (0440), root's Sync must fail even though root could write
// the file; the text, owner and rights all stay.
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

namespace {

// The values of a table, written by the store and by QSettings itself in the order the
// store keeps them: both texts must be the same bytes.
struct IniValue {
    std::string section;
    std::string name;
    std::variant<int32_t, std::string> value;
};

// The rows hold the awkward cases together: names that differ only in case, the General section,
// control characters, an embedded NUL (length given as 4 so the NUL is kept), bytes that are not
// UTF-8, both int32 limits, and special characters in section and key names.
const IniValue kIniValues[] = {
    {"", "Revision", std::string("1.00.3")},
    {"Global", "BBT", 753951},
    {"Global", "Negative", -30},
    {"Global", "general", std::string("x")},
    {"General", "Key", std::string("y")},
    {"general", "key", std::string("z")},
    {"Recent File List", "Recent 0", std::string("/home/op/radio data/a.icf")},
    {"Recent File List", "Recent 1", std::string("/a,b/c.icf")},
    {"Recent File List", "Recent 2", std::string("a=b; c")},
    {"Recent File List", "Recent 3", std::string("  padded  ")},
    {"Recent File List", "Recent 4", std::string("\"quoted\" back\\slash")},
    {"Recent File List", "Recent 5", std::string("@ByteArray(x)")},
    {"Recent File List", "Recent 6", std::string("B\xC3\xA4nd 40 m \xE2\x82\xAC \xF0\x9F\x93\xBB")},
    {"Recent File List", "Recent 7", std::string("/home/op/lat\xE9n9a.icf")},
    {"Recent File List", "Recent 8", std::string("\xFF\xFE\x01" "7f")},
    {"Recent File List", "Recent 9", std::string("tab\there\nnew line\rcr\a\b\f\v\x01" "1end")},
    {"Recent File List", "Empty", std::string()},
    {"Recent File List", "Nul", std::string("a\0" "1b", 4)},
    {"Display/Channels/colwidth", "0", 55},
    {"Display/Channels/colwidth", "12", 2147483647},
    {"Display", "z", 1},
    {"Display Option", "k", 2},
    {"View Option", "FontSize Percentage", -2147483647 - 1},
    {"S\xC3\xA4tze %/x", "n\xE2\x82\xAC;=", std::string("v")},
    {"Zeta", "a_b-c.d", std::string("@@at")},
};

} // namespace

// The file reads and looks as before the text was made in memory: a file written then
// and one written now for the same values are the same bytes.
TEST_F(IniSettingsStoreTest, TheTextIsByteForByteWhatQSettingsWrites)
{
    // The same values go through the store into the settings file and through QSettings into
    // qt.ini, and the two files' bytes must match.
    const QString qtPath = Path("qt.ini");
    {
        auto store = Open();
        for (const IniValue& v : kIniValues) {
            if (const auto* number = std::get_if<int32_t>(&v.value))
                store->WriteInt(v.section, v.name, *number);
            else
                store->WriteString(v.section, v.name, std::get<std::string>(v.value));
        }
        ASSERT_TRUE(store->Sync());
        // In the order the store keeps its values, by section and name.
        std::map<std::pair<std::string, std::string>, std::variant<int32_t, std::string>> ordered;
        for (const IniValue& v : kIniValues)
            ordered[{v.section, v.name}] = v.value;
        QSettings qt(qtPath, QSettings::IniFormat);
        for (const auto& [key, value] : ordered) {
            // A value of the empty section becomes a top-level key; any other becomes
            // "section/name".
            const QString name = QString::fromStdString(key.first.empty() ? key.second : key.first + "/" + key.second);
            if (const auto* number = std::get_if<int32_t>(&value)) {
                qt.setValue(name, *number);
                continue;
            }
            const QByteArray bytes = QByteArray::fromStdString(std::get<std::string>(value));
            // Text that survives a UTF-8 round trip is given to QSettings as a string; other bytes
            // are given as a QByteArray, which QSettings writes in its @ByteArray form.
            const bool utf8 = QString::fromUtf8(bytes).toUtf8() == bytes;
            qt.setValue(name, utf8 ? QVariant(QString::fromUtf8(bytes)) : QVariant(bytes));
        }
    }
    QFile qtFile(qtPath);
    ASSERT_TRUE(qtFile.open(QIODevice::ReadOnly));
    const QByteArray expected = qtFile.readAll();
    EXPECT_EQ(FileText(), expected) << FileText().constData() << "\n---\n" << expected.constData();
}

namespace {

// Sets TMPDIR while alive.
class TemporaryFolderAt {
public:
    // Saves TMPDIR and notes whether it was set at all, so the destructor can either put the old
    // value back or unset the variable.
    explicit TemporaryFolderAt(const QByteArray& path)
        : saved_(qgetenv("TMPDIR")), had_(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", path);
    }
    ~TemporaryFolderAt()
    {
        if (had_)
            qputenv("TMPDIR", saved_);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray saved_;
    bool had_;
};

} // namespace

// Gives the folder's modification time. Making or removing any entry in the folder changes it, so
// an unchanged time shows that nothing was made there.
timespec ChangedAt(const QString& folder)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    return status.st_mtim;
}

// The settings are made beside their file: a temporary folder the user may not write
// keeps no save from happening, and one they may write is not written, not even for a
// moment (a folder's time of change tells).
TEST_F(IniSettingsStoreTest, AreSavedWithoutTheTemporaryFolder)
{
    // The outer folder and "tmp" are opened to all, but "root's tmp" is not, so the ordinary user
    // may not write into it.
    const QString locked = Path("root's tmp");
    const QString open = Path("tmp");
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_TRUE(QDir().mkpath(open));
    testing_support::OpenFolderToAll(dir.path().toStdString());
    testing_support::OpenFolderToAll(open.toStdString());
    const timespec openBefore = ChangedAt(open);
    testing_support::AsOrdinaryUser user;
    ASSERT_TRUE(user.Active());
    // The two values differ in length: Qt keeps a file it read in a cache of its own and
    // takes it again while the file's size and modification time (in milliseconds) are
    // the same, which two saves in one millisecond may give.
    const struct {
        const char* what;
        QString tmpdir;
        int value;
    } cases[] = {{"a folder the user may not write", locked, 7}, {"a folder the user may write", open, 1234}};
    for (const auto& c : cases) {
        // TMPDIR points at the case's folder only for this iteration and is put back when the loop
        // body ends.
        TemporaryFolderAt tmpdir(QFile::encodeName(c.tmpdir));
        auto store = Open();
        store->WriteInt("Global", "BBT", c.value);
        EXPECT_TRUE(store->Sync()) << c.what;
        store.reset();
        // A fresh store must read this case's value, so the save really happened with that TMPDIR.
        EXPECT_EQ(Open()->ReadInt("Global", "BBT"), c.value) << c.what;
    }
    const timespec openAfter = ChangedAt(open);
    // Both seconds and nanoseconds must be equal, so even an entry made and removed at once is
    // noticed.
    EXPECT_TRUE(openAfter.tv_sec == openBefore.tv_sec && openAfter.tv_nsec == openBefore.tv_nsec)
        << "something was made in the temporary folder";
}

// A settings file the user may write but not read is not replaced by the defaults: it
// stays as it is, and the reason is told once.
TEST_F(IniSettingsStoreTest, AFileThatCannotBeReadIsLeftAsItIs)
{
    // The file is given to the user who will run the store (65534 under root, else the current
    // user) and made write-only (0200), so that user can write it but not read it.
    WriteFile("[Global]\nBBT=753951\nComPort=3\n");
    const std::string path = QFile::encodeName(Path()).toStdString();
    testing_support::OpenFolderToAll(dir.path().toStdString());
    ASSERT_EQ(::chown(path.c_str(), ::geteuid() == 0 ? 65534 : ::geteuid(), static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    std::ostringstream why;
    {
        testing_support::AsOrdinaryUser user;
        ASSERT_TRUE(user.Active());
        // This open cannot read the file. Its reason goes to `why`, and its Sync must still answer
        // true without replacing the file.
        auto store = platform::OpenSettingsFile(Path(), Mode::ReadWrite, why);
        store->WriteInt("Global", "BBT", 753951);
        EXPECT_TRUE(store->Sync());
        std::ostringstream again;
        // A second, read-only open writes to its own stream, so it cannot add to `why`.
        platform::OpenSettingsFile(Path(), Mode::ReadOnly, again); // as the port map is read
    }
    // The read right is given back only so FileText can show the file kept its original text.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(FileText(), "[Global]\nBBT=753951\nComPort=3\n");
    const std::string told = why.str();
    EXPECT_NE(told.find(Path().toStdString() + " is not used (Permission denied)"), std::string::npos) << told;
    // A second " is not used" after the first would mean the first store reported the reason more
    // than once.
    EXPECT_EQ(told.find(" is not used", told.find(" is not used") + 1), std::string::npos) << "told once: " << told;
}

namespace {

// Root's run with a user's environment: the user's config folder belongs to the user.
class UsersConfigFolderAsRoot : public IniSettingsStoreTest {
protected:
    // The temporary folder is given to user 65534 while the test keeps root's rights, like a
    // user's config folder in root's run.
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root makes files of two users";
        ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), kUser, kGroup), 0);
    }
    // lstat reports on a link itself rather than on what it names.
    static struct stat StatusOf(const QString& path)
    {
        struct stat status {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
        return status;
    }

    static constexpr uid_t kRoot = 0;
    static constexpr uid_t kUser = 65534;
    static constexpr gid_t kGroup = 65534;
};

} // namespace

// The settings folder and file root's run makes in the user's folder are the user's: the
// user's own run reads and saves them afterwards.
TEST_F(UsersConfigFolderAsRoot, ANewFolderAndFileAreTheUsers)
{
    const QString path = Path("Qarn/KT-R5520#02.ini");
    {
        IniSettingsStore store(path);
        store.WriteInt("Global", "BBT", 753951);
        ASSERT_TRUE(store.Sync());
    }
    // The folder root's Sync made and the file inside it must both belong to the user and group of
    // the folder they were made in.
    for (const QString& made : {Path("Qarn"), path}) {
        EXPECT_EQ(StatusOf(made).st_uid, kUser) << made.toStdString();
        EXPECT_EQ(StatusOf(made).st_gid, kGroup) << made.toStdString();
    }
    testing_support::AsOrdinaryUser user;
    ASSERT_TRUE(user.Active());
    IniSettingsStore store(path);
    EXPECT_EQ(store.ReadInt("Global", "BBT"), 753951);
    store.WriteInt("Global", "ComPort", 3);
    EXPECT_TRUE(store.Sync()) << "the user's run saves again";
}

// A symbolic link at the settings path, or at its folder, is followed only to a file (a
// folder) of the link's own owner; else neither is read nor written, and the reason is told.
struct SettingsLink {
    const char* what;
    uid_t linkOwner;
    uid_t targetOwner;
    // When set, the link replaces the "Qarn" folder and the settings file is read through it.
    bool atTheFolder = false; // "Qarn" is the link, to a folder holding the file
};

class SettingsLinkAsRoot : public UsersConfigFolderAsRoot, public testing::WithParamInterface<SettingsLink> {
protected:
    // lchown changes the link itself, not what it names. Root's files get group 0; all others get
    // group 65534.
    static void GiveTo(const QString& path, uid_t owner)
    {
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), owner, owner == kRoot ? 0 : kGroup), 0);
    }
};

TEST_P(SettingsLinkAsRoot, IsFollowedOnlyToAFileOfItsOwnOwner)
{
    const SettingsLink& c = GetParam();
    const QByteArray before = "[Global]\nBBT=1\n";
    // As /etc/... would be, when root's.
    const QString targetFolder = Path("elsewhere");
    ASSERT_TRUE(QDir().mkpath(targetFolder));
    // In the folder cases the target file carries the settings name, since it is reached as
    // Qarn/KT-R5520#02.ini.
    const QString target = targetFolder + (c.atTheFolder ? "/KT-R5520#02.ini" : "/target.ini");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    GiveTo(targetFolder, c.targetOwner);
    GiveTo(target, c.targetOwner);
    const QString link = c.atTheFolder ? Path("Qarn") : Path();
    const QString settings = c.atTheFolder ? Path("Qarn/KT-R5520#02.ini") : Path();
    ASSERT_EQ(::symlink(QFile::encodeName(c.atTheFolder ? targetFolder : target).constData(),
                        QFile::encodeName(link).constData()),
              0);
    GiveTo(link, c.linkOwner);
    std::ostringstream why;
    auto store = platform::OpenSettingsFile(settings, Mode::ReadWrite, why);
    const std::optional<int32_t> read = store->ReadInt("Global", "BBT");
    store->WriteInt("Global", "BBT", 753951);
    store->Sync();
    store.reset();
    EXPECT_TRUE(S_ISLNK(StatusOf(link).st_mode)) << "the link stays";
    EXPECT_EQ(StatusOf(target).st_uid, c.targetOwner);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // With one owner for link and target, the store reads BBT=1, writes the new value through the
    // link, and reports nothing.
    if (c.linkOwner == c.targetOwner) {
        EXPECT_EQ(read, 1);
        EXPECT_EQ(file.readAll(), "[Global]\nBBT=753951\n");
        EXPECT_EQ(why.str(), "");
        return;
    }
    // With different owners, nothing was read, the target keeps its text, and the reason names the
    // settings path.
    EXPECT_EQ(read, std::nullopt);
    EXPECT_EQ(file.readAll(), before);
    EXPECT_NE(why.str().find(settings.toStdString() + " is not used (" + platform::LinkToAnotherUsersFile().message()),
              std::string::npos)
        << why.str();
}

// The two folder cases both use links owned by the user, one to the user's folder and one to
// root's.
INSTANTIATE_TEST_SUITE_P(Owners, SettingsLinkAsRoot,
                         testing::Values(SettingsLink{"UsersToUsers", 65534, 65534},
                                         SettingsLink{"UsersToRoots", 65534, 0}, SettingsLink{"RootsToUsers", 0, 65534},
                                         SettingsLink{"RootsToRoots", 0, 0},
                                         SettingsLink{"UsersFolderToUsers", 65534, 65534, true},
                                         SettingsLink{"UsersFolderToRoots", 65534, 0, true}),
                         [](const testing::TestParamInfo<SettingsLink>& info) { return std::string(info.param.what); });
