/*
 * Hands out one process-wide object, built once under thread-safe static initialisation.
 */
#include "services/services_process.h"

ServicesProcess& ServicesProcess_Get()
{
    static auto* process = new ServicesProcess;
    return *process;
}
