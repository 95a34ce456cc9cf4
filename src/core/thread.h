#pragma once
// Named re-entrant mutex, a worker-thread wrapper with a stop request, and the main-thread marker.
#include <atomic>
#include <cstdint>

#include "platform/threads.h"

class Mutex {
public:
    // The name documents the lock for readers; it is not stored.
    explicit Mutex(const char* name);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    bool Lock();
    void Unlock();

private:
    PlatformRecursiveMutex* m_section;
};

class CThread;
using CThreadFunction = int (*)(CThread* thread);

class CThread {
public:
    CThread();
    ~CThread();
    // Stores the function and data and starts the thread; false (with the system error kept)
    // when the thread could not be created.
    bool Start(CThreadFunction function, void* data);
    void WaitForExit();
    // Asks the thread to stop: takes the termination mutex, sets the request, lets go.
    void RequestStop();
    // Read by the thread's function between pieces of work.
    bool StopRequested();
    static void Sleep(int64_t milliseconds);

    bool IsRunning() const { return m_running; }
    int LastError() const { return m_lastError; }
    void* Data() const { return m_data; }
    int Result() const { return m_result; }

private:
    static void* StartRoutine(void* argument);

    PlatformThreadHandle m_handle;
    int m_lastError = 0;
    bool m_stopRequest = false;
    std::atomic<bool> m_running{false};
    void* m_data = nullptr;
    CThreadFunction m_function = nullptr;
    std::atomic<int> m_result{0};
    Mutex m_termMutex{"TermMutex"};
};

// 1 on the runner's main thread (set at start-up), 0 on every worker thread.
void Thread_SetRunnerMarker(bool isMainThread);
bool Thread_IsRunnerThread();
