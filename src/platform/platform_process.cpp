#include "platform/platform_process.h"

PlatformProcess& PlatformProcess_Get()
{
    // Made on first use: service slots list themselves from any source's dynamic initialisation,
    // whichever comes first. Never destroyed: the crash handler, detached loader threads and the
    // destructors of other statics can still read it while the process ends.
    static PlatformProcess* process = new PlatformProcess;
    return *process;
}
