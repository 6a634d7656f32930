// Replacing a file whole: names at the system's length limit, temporary files that a
// killed save left behind, saves killed at random points or running at once, and the
// access list of the replaced file.
#include "platform/ReplaceFile.h"

#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testing_support::ReadFileBytes;

class ReplaceFileTest : public testing::Test {
protected:
    std::set<std::string> Entries() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    testing_support::TempFolder folder;
};

// Repeats `piece` up to exactly `bytes` bytes: a name of that length.
std::string NameOf(size_t bytes, const std::string& piece)
{
    std::string name;
    while (name.size() + piece.size() <= bytes)
        name += piece;
    return name + std::string(bytes - name.size(), 'x');
}

struct LongName {
    const char* what;
    std::string name;
};

TEST_F(ReplaceFileTest, NamesUpToTheSystemsLimitAreSavedAndReplaced)
{
    const LongName cases[] = {
        {"241 bytes", NameOf(241, "a")},
        {"242 bytes", NameOf(242, "b")},
        {"250 bytes", NameOf(250, "c")},
        {"255 bytes", NameOf(255, "d")},
        {"255 bytes of two-byte characters", NameOf(255, "\xC3\xA4")},
        {"255 bytes of three-byte characters", NameOf(255, "\xE2\x82\xAC")},
    };
    for (const LongName& c : cases) {
        const fs::path path = folder.Path(c.name);
        ASSERT_TRUE(platform::ReplaceFile(path, "first\n")) << c.what;
        const platform::ReplaceResult replaced = platform::ReplaceFile(path, "second\n");
        EXPECT_TRUE(replaced) << c.what << ": " << replaced.reason.message();
        EXPECT_EQ(ReadFileBytes(path), "second\n") << c.what;
        EXPECT_EQ(Entries(), std::set<std::string>{c.name}) << c.what;
        fs::remove(path);
    }
}

// What may lie beside a target: a temporary file a killed save left behind, or
// something else that only looks like one.
struct Leftover {
    const char* what;
    std::string name;
    mode_t rights = 0600;
    bool saversOwn = true; // else root's, when the save runs as an ordinary user
    bool secondLink = false;
    bool locked = false; // as a running save holds its temporary file
    bool removed = false; // by the next save of "doc.qcf"
};

// The form of a save's temporary files: hidden, marked with the program's name, random.
std::string TemporaryName(const std::string& target, const std::string& random = "0123456789abcdef")
{
    return "." + target + ".r5520-" + random;
}

// Makes `c` in the folder, held by the returned descriptor when it is locked.
int MakeLeftover(const testing_support::TempFolder& folder, const Leftover& c, uid_t saver, int number)
{
    const fs::path path = folder.Write(c.name, "an unfinished save");
    EXPECT_EQ(::chmod(path.c_str(), c.rights), 0);
    EXPECT_EQ(::chown(path.c_str(), c.saversOwn ? saver : 0, static_cast<gid_t>(-1)), 0);
    if (c.secondLink)
        fs::create_hard_link(path, folder.Path("link" + std::to_string(number)));
    if (!c.locked)
        return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(::flock(fd, LOCK_EX), 0);
    return fd;
}

