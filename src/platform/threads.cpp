/*
 * Keeps the pthread types in the source file: the mutex is built inside the lock's own bytes, and
 * a thread travels as a 64-bit number with a valid flag.
 */
#include "platform/threads.h"

#include <pthread.h>

#include <new>

static_assert(sizeof(pthread_mutex_t) <= 64, "mutex storage too small");
static_assert(sizeof(pthread_t) <= sizeof(uint64_t), "thread handle too small");

static pthread_mutex_t* AsMutex(unsigned char* storage)
{
    return reinterpret_cast<pthread_mutex_t*>(storage);
}

PlatformRecursiveMutex::PlatformRecursiveMutex()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // The owning thread may lock again without blocking; other threads get in once Unlock has run
    // as often as Lock.
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(new (m_storage) pthread_mutex_t, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

PlatformRecursiveMutex::~PlatformRecursiveMutex() { pthread_mutex_destroy(AsMutex(m_storage)); }

void PlatformRecursiveMutex::Lock() { pthread_mutex_lock(AsMutex(m_storage)); }

void PlatformRecursiveMutex::Unlock() { pthread_mutex_unlock(AsMutex(m_storage)); }

int Platform_StartThread(PlatformThreadHandle& handle, PlatformThreadFunction function, void* argument)
{
    pthread_t thread{};
    int error = pthread_create(&thread, nullptr, function, argument);
    if (error != 0) {
        handle = {};
        return error;
    }
    handle.value = uint64_t(thread);
    handle.valid = true;
    return 0;
}

void Platform_JoinThread(PlatformThreadHandle& handle)
{
    if (!handle.valid) return;
    pthread_join(pthread_t(handle.value), nullptr);
    // Clearing the handle turns a second join on it into a no-op, where pthread_join on an already
    // joined thread is undefined.
    handle = {};
}
