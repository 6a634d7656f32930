#include "platform/posix/FileInstanceLock.h"

#include "platform/ProgramFiles.h"
#include "platform/RegularFile.h"
#include "tests/support/Unprivileged.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::FileInstanceLock;
using State = platform::InstanceLock::State;

class FileInstanceLockTest : public testing::Test {
protected:
    std::string PathIn(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    QTemporaryDir dir;
};

void MakeFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << path;
    ::close(fd);
}

void MakePipe(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }

// The lock's answer, which must come at once. An answer that waits (an open held by a
// named pipe at the path) fails the test, and a writer opening the pipe then lets the
// waiting open return, so the test ends instead of hanging.
State AcquireAtOnce(FileInstanceLock& lock, const std::string& path)
{
    constexpr auto kAtOnce = std::chrono::seconds(2);
    std::future<State> answer = std::async(std::launch::async, [&lock] { return lock.Acquire(); });
    if (answer.wait_for(kAtOnce) == std::future_status::ready)
        return answer.get();
    ADD_FAILURE() << "the lock waits for a writer to '" << path << "'";
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    const State state = answer.get();
    if (writer >= 0)
        ::close(writer);
    return state;
}

} // namespace

TEST_F(FileInstanceLockTest, TheFirstHolderIsFirstAndKeepsItsAnswer)
{
    FileInstanceLock lock(PathIn("app.lock"));
    EXPECT_EQ(lock.Acquire(), State::First);
    EXPECT_EQ(lock.Acquire(), State::First);
    EXPECT_EQ(lock.ErrorText(), "");
}

TEST_F(FileInstanceLockTest, AnotherOpenOfTheSameFileIsSecondUntilTheFirstIsGone)
{
    auto first = std::make_unique<FileInstanceLock>(PathIn("app lock #1.lock"));
    ASSERT_EQ(first->Acquire(), State::First);
    FileInstanceLock second(PathIn("app lock #1.lock"));
    EXPECT_EQ(second.Acquire(), State::Second);
    EXPECT_EQ(second.ErrorText(), "");

    first.reset();
    EXPECT_EQ(second.Acquire(), State::Second); // an answer, once given, stays
    FileInstanceLock third(PathIn("app lock #1.lock"));
    EXPECT_EQ(third.Acquire(), State::First);
}

TEST_F(FileInstanceLockTest, LocksOnDifferentFilesDoNotMeet)
{
    FileInstanceLock a(PathIn("a.lock"));
    FileInstanceLock b(PathIn("b.lock"));
    EXPECT_EQ(a.Acquire(), State::First);
    EXPECT_EQ(b.Acquire(), State::First);
}

struct UnusableCase {
    const char* what;
    std::function<std::string(const std::string& dir)> prepare; // answers the lock path
};

class FileInstanceLockUnusable : public FileInstanceLockTest, public testing::WithParamInterface<UnusableCase> {};

TEST_P(FileInstanceLockUnusable, FailsNamingThePath)
{
    const std::string path = GetParam().prepare(dir.path().toStdString());
    FileInstanceLock lock(path);
    EXPECT_EQ(AcquireAtOnce(lock, path), State::Failed);
    EXPECT_NE(lock.ErrorText().find(path), std::string::npos) << lock.ErrorText();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FileInstanceLockUnusable,
    testing::Values(UnusableCase{"MissingFolder", [](const std::string& dir) { return dir + "/none/app.lock"; }},
                    UnusableCase{"FolderIsAFile",
                                 [](const std::string& dir) {
                                     MakeFile(dir + "/plain");
                                     return dir + "/plain/app.lock";
                                 }},
                    UnusableCase{"NamedPipe", [](const std::string& dir) {
                                     MakePipe(dir + "/app.lock");
                                     return dir + "/app.lock";
                                 }}),
    [](const auto& info) { return std::string(info.param.what); });

