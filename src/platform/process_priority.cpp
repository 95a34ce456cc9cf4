#include "platform/process_priority.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace {

// On Linux each thread has a nice value of its own, named by its thread id.
id_t CurrentThread() { return static_cast<id_t>(syscall(SYS_gettid)); }

}  // namespace

bool Platform_SetThreadNice(int nice) { return setpriority(PRIO_PROCESS, CurrentThread(), nice) == 0; }

int Platform_GetThreadNice()
{
    errno = 0;
    return getpriority(PRIO_PROCESS, CurrentThread());
}

int Platform_ProcessorsAvailable()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // A machine with more CPUs than the set holds answers an error: then it has them all.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::max(1, int(std::thread::hardware_concurrency()));
    return std::max(1, CPU_COUNT(&allowed));
}
