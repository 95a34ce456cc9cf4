#include "platform/process_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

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
