#include "script/bytecode/interpreter_host.h"
#include "platform/service_slot.h"

namespace {
NullInterpreterHost g_nullHost;
constinit ServiceSlot<InterpreterHost> g_host{"InterpreterHost", g_nullHost};
const ServiceListing g_hostListed{g_host};
}  // namespace

InterpreterHost& VM_Host() { return g_host.Get(); }

void VM_Host_Install(InterpreterHost* host) { g_host.Install(host); }
