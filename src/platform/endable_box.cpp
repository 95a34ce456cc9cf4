#include "platform/endable_box.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <new>

#include "platform/process_exit.h"

namespace {

// What the termination handler and the fork handler read lives in plain file statics, as the
// termination flag does (platform/process_exit.cpp): a handler may not make or look up a struct.

// Memory shared with the box's process, which is forked from this one: the box's process writes its
// id there as it starts, and the termination handler reads it.
struct BoxShare {
    std::atomic<pid_t> boxProcess;   // 0 until the box's process has started
    std::atomic<int> terminating;    // a termination was asked for since the box began
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "read and written by a signal handler and by another process");

std::atomic<BoxShare*> g_share{nullptr};
// A box is between its Begin and End; the handler acts only then.
std::atomic<bool> g_boxOpen{false};
// This process's id as the box began: the box's process checks that its parent is still it.
pid_t g_boxOwner = 0;
// Set on the thread that shows a box for as long as it does: the fork that starts the box's process
// is made on that thread, and only that fork is the box's.
thread_local bool t_showingBox = false;

// Runs in every child forked from this process, first thing (pthread_atfork); async-signal-safe.
void AtBoxProcessStart()
{
    BoxShare* share = g_share.load();
    if (!t_showingBox || !share) return;
    // The box goes with the thread that waits on it: a process killed outright takes it along.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The box's process does not take the run's termination handler for its own.
    signal(SIGTERM, SIG_DFL);
    struct sigaction interrupt = {};
    if (sigaction(SIGINT, nullptr, &interrupt) == 0 && Platform_IsTerminationHandler(interrupt.sa_handler))
        signal(SIGINT, SIG_DFL);
    share->boxProcess.store(getpid());
    // A termination asked for before the id was there, or a parent gone before the line above.
    if (share->terminating.load() || getppid() != g_boxOwner) _exit(1);
}

BoxShare* Share()
{
    static std::once_flag made;
    std::call_once(made, [] {
        void* page = mmap(nullptr, sizeof(BoxShare), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) return;
        g_share.store(new (page) BoxShare{});
        pthread_atfork(nullptr, nullptr, AtBoxProcessStart);
    });
    return g_share.load();
}

}  // namespace

bool EndableBox_Begin()
{
    if (Platform_TerminationAsked()) return false;
    BoxShare* share = Share();
    if (share) {
        share->boxProcess.store(0);
        share->terminating.store(0);
    }
    g_boxOwner = getpid();
    t_showingBox = true;
    g_boxOpen.store(true);
    // A termination between the first look and the box marked open ended nothing.
    if (Platform_TerminationAsked()) {
        EndableBox_End();
        return false;
    }
    return true;
}

bool EndableBox_End()
{
    g_boxOpen.store(false);
    t_showingBox = false;
    if (BoxShare* share = g_share.load()) share->boxProcess.store(0);
    return !Platform_TerminationAsked();
}

void EndableBox_EndOnTermination()
{
    BoxShare* share = g_share.load();
    if (!g_boxOpen.load() || !share) return;
    share->terminating.store(1);
    const pid_t box = share->boxProcess.load();
    if (box > 0) kill(box, SIGKILL);
}
