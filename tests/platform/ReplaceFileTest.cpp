// Replacing a file whole: names at the system's length limit, temporary files that a
// killed save left behind, and saves killed at random points.
#include "platform/ReplaceFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>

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

// What a save killed part-way may have left beside a target.
struct Leftover {
    const char* what;
    std::string name;
    bool removed; // by the next save of "doc.qcf"
};

TEST_F(ReplaceFileTest, TheNextSaveRemovesTheTemporaryFilesOfItsTargetOnly)
{
    const std::string longName = NameOf(255, "L");
    const Leftover cases[] = {
        {"a short number", "doc.qcf.tmp1", true},
        {"the largest number", "doc.qcf.tmp4294967295", true},
        {"no number", "doc.qcf.tmp", false},
        {"a letter after the number", "doc.qcf.tmp12x", false},
        {"eleven digits", "doc.qcf.tmp12345678901", false},
        {"another file's", "other.qcf.tmp5", false},
        {"a name the target's begins with", "doc.tmp7", false},
        {"a longer target's", "doc.qcf2.tmp8", false},
        {"the long target's, name shortened", longName.substr(0, 241) + ".tmp99", false},
    };
    for (const Leftover& c : cases)
        folder.Write(c.name, "an unfinished save");
    fs::create_directory(folder.Path("doc.qcf.tmp77"));
    ASSERT_TRUE(platform::ReplaceFile(folder.Path("doc.qcf"), "saved\n"));
    const std::set<std::string> left = Entries();
    for (const Leftover& c : cases)
        EXPECT_EQ(left.contains(c.name), !c.removed) << c.what;
    EXPECT_TRUE(left.contains("doc.qcf.tmp77")) << "a folder is no leftover of a save";

    ASSERT_TRUE(platform::ReplaceFile(folder.Path(longName), "saved\n"));
    EXPECT_FALSE(Entries().contains(longName.substr(0, 241) + ".tmp99")) << "the long target's own leftover";
}

// Makes this process's file system refuse unnamed files, as some do: its saves must
// take the named way. For a child process only; the filter cannot be taken back.
void RefuseUnnamedFiles()
{
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
        ::_exit(3);
}

// A child saves the document over and over, alternating two texts of one size, and is
// killed at a random point; then another child saves once, as the next run of the
// program would. With and without unnamed files.
class KilledSaves : public ReplaceFileTest, public testing::WithParamInterface<bool> {
protected:
    static constexpr size_t kSize = 4 << 20; // long enough to be killed while writing

    bool UnnamedFiles() const { return GetParam(); }

    template <typename Work>
    pid_t Child(Work work) const
    {
        const pid_t child = ::fork();
        if (child == 0) {
            if (!UnnamedFiles())
                RefuseUnnamedFiles();
            work();
            ::_exit(0);
        }
        return child;
    }

    static int Wait(pid_t child)
    {
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    void KillASavingChild(const fs::path& path, std::chrono::microseconds after) const
    {
        const pid_t child = Child([&] {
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
    const pid_t next = Child([&] { ::_exit(platform::ReplaceFile(path, "the next save\n") ? 0 : 1); });
    ASSERT_GT(next, 0);
    const int status = Wait(next);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Entries(), std::set<std::string>{"doc.qcf"}) << leftovers << " left beside it before";
    EXPECT_EQ(ReadFileBytes(path), "the next save\n");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutUnnamedFiles, KilledSaves, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "UnnamedFiles" : "NamedFilesOnly");
                         });

} // namespace
