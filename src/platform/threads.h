#pragma once
// Threads and a re-entrant lock over POSIX threads.
#include <cstdint>

class PlatformRecursiveMutex {
public:
    PlatformRecursiveMutex();
    ~PlatformRecursiveMutex();
    PlatformRecursiveMutex(const PlatformRecursiveMutex&) = delete;
    PlatformRecursiveMutex& operator=(const PlatformRecursiveMutex&) = delete;
    void Lock();
    void Unlock();

private:
    alignas(16) unsigned char m_storage[64];
};

using PlatformThreadFunction = void* (*)(void* argument);

struct PlatformThreadHandle {
    uint64_t value = 0;
    bool valid = false;
};

// Starts a thread with the default stack size. Answers 0 or the system error code.
int Platform_StartThread(PlatformThreadHandle& handle, PlatformThreadFunction function, void* argument);
// Waits without a time limit for the thread to end; the handle becomes invalid.
void Platform_JoinThread(PlatformThreadHandle& handle);
