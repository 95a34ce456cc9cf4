/*
 * Runs real worker threads to check what a thread hands back, how it is stopped, how a failed
 * start is reported, and that a mutex can be locked again by its holder. Workers reach the test's
 * data through the pointer given to Start, so that data must live until WaitForExit returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

#include "core/core_process.h"
#include "core/thread.h"

struct CThreadTestAccess {
    static void FailCreation(int error)
    {
        // Static so that the lambda can read it without a capture, which lets it stand in for a
        // plain function.
        static int s_error;
        s_error = error;
        CoreProcess_Get().startThread = [](PlatformThreadHandle&, PlatformThreadFunction, void*) { return s_error; };
    }
    static void Restore() { CoreProcess_Get().startThread = Platform_StartThread; }
};

namespace {

TEST(CThreadTest, RunsFunctionWithDataOnAWorkerThread)
{
    Thread_SetRunnerMarker(true);
    struct Seen {
        // Starts as true so that the later check fails unless the worker really stored its own,
        // unset marker.
        bool markerOnWorker = true;
        int value = 0;
    } seen;
    CThread thread;
    ASSERT_TRUE(thread.Start(
        [](CThread* self) {
            auto* s = static_cast<Seen*>(self->Data());
            s->markerOnWorker = Thread_IsRunnerThread();
            s->value = 42;
            return 7;
        },
        &seen));
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.Result(), 7);
    EXPECT_EQ(seen.value, 42);
    EXPECT_FALSE(seen.markerOnWorker);
    EXPECT_TRUE(Thread_IsRunnerThread());
    // The marker stays with the test's thread, which goes on to run other tests, so it is cleared
    // here.
    Thread_SetRunnerMarker(false);
}

TEST(CThreadTest, StopRequestEndsALoopingWorker)
{
    std::atomic<int> rounds{0};
    CThread thread;
    ASSERT_TRUE(thread.Start(
        [](CThread* self) {
            auto* r = static_cast<std::atomic<int>*>(self->Data());
            while (!self->StopRequested()) {
                ++*r;
                CThread::Sleep(1);
            }
            return 0;
        },
        &rounds));
    while (rounds.load() == 0) CThread::Sleep(1);
    // The worker has finished at least one round by now, so the request reaches a loop that is
    // already running.
    thread.RequestStop();
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsRunning());
}

TEST(CThreadTest, FailedCreationKeepsTheSystemError)
{
    CThreadTestAccess::FailCreation(EAGAIN);
    CThread thread;
    bool started = thread.Start([](CThread*) { return 0; }, nullptr);
    // Put back before the checks, because the replacement is process-wide and would make later
    // starts fail too.
    CThreadTestAccess::Restore();
    EXPECT_FALSE(started);
    EXPECT_EQ(thread.LastError(), EAGAIN);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(MutexTest, IsReentrantForItsHolder)
{
    Mutex mutex("TestMutex");
    EXPECT_TRUE(mutex.Lock());
    EXPECT_TRUE(mutex.Lock());
    mutex.Unlock();
    mutex.Unlock();
    // A second thread is needed to show that two unlocks undo two locks, since the holder could
    // lock again either way. With one lock left over, the worker would block and WaitForExit would
    // not return.
    std::atomic<bool> took{false};
    CThread other;
    ASSERT_TRUE(other.Start(
        [](CThread* self) {
            auto* pair = static_cast<std::pair<Mutex*, std::atomic<bool>*>*>(self->Data());
            pair->first->Lock();
            pair->second->store(true);
            pair->first->Unlock();
            return 0;
        },
        new std::pair<Mutex*, std::atomic<bool>*>(&mutex, &took)));
    other.WaitForExit();
    // Freed only after the worker has ended, as it uses the pair up to its Unlock.
    delete static_cast<std::pair<Mutex*, std::atomic<bool>*>*>(other.Data());
    EXPECT_TRUE(took.load());
}

}  // namespace
