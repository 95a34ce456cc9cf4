/*
 * Keeps the record behind a static pointer, so no destructor runs at exit.
 */
#include "physics/physics_process.h"

PhysicsProcess& PhysicsProcess_Get()
{
    static auto* process = new PhysicsProcess;
    return *process;
}
