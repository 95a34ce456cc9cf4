// A writer killed while it makes its fresh file: whatever it had done by then, what it leaves is a
// file the sweep of unfinished writes takes. The writer runs in a child process that a seccomp
// filter kills at the named system call, the first that follows the file's making and the next.
#include <gtest/gtest.h>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/file_system.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNoFilter = 90;
constexpr int kNotKilled = 91;

// From here on the process is killed as it makes system call `number`.
bool KillAtSystemCall(int number)
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(number), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

TEST(WriteTemporariesTest, AWriterKilledAsItMakesItsFreshFileLeavesOneTheSweepTakes)
{
    const struct {
        const char* name;
        int call;
    } cases[] = {{"the lock", SYS_flock}, {"the mode", SYS_fchmod}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = fs::path(::testing::TempDir()) / ("write_temporaries_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string target = (folder / "slot.sav").string();
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            if (!KillAtSystemCall(c.call)) _exit(kNoFilter);
            File_WriteAtomic(target, "saved", 5);
            _exit(kNotKilled);
        }
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        EXPECT_EQ(WTERMSIG(status), SIGSYS);
        int left = 0;
        for (const auto& entry : fs::directory_iterator(folder)) left += File_IsWriteTemporary(entry.path().string()) ? 1 : 0;
        ASSERT_EQ(left, 1) << "the writer was killed before it made its fresh file";
        EXPECT_EQ(Directory_RemoveWriteTemporaries(folder.string(), 0), 1);
        EXPECT_TRUE(fs::is_empty(folder));
        fs::remove_all(folder);
    }
}

}  // namespace
