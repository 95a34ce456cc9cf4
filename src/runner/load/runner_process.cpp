#include "runner/load/runner_process.h"

RunnerProcess& RunnerProcess_Get()
{
    // Never destroyed: rooms and object lists freed by other statics at exit still reach it.
    static auto* process = new RunnerProcess;
    return *process;
}
