/*
 * Makes the process-wide state once, even when several threads call first together.
 */
#include "io/io_process.h"

IoProcess& IoProcess_Get()
{
    static auto* process = new IoProcess;
    return *process;
}
