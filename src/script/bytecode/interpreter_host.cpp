#include "script/bytecode/interpreter_host.h"

namespace {
NullInterpreterHost g_nullHost;
InterpreterHost* g_host = &g_nullHost;
}  // namespace

InterpreterHost& VM_Host() { return *g_host; }

void VM_Host_Install(InterpreterHost* host) { g_host = host != nullptr ? host : &g_nullHost; }
