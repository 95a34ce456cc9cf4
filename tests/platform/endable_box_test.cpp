// The fatal error's "Code Error" dialog on a real display (Debian's Xvfb), which SDL shows from a
// process of its own: a termination (SIGTERM or SIGINT) asked for while it is open closes it and
// the run goes on to end with the termination still asked for, and a run killed outright takes the
// box's process with it. Each run is a copy of this program that shows the dialog; the test sends the signals.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/error_dialog.h"
#include "platform/process_exit.h"
#include "platform/sdl_library.h"
#include "virtual_display.h"

namespace {

using Clock = std::chrono::steady_clock;

// Set in the copy of this program that shows the dialog.
constexpr const char* kDialogRun = "GS_TEST_DIALOG_RUN";
// The run's answer when the dialog returned with the termination asked for, and when without.
constexpr int kEndedAsAsked = 0;
constexpr int kNoTermination = 3;
constexpr int kNoVideo = 4;

// The dialog run's part: the fatal error's dialog, then the run ends as the game would.
[[noreturn]] void ShowTheDialog()
{
    // A test program started in the background inherits SIGINT ignored; the run starts from the
    // default action, as a game started from a terminal does.
    std::signal(SIGINT, SIG_DFL);
    Platform_CatchTermination();
    // SDL's video started, as the game's window starts it.
    if (Sdl_InitSubSystem(SDL_INIT_VIDEO) != 0) _exit(kNoVideo);
    ErrorDesktop.Install(&ErrorDesktop_Sdl());
    Platform_ShowErrorDialog("a fatal error\nat line 3", false);
    _exit(Platform_TakeTerminationRequest() ? kEndedAsAsked : kNoTermination);
}

std::vector<pid_t> ChildrenOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; in >> child;) children.push_back(child);
    return children;
}

// Ended: no such process, or one that has ended and waits to be reaped.
bool Ended(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

template <class Done>
bool WaitFor(Done done, std::chrono::milliseconds limit)
{
    const Clock::time_point until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class EndableBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv(kDialogRun)) ShowTheDialog();
        display_.emplace(300, "800x600x24");
        ASSERT_TRUE(display_->Running()) << "Xvfb is missing (Debian's xvfb package)";
    }
    void TearDown() override
    {
        if (box_ > 0 && !Ended(box_)) kill(box_, SIGKILL);
        if (run_ > 0) {
            kill(run_, SIGKILL);
            waitpid(run_, nullptr, 0);
        }
    }

    // Starts the dialog run and waits until its box's process shows the box.
    void StartTheDialog()
    {
        const auto dropped = [](const std::string& text) {
            for (const char* name : {"SDL_VIDEODRIVER=", "WAYLAND_DISPLAY=", "DISPLAY=", "DBUS_SESSION_BUS_ADDRESS="})
                if (text.rfind(name, 0) == 0) return true;
            return false;
        };
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
            if (!dropped(*entry)) environment.push_back(*entry);
        environment.push_back("DISPLAY=" + display_->Name());
        // No session bus: SDL's video start would otherwise run its launcher, a process of its own
        // that could pass for the box's.
        environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent");
        environment.push_back(std::string(kDialogRun) + "=1");
        std::vector<char*> envp;
        for (std::string& text : environment) envp.push_back(text.data());
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe";
        std::string filter = std::string("--gtest_filter=") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
        char* argv[] = {self.data(), filter.data(), nullptr};
        ASSERT_EQ(posix_spawn(&run_, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
        ASSERT_TRUE(WaitFor([&] { return !ChildrenOf(run_).empty(); }, std::chrono::seconds(30)))
            << "the dialog run started no box process";
        box_ = ChildrenOf(run_)[0];
        // A box that cannot be shown ends its process at once; this one stays for the player.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ASSERT_FALSE(Ended(box_)) << "the box's process ended by itself: no box was shown";
    }

    std::optional<test_display::VirtualDisplay> display_;
    pid_t run_ = -1;
    pid_t box_ = -1;
};

TEST_F(EndableBoxTest, ATerminationClosesTheDialogAndTheRunEnds)
{
    ASSERT_NO_FATAL_FAILURE(StartTheDialog());
    ASSERT_EQ(kill(run_, SIGTERM), 0);
    int status = -1;
    const bool ended = WaitFor([&] { return waitpid(run_, &status, WNOHANG) == run_; }, std::chrono::seconds(5));
    ASSERT_TRUE(ended) << "one SIGTERM left the run waiting on its dialog";
    run_ = -1;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kEndedAsAsked) << "the termination was lost";
    EXPECT_TRUE(Ended(box_)) << "the dialog stayed";
}

// A terminal's Ctrl+C asks for the same end. Left at its default, SIGINT was taken by SDL's video
// start for a quit event, which no one reads while the box is open.
TEST_F(EndableBoxTest, AnInterruptClosesTheDialogAsATerminationDoes)
{
    ASSERT_NO_FATAL_FAILURE(StartTheDialog());
    ASSERT_EQ(kill(run_, SIGINT), 0);
    int status = -1;
    const bool ended = WaitFor([&] { return waitpid(run_, &status, WNOHANG) == run_; }, std::chrono::seconds(5));
    ASSERT_TRUE(ended) << "one SIGINT left the run waiting on its dialog";
    run_ = -1;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kEndedAsAsked) << "the interrupt was lost";
    EXPECT_TRUE(Ended(box_)) << "the dialog stayed";
}

TEST_F(EndableBoxTest, TheDialogGoesWithARunKilledOutright)
{
    ASSERT_NO_FATAL_FAILURE(StartTheDialog());
    ASSERT_EQ(kill(run_, SIGKILL), 0);
    waitpid(run_, nullptr, 0);
    run_ = -1;
    EXPECT_TRUE(WaitFor([&] { return Ended(box_); }, std::chrono::seconds(5))) << "the dialog outlived its run";
}

}  // namespace