// The clean-up takes only what a save of this program made and no save is writing; a
// person's "doc.qcf.tmp7" is theirs. Run as an ordinary user, who may remove root's
// files in a folder open to all.
TEST_F(ReplaceFileTest, TheNextSaveRemovesOnlyTheLeftoversOfItsOwnSaves)
{
    const bool root = ::geteuid() == 0;
    const uid_t saver = root ? 65534 : ::geteuid();
    const std::string longName = NameOf(255, "L");
    const Leftover cases[] = {
        {"a leftover of its own", TemporaryName("doc.qcf"), 0600, true, false, false, true},
        {"another random part", TemporaryName("doc.qcf", "fedcba9876543210"), 0600, true, false, false, true},
        {"a person's numbered file", "doc.qcf.tmp7"},
        {"a person's dated file", "doc.qcf.tmp2024"},
        {"not hidden", "doc.qcf.r5520-0123456789abcdef"},
        {"a random part too short", TemporaryName("doc.qcf", "0123456789abcde")},
        {"a random part too long", TemporaryName("doc.qcf", "0123456789abcdef0")},
        {"capital letters", TemporaryName("doc.qcf", "0123456789ABCDEF")},
        {"another file's", TemporaryName("other.qcf")},
        {"a longer target's", TemporaryName("doc.qcf2")},
        {"the document's rights, given just before the rename", TemporaryName("doc.qcf", "1111111111111111"), 0664,
         true, false, false, true},
        {"a new file's, with the umask's rights", TemporaryName("doc.qcf", "6666666666666666"), 0644, true, false,
         false, true},
        {"a write-only document's rights", TemporaryName("doc.qcf", "7777777777777777"), 0200, true, false, false,
         true},
        {"root's with the document's rights", TemporaryName("doc.qcf", "8888888888888888"), 0666, false},
        {"two links", TemporaryName("doc.qcf", "2222222222222222"), 0600, true, true},
        {"root's", TemporaryName("doc.qcf", "3333333333333333"), 0600, false},
        {"a running save's", TemporaryName("doc.qcf", "4444444444444444"), 0600, true, false, true},
        {"the long target's, name shortened", TemporaryName(longName.substr(0, 231)), 0600, true, false, false,
         false},
    };
    std::vector<int> locks;
    for (const Leftover& c : cases) {
        if (root || c.saversOwn)
            locks.push_back(MakeLeftover(folder, c, saver, static_cast<int>(locks.size())));
    }
    fs::create_directory(folder.Path(TemporaryName("doc.qcf", "5555555555555555")));
    testing_support::OpenFolderToAll(folder.Path());
    std::set<std::string> left;
    {
        testing_support::AsOrdinaryUser user;
        ASSERT_TRUE(user.Active());
        ASSERT_TRUE(platform::ReplaceFile(folder.Path("doc.qcf"), "saved\n"));
        left = Entries();
        ASSERT_TRUE(platform::ReplaceFile(folder.Path(longName), "saved\n"));
    }
    for (const Leftover& c : cases) {
        if (!root && !c.saversOwn)
            continue; // only root makes a file of another user's
        EXPECT_EQ(left.contains(c.name), !c.removed) << c.what;
    }
    EXPECT_TRUE(left.contains(TemporaryName("doc.qcf", "5555555555555555"))) << "a folder is no leftover of a save";
    EXPECT_FALSE(Entries().contains(TemporaryName(longName.substr(0, 231)))) << "the long target's own leftover";
    for (const int fd : locks) {
        if (fd >= 0)
            ::close(fd);
    }
}

// A system call this process's system refuses from now on, with `error`: always, or
// only when its argument `argument` has one of `flags` set.
struct Refusal {
    int call;
    int error;
    int argument = -1;
    uint32_t flags = 0;
};

// For a child process only: the filter cannot be taken back.
void Refuse(const Refusal& refusal)
{
    std::vector<sock_filter> program{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(refusal.call), 0,
                 static_cast<uint8_t>(refusal.argument < 0 ? 1 : 3)),
    };
    if (refusal.argument >= 0) {
        program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
                                   static_cast<uint32_t>(offsetof(seccomp_data, args) +
                                                         sizeof(uint64_t) * static_cast<size_t>(refusal.argument))));
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, refusal.flags, 0, 1));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<uint32_t>(refusal.error)));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
        ::_exit(3);
}

// A file system that refuses unnamed files, as some do: saves must take the named way.
const Refusal kNoUnnamedFiles{__NR_openat, EOPNOTSUPP, 2, O_TMPFILE & ~O_DIRECTORY};

// Runs `work` in a child process whose system refuses `refusals` first.
template <typename Work>
pid_t Child(Work work, std::initializer_list<Refusal> refusals = {})
{
    const pid_t child = ::fork();
    if (child == 0) {
        for (const Refusal& refusal : refusals)
            Refuse(refusal);
        work();
        ::_exit(0);
    }
    return child;
}

