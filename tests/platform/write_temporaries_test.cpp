// A writer killed at any step of an atomic write: whatever it had done by then, the old file is
// whole or the new one is, and what it leaves beside them is nothing or a file the sweep of
// unfinished writes takes. The writer runs in a child process that a seccomp filter kills at the
// named system calls; another filter refuses unnamed files as a file system without them does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNoFilter = 90;
constexpr int kNotKilled = 91;
constexpr int kWriteFailed = 92;

// The low word of an argument of the system call (little-endian).
constexpr uint32_t ArgumentLow(int index) { return uint32_t(offsetof(seccomp_data, args) + sizeof(uint64_t) * size_t(index)); }

// From here on the process is killed as it makes any of the system calls `killedAt`, and, with
// `refuseUnnamed`, an open of an unnamed file fails as where the file system has none.
bool InstallFilter(std::initializer_list<long> killedAt, bool refuseUnnamed)
{
    std::vector<sock_filter> filter;
    filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    for (const long number : killedAt) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(number), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    if (refuseUnnamed) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(SYS_openat), 0, 4));
        filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ArgumentLow(2)));
        filter.push_back(BPF_STMT(BPF_ALU | BPF_AND | BPF_K, uint32_t(O_TMPFILE)));
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(O_TMPFILE), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

std::string ContentsOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WriteTemporariesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(::testing::TempDir()) / ("write_temporaries_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes "new" over the file holding "old" in a child with the filter; the child's status.
    int WriteInChild(const std::string& target, std::initializer_list<long> killedAt, bool refuseUnnamed)
    {
        std::ofstream(target, std::ios::binary) << "old";
        const pid_t writer = fork();
        if (writer == 0) {
            if (!InstallFilter(killedAt, refuseUnnamed)) _exit(kNoFilter);
            _exit(File_WriteAtomic(target, "new", 3) ? kNotKilled : kWriteFailed);
        }
        int status = -1;
        EXPECT_GT(writer, 0);
        if (writer > 0) {
            EXPECT_EQ(waitpid(writer, &status, 0), writer);
        }
        return status;
    }
    int FreshFilesLeft() const
    {
        int left = 0;
        for (const auto& entry : fs::directory_iterator(folder)) left += File_IsWriteTemporary(entry.path().string()) ? 1 : 0;
        return left;
    }

    fs::path folder;
};

TEST_F(WriteTemporariesTest, AWriterKilledAtAnyStepLeavesNothingOrAFileTheSweepTakes)
{
    const int unnamed = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed < 0) GTEST_SKIP() << "the file system of " << folder << " has no unnamed files";
    close(unnamed);
    const std::string shortName = "slot.sav";
    // The longest name the folder holds: its fresh file's name is cut to fit.
    const std::string longestName(size_t(pathconf(folder.c_str(), _PC_NAME_MAX)), 'k');
    const struct {
        const char* step;
        std::initializer_list<long> calls;
        bool leavesFreshFile;
    } cases[] = {
        {"making the fresh file", {SYS_openat}, false},
        {"locking it", {SYS_flock}, false},
        {"giving it the writing mode", {SYS_fchmod}, false},
        {"writing it", {SYS_write}, false},
        {"syncing it", {SYS_fsync}, false},
        {"naming it", {SYS_linkat}, false},
        {"renaming it into place", {SYS_rename, SYS_renameat, SYS_renameat2}, true},
        {"closing it in its place", {SYS_close}, false},
    };
    for (const std::string& name : {shortName, longestName}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.step) + ", a name of " + std::to_string(name.size()));
            const fs::path target = folder / name;
            const int status = WriteInChild(target.string(), c.calls, false);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            EXPECT_EQ(WTERMSIG(status), SIGSYS);
            const std::string contents = ContentsOf(target);
            EXPECT_TRUE(contents == "old" || contents == "new") << contents;
            const int left = FreshFilesLeft();
            EXPECT_EQ(left, c.leavesFreshFile ? 1 : 0);
            EXPECT_EQ(Directory_RemoveWriteTemporaries(folder.string(), 0), left) << "the sweep takes what was left";
            EXPECT_EQ(FreshFilesLeft(), 0);
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
            fs::remove(target);
        }
    }
}

// Where the file system has no unnamed files, the fresh file is named from its making on: the
// write still puts the new contents in place, with a created file's usual mode, and leaves nothing.
TEST_F(WriteTemporariesTest, WithoutUnnamedFilesTheWriteGoesThroughANamedFreshFile)
{
    const fs::path target = folder / "slot.sav";
    const int status = WriteInChild(target.string(), {}, true);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kNotKilled) << "90 no filter, 92 the write failed";
    EXPECT_EQ(ContentsOf(target), "new");
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(target).permissions()), 0666 & ~mask);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // Killed while it writes, that writer leaves its fresh file, which the sweep takes.
    const int killed = WriteInChild(target.string(), {SYS_write}, true);
    ASSERT_TRUE(WIFSIGNALED(killed));
    EXPECT_EQ(ContentsOf(target), "old");
    EXPECT_EQ(FreshFilesLeft(), 1);
    EXPECT_EQ(Directory_RemoveWriteTemporaries(folder.string(), 0), 1);
}

}  // namespace