namespace {

constexpr uid_t kRoot = 0;
constexpr uid_t kUser = 65534; // "nobody", whose rights AsOrdinaryUser takes
constexpr gid_t kUsersGroup = 65534;

struct stat StatusOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// A user's runtime folder, as root's run started with the user's environment sees it.
class UsersRuntimeFolder : public FileInstanceLockTest {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root makes files of two users";
        ASSERT_EQ(::chown(dir.path().toLocal8Bit().constData(), kUser, kUsersGroup), 0);
    }
    const std::string lockPath = PathIn("app.lock");
};

} // namespace

// Root's run takes the lock in the user's folder; the file it makes is the user's, so the
// user's own run starts afterwards.
TEST_F(UsersRuntimeFolder, RootsRunLeavesTheUsersOwnLockFile)
{
    {
        FileInstanceLock root(lockPath);
        ASSERT_EQ(root.Acquire(), State::First) << root.ErrorText();
        EXPECT_EQ(StatusOf(lockPath).st_uid, kUser);
        EXPECT_EQ(StatusOf(lockPath).st_gid, kUsersGroup);
    }
    testing_support::AsOrdinaryUser user;
    ASSERT_TRUE(user.Active());
    FileInstanceLock own(lockPath);
    EXPECT_EQ(own.Acquire(), State::First) << own.ErrorText();
}

// A lock file another user's run left in the user's folder, root's as today's program
// left it: the user's run takes it over unless a running program holds it.
struct LeftLock {
    const char* what;
    mode_t rights; // 0600: the user may not even open it to try its lock
    bool held;
};

class LockFileLeftInTheUsersFolder : public UsersRuntimeFolder, public testing::WithParamInterface<LeftLock> {};