int Wait(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

bool ExitedWell(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// Saves in child processes, with and without unnamed files.
class SavesInChildren : public ReplaceFileTest, public testing::WithParamInterface<bool> {
protected:
    static constexpr size_t kSize = 4 << 20; // long enough to be killed while writing

    template <typename Work>
    pid_t SavingChild(Work work) const
    {
        if (GetParam())
            return Child(work);
        return Child(work, {kNoUnnamedFiles});
    }
};

std::string ParamName(const testing::TestParamInfo<bool>& info)
{
    return info.param ? "UnnamedFiles" : "NamedFilesOnly";
}

// A child saves the document over and over, alternating two texts of one size, and is
// killed at a random point; then another child saves once, as the next run of the
// program would.
class KilledSaves : public SavesInChildren {
protected:
    void KillASavingChild(const fs::path& path, std::chrono::microseconds after) const
    {
        const pid_t child = SavingChild([&] {
            const std::string texts[] = {std::string(kSize, 'a'), std::string(kSize, 'b')};
            for (int round = 0;; ++round)
                (void)platform::ReplaceFile(path, texts[round % 2]);
        });
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(after);
        ::kill(child, SIGKILL);
        Wait(child);
    }
};

TEST_P(KilledSaves, LeaveNothingBesideTheDocumentAfterTheNextSave)
{
    const fs::path path = folder.Path("doc.qcf");
    ASSERT_TRUE(platform::ReplaceFile(path, std::string(kSize, 'a')));
    // A document others may read: a kill just after its temporary file took these rights
    // leaves a file with them, which the next save removes all the same.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delay(0, 40000);
    size_t leftovers = 0;
    for (int kill = 0; kill < 40; ++kill) {
        KillASavingChild(path, std::chrono::microseconds(delay(random)));
        const std::string text = ReadFileBytes(path);
        ASSERT_EQ(text.size(), kSize) << "after kill " << kill;
        ASSERT_EQ(std::ranges::count(text, text.front()), static_cast<long>(kSize)) << "one whole text";
        leftovers = std::max(leftovers, Entries().size() - 1);
    }
    // A save removes what earlier saves of the file left, so a kill leaves at most the
    // temporary file of the save it stopped (with unnamed files only when it falls between
    // naming the whole file and renaming it).
    EXPECT_LE(leftovers, 1u);
    const pid_t next = SavingChild([&] { ::_exit(platform::ReplaceFile(path, "the next save\n") ? 0 : 1); });
    ASSERT_GT(next, 0);
    const int status = Wait(next);
    ASSERT_TRUE(ExitedWell(status)) << status;
    EXPECT_EQ(Entries(), std::set<std::string>{"doc.qcf"}) << leftovers << " left beside it before";
    EXPECT_EQ(ReadFileBytes(path), "the next save\n");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutUnnamedFiles, KilledSaves, testing::Bool(), ParamName);

// Two copies of the program save one document at once, as two windows on one file
// would: every save of each must succeed, and the document stays one whole text.
using TwoCopiesSaving = SavesInChildren;

TEST_P(TwoCopiesSaving, NeitherRemovesTheOthersTemporaryFile)
{
    const fs::path path = folder.Path("doc.qcf");
    ASSERT_TRUE(platform::ReplaceFile(path, "first\n"));
    auto copy = [&](char letter) {
        return SavingChild([&path, letter] {
            const std::string text(64 << 10, letter);
            for (int round = 0; round < 200; ++round) {
                const platform::ReplaceResult saved = platform::ReplaceFile(path, text);
                if (!saved) {
                    std::fprintf(stderr, "save %d of '%c': %s\n", round, letter, saved.reason.message().c_str());
                    ::_exit(1);
                }
            }
        });
    };
    const pid_t first = copy('a');
    const pid_t second = copy('b');
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_TRUE(ExitedWell(Wait(first)));
    EXPECT_TRUE(ExitedWell(Wait(second)));
    const std::string text = ReadFileBytes(path);
    EXPECT_EQ(text.size(), 64u << 10);
    EXPECT_EQ(std::ranges::count(text, text.front()), static_cast<long>(text.size())) << "one whole text";
    EXPECT_EQ(Entries(), std::set<std::string>{"doc.qcf"});
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutUnnamedFiles, TwoCopiesSaving, testing::Bool(), ParamName);

// One entry of an access list as the system keeps it in the file's extended attribute.
struct AclEntry {
    uint16_t tag;
    uint16_t rights;
    uint32_t id = static_cast<uint32_t>(ACL_UNDEFINED_ID);
};

std::string AclBytes(std::initializer_list<AclEntry> entries)
{
    std::string bytes;
    auto put = [&bytes](uint32_t value, int size) {
        for (int byte = 0; byte < size; ++byte)
            bytes += static_cast<char>((value >> (8 * byte)) & 0xFF);
    };
    put(POSIX_ACL_XATTR_VERSION, 4);
    for (const AclEntry& entry : entries) {
        put(entry.tag, 2);
        put(entry.rights, 2);
        put(entry.id, 4);
    }
    return bytes;
}

constexpr char kAclName[] = "system.posix_acl_access";

// The file's access list; empty when it has none.
std::string AclOf(const fs::path& path)
{
    std::string bytes(1024, '\0');
    const ssize_t size = ::getxattr(path.c_str(), kAclName, bytes.data(), bytes.size());
    return size < 0 ? std::string() : bytes.substr(0, static_cast<size_t>(size));
}

mode_t RightsOf(const fs::path& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

// "nobody" may read and write the document; its group only read it; the mask lets both.
// The mode's group bits show the mask: rw-.
class DocumentWithAnAccessList : public ReplaceFileTest {
protected:
    void SetUp() override
    {
        path = folder.Write("doc.qcf", "previous\n");
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        if (::setxattr(path.c_str(), kAclName, acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "this file system keeps no access lists: " << std::strerror(errno);
        ASSERT_EQ(RightsOf(path), 0664u);
        testing_support::OpenFolderToAll(folder.Path());
    }

    static bool NobodyMayWrite(const fs::path& path)
    {
        testing_support::AsOrdinaryUser nobody;
        return nobody.Active() && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
    }

    const std::string acl = AclBytes({{ACL_USER_OBJ, ACL_READ | ACL_WRITE},
                                      {ACL_USER, ACL_READ | ACL_WRITE, 65534},
                                      {ACL_GROUP_OBJ, ACL_READ},
                                      {ACL_MASK, ACL_READ | ACL_WRITE},
                                      {ACL_OTHER, ACL_READ}});
    fs::path path;
};

TEST_F(DocumentWithAnAccessList, KeepsItThroughASave)
{
    ASSERT_TRUE(NobodyMayWrite(path));
    ASSERT_TRUE(platform::ReplaceFile(path, "saved\n"));
    EXPECT_EQ(ReadFileBytes(path), "saved\n");
    EXPECT_EQ(AclOf(path), acl);
    EXPECT_EQ(RightsOf(path), 0664u);
    EXPECT_TRUE(NobodyMayWrite(path)) << "the named user keeps the right to write";
}

// Where the new file cannot take the list, no one gains a right: the owning group keeps
// what it had (read), and not the mask's write.
TEST_F(DocumentWithAnAccessList, WhereTheNewFileCannotTakeItNoRightWidens)
{
    const pid_t child = Child([&] { ::_exit(platform::ReplaceFile(path, "saved\n") ? 0 : 1); },
                              {{__NR_fsetxattr, EOPNOTSUPP}});
    ASSERT_GT(child, 0);
    ASSERT_TRUE(ExitedWell(Wait(child)));
    EXPECT_EQ(ReadFileBytes(path), "saved\n");
    EXPECT_EQ(AclOf(path), "");
    EXPECT_EQ(RightsOf(path), 0644u);
}

// A file without a list gets none from a folder whose default list would give one: the
// replaced file's rights, no more.
TEST_F(ReplaceFileTest, AFileWithoutAnAccessListGetsNoneFromItsFolder)
{
    const fs::path path = folder.Write("doc.qcf", "previous\n");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    const std::string inherited = AclBytes({{ACL_USER_OBJ, ACL_READ | ACL_WRITE},
                                            {ACL_USER, ACL_READ | ACL_WRITE, 65534},
                                            {ACL_GROUP_OBJ, ACL_READ},
                                            {ACL_MASK, ACL_READ | ACL_WRITE},
                                            {ACL_OTHER, ACL_READ}});
    if (::setxattr(folder.Path().c_str(), "system.posix_acl_default", inherited.data(), inherited.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no access lists: " << std::strerror(errno);
    ASSERT_TRUE(platform::ReplaceFile(path, "saved\n"));
    EXPECT_EQ(AclOf(path), "");
    EXPECT_EQ(RightsOf(path), 0600u);
}

} // namespace

namespace {

constexpr uid_t kOwner = 1; // "daemon": the document's owner
constexpr gid_t kOwnersGroup = 1;
constexpr uid_t kSaver = 65534; // "nobody": AsOrdinaryUser's rights
constexpr gid_t kSaversGroup = 65534;

// Whether `user` (with `group` as their only group) may read and write `path`, asked in
// a child process that takes their rights for good.
bool MayReadAndWrite(uid_t user, gid_t group, const fs::path& path)
{
    const pid_t child = Child([&] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 ||
            ::setresuid(user, user, user) != 0)
            ::_exit(2);
        ::_exit(::access(path.c_str(), R_OK | W_OK) == 0 ? 0 : 1);
    });
    return ExitedWell(Wait(child));
}

// A document one user owns and shares with another, who saves it.
struct SharedDocument {
    const char* what;
    uid_t owner;
    gid_t group;
    mode_t rights;
    bool accessList; // names the saver with read and write
    bool saved; // else refused, the file as it was
    bool inPlace; // the same file written over, where a new one could not keep owner and group
};

class SavingASharedDocument : public ReplaceFileTest, public testing::WithParamInterface<SharedDocument> {};

TEST_P(SavingASharedDocument, NeverTakesItFromItsOwner)
{
    const SharedDocument& c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root makes files of two users";
    const fs::path path = folder.Write("doc.qcf", "previous\n");
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.rights), 0);
    const std::string acl = AclBytes({{ACL_USER_OBJ, ACL_READ | ACL_WRITE},
                                      {ACL_USER, ACL_READ | ACL_WRITE, kSaver},
                                      {ACL_GROUP_OBJ, ACL_READ},
                                      {ACL_MASK, ACL_READ | ACL_WRITE},
                                      {ACL_OTHER, 0}});
    if (c.accessList && ::setxattr(path.c_str(), kAclName, acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no access lists: " << std::strerror(errno);
    testing_support::OpenFolderToAll(folder.Path());
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    platform::ReplaceResult result;
    {
        testing_support::AsOrdinaryUser saver;
        ASSERT_TRUE(saver.Active());
        result = platform::ReplaceFile(path, "saved\n");
    }
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, c.owner) << c.what;
    EXPECT_EQ(after.st_gid, c.group) << c.what;
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << c.what;
    EXPECT_EQ(AclOf(path), c.accessList ? acl : std::string()) << c.what;
    EXPECT_EQ(Entries(), std::set<std::string>{"doc.qcf"}) << c.what;
    if (c.saved) {
        EXPECT_TRUE(result) << c.what << ": " << result.reason.message();
        EXPECT_EQ(ReadFileBytes(path), "saved\n") << c.what;
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace) << c.what;
    } else {
        EXPECT_EQ(result.stage, platform::ReplaceResult::Stage::Open) << c.what;
        EXPECT_EQ(ReadFileBytes(path), "previous\n") << c.what;
    }
    if (c.owner != kSaver && (c.rights & S_IRUSR)) {
        EXPECT_TRUE(MayReadAndWrite(c.owner, c.group, path)) << c.what << ": the owner keeps their document";
    }
}

// Writing over the shared file fails part-way (here its end cannot be cut): the old text
// goes back, and the failure is told.
TEST_F(ReplaceFileTest, AFailedWriteOverASharedDocumentPutsTheOldTextBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root makes files of two users";
    const fs::path path = folder.Write("doc.qcf", "the previous text\n");
    ASSERT_EQ(::chown(path.c_str(), kOwner, kOwnersGroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    testing_support::OpenFolderToAll(folder.Path());
    const pid_t child = Child(
        [&] {
            testing_support::AsOrdinaryUser saver;
            const platform::ReplaceResult saved = platform::ReplaceFile(path, "saved\n");
            ::_exit(saver.Active() && saved.stage == platform::ReplaceResult::Stage::Write ? 0 : 1);
        },
        {{__NR_ftruncate, EIO}});
    ASSERT_GT(child, 0);
    EXPECT_TRUE(ExitedWell(Wait(child))) << "the save fails and says so";
    EXPECT_EQ(ReadFileBytes(path), "the previous text\n");
    EXPECT_EQ(Entries(), std::set<std::string>{"doc.qcf"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavingASharedDocument,
    testing::Values(
        SharedDocument{"AnotherUsersThroughItsAccessList", kOwner, kOwnersGroup, 0660, true, true, true},
        SharedDocument{"AnotherUsersOpenToAll", kOwner, kOwnersGroup, 0666, false, true, true},
        SharedDocument{"TheSaversOwnInAGroupTheyAreNotIn", kSaver, kOwnersGroup, 0664, false, true, true},
        SharedDocument{"TheSaversOwnInTheirGroup", kSaver, kSaversGroup, 0644, false, true, false},
        SharedDocument{"AnotherUsersTheSaverMayWriteButNotRead", kOwner, kOwnersGroup, 0602, false, false, false}),
    [](const testing::TestParamInfo<SharedDocument>& info) { return std::string(info.param.what); });

} // namespace
