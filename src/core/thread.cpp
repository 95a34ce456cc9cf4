/*
 * Wraps the platform's threads and locks. Start launches StartRoutine, which clears the runner
 * marker on the new thread, runs the caller's function and stores its result. Stopping is
 * cooperative: RequestStop only sets a flag, which the function must poll through StopRequested.
 */
#include "core/thread.h"

#include "core/core_process.h"

#include "core/core_thread.h"

#include "platform/clock.h"

void Thread_SetRunnerMarker(bool isMainThread) { CoreThread_Get().runnerThread = isMainThread; }

bool Thread_IsRunnerThread() { return CoreThread_Get().runnerThread; }

Mutex::Mutex(const char*) : m_section(new PlatformRecursiveMutex) {}

Mutex::~Mutex() { delete m_section; }

bool Mutex::Lock()
{
    m_section->Lock();
    return true;
}

void Mutex::Unlock() { m_section->Unlock(); }

CThread::CThread() = default;

CThread::~CThread()
{
    if (m_handle.valid) Platform_JoinThread(m_handle);
}

bool CThread::Start(CThreadFunction function, void* data)
{
    // All three are set before the launch, since the new thread may read them, or even finish,
    // before startThread returns.
    m_function = function;
    m_data = data;
    m_running = true;
    int error = CoreProcess_Get().startThread(m_handle, &CThread::StartRoutine, this);
    if (error != 0) {
        m_lastError = error;
        m_running = false;
        return false;
    }
    return true;
}

void* CThread::StartRoutine(void* argument)
{
    auto* thread = static_cast<CThread*>(argument);
    Thread_SetRunnerMarker(false);
    thread->m_result = thread->m_function(thread);
    // Cleared last, so whoever sees IsRunning turn false can read the final Result.
    thread->m_running = false;
    return nullptr;
}

void CThread::WaitForExit() { Platform_JoinThread(m_handle); }

void CThread::RequestStop()
{
    m_termMutex.Lock();
    m_stopRequest = true;
    m_termMutex.Unlock();
}

bool CThread::StopRequested()
{
    m_termMutex.Lock();
    bool stop = m_stopRequest;
    m_termMutex.Unlock();
    return stop;
}

void CThread::Sleep(int64_t milliseconds) { Platform_WaitMillis(milliseconds); }
