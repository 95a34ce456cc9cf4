/*
 * Numbers each host as it is constructed, and defines the slot that holds the installed host, with
 * the null host as its default.
 */
#include "script/bytecode/interpreter_host.h"
#include "platform/service_slot.h"
#include "script/script_process.h"

InterpreterHost::InterpreterHost() : m_stamp(++ScriptProcess_Get().interpreterHosts) {}

namespace {
NullInterpreterHost g_nullHost;

}  // namespace

constinit ServiceSlot<InterpreterHost> VM_Host{"InterpreterHost", g_nullHost};
const ServiceListing g_hostListed{VM_Host};