TEST_P(LockFileLeftInTheUsersFolder, IsTakenOverOnlyWhenNoOneHoldsIt)
{
    const LeftLock& c = GetParam();
    MakeFile(lockPath);
    ASSERT_EQ(::chmod(lockPath.c_str(), c.rights), 0);
    const int holder = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    if (c.held) {
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    }
    State state = State::Failed;
    std::string error;
    {
        testing_support::AsOrdinaryUser user;
        ASSERT_TRUE(user.Active());
        FileInstanceLock own(lockPath);
        state = own.Acquire();
        error = own.ErrorText();
    }
    ::close(holder);
    if (c.held) {
        EXPECT_EQ(state, State::Failed) << c.what;
        EXPECT_NE(error.find(lockPath), std::string::npos) << error;
        EXPECT_EQ(StatusOf(lockPath).st_uid, kRoot) << "left as it was";
    } else {
        EXPECT_EQ(state, State::First) << c.what << ": " << error;
        EXPECT_EQ(StatusOf(lockPath).st_uid, kUser) << "made anew by the user";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LockFileLeftInTheUsersFolder,
                         testing::Values(LeftLock{"PrivateAndFree", 0600, false},
                                         LeftLock{"PrivateAndHeld", 0600, true},
                                         LeftLock{"ReadableAndFree", 0644, false},
                                         LeftLock{"ReadableAndHeld", 0644, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// A symbolic link at the lock path of root's run in a user's folder: followed only when
// the link and the file it names belong to one user; else both stay as they are.
struct LockLink {
    const char* what;
    uid_t linkOwner;
    uid_t targetOwner;
};

class LinkAtTheLockPath : public UsersRuntimeFolder, public testing::WithParamInterface<LockLink> {};

TEST_P(LinkAtTheLockPath, IsFollowedOnlyToAFileOfItsOwnOwner)
{
    const LockLink& c = GetParam();
    const std::string target = PathIn("target");
    MakeFile(target);
    ASSERT_EQ(::chown(target.c_str(), c.targetOwner, c.targetOwner == kRoot ? 0 : kUsersGroup), 0);
    ASSERT_EQ(::symlink(target.c_str(), lockPath.c_str()), 0);
    ASSERT_EQ(::lchown(lockPath.c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0);
    FileInstanceLock lock(lockPath);
    const State state = lock.Acquire();
    EXPECT_TRUE(S_ISLNK(StatusOf(lockPath).st_mode));
    EXPECT_EQ(StatusOf(target).st_uid, c.targetOwner);
    if (c.linkOwner == c.targetOwner) {
        EXPECT_EQ(state, State::First) << lock.ErrorText();
        return;
    }
    EXPECT_EQ(state, State::Failed);
    EXPECT_NE(lock.ErrorText().find(platform::LinkToAnotherUsersFile().message()), std::string::npos)
        << lock.ErrorText();
}

INSTANTIATE_TEST_SUITE_P(Owners, LinkAtTheLockPath,
                         testing::Values(LockLink{"UsersToUsers", kUser, kUser}, LockLink{"UsersToRoots", kUser, kRoot},
                                         LockLink{"RootsToUsers", kRoot, kUser},
                                         LockLink{"RootsToRoots", kRoot, kRoot}),
                         [](const auto& info) { return std::string(info.param.what); });

// What stands at the path of an ordinary user's lock (root passes every access check, so
// the test takes an ordinary user's rights): made by another user beforehand, as anyone
// may in the shared /tmp, or by the user. Each is refused at once, saying why.
struct StandInCase {
    const char* what;
    std::function<void(const std::string& path)> make;
    bool madeByTheUser;
    std::string reason;
};

class FileInstanceLockStandIn : public FileInstanceLockTest, public testing::WithParamInterface<StandInCase> {};

TEST_P(FileInstanceLockStandIn, IsRefusedAtOnceForAnOrdinaryUser)
{
    const StandInCase& c = GetParam();
    const std::string path = PathIn("app.lock");
    testing_support::OpenFolderToAll(dir.path().toStdString());
    if (!c.madeByTheUser) {
        c.make(path);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0); // open to everyone, so only the checks refuse it
    }
    testing_support::AsOrdinaryUser ordinary;
    if (!ordinary.Active())
        GTEST_SKIP() << "the rights of an ordinary user cannot be taken here";
    if (c.madeByTheUser)
        c.make(path);
    FileInstanceLock lock(path);
    EXPECT_EQ(AcquireAtOnce(lock, path), State::Failed);
    EXPECT_NE(lock.ErrorText().find(path), std::string::npos) << lock.ErrorText();
    EXPECT_NE(lock.ErrorText().find(c.reason), std::string::npos) << lock.ErrorText();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FileInstanceLockStandIn,
    testing::Values(StandInCase{"AnotherUsersNamedPipe", MakePipe, false, platform::NotARegularFile().message()},
                    StandInCase{"TheUsersOwnNamedPipe", MakePipe, true, platform::NotARegularFile().message()},
                    StandInCase{"AnotherUsersFile", MakeFile, false, "another user's"}),
    [](const auto& info) { return std::string(info.param.what); });

class DefaultInstanceLockPathTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* value = std::getenv("XDG_RUNTIME_DIR"))
            saved = value;
    }
    void TearDown() override
    {
        if (saved)
            ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

    std::optional<std::string> saved;
    const std::string fallback = "/tmp/ktr5520-" + std::to_string(::getuid()) + ".lock";
};

TEST_F(DefaultInstanceLockPathTest, LivesInTheRuntimeFolder)
{
    QTemporaryDir runtime;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
    EXPECT_EQ(platform::DefaultInstanceLockPath(),
              runtime.path().toStdString() + "/Qarn KT-R5520#02 APP Exclusive Mutex.lock");
}

TEST_F(DefaultInstanceLockPathTest, FallsBackToTmpWithoutAUsableRuntimeFolder)
{
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::DefaultInstanceLockPath(), fallback);
    ::setenv("XDG_RUNTIME_DIR", "", 1);
    EXPECT_EQ(platform::DefaultInstanceLockPath(), fallback);
    ::setenv("XDG_RUNTIME_DIR", "/nonexistent/run/user", 1);
    EXPECT_EQ(platform::DefaultInstanceLockPath(), fallback);
}
