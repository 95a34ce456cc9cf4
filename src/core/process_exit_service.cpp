/*
 * Ends the process through a replaceable service slot, whose fallback hands the exit code straight
 * to the platform.
 */
#include "core/process_exit_service.h"
#include "platform/service_slot.h"

#include "platform/process_exit.h"

namespace {

class PlatformExit final : public ProcessExitService {
public:
    void Exit(int code) override { Platform_ExitProcess(code); }
};

PlatformExit g_platformExit;

}  // namespace

constinit ServiceSlot<ProcessExitService> ProcessExits{"ProcessExits", g_platformExit, ServiceFallback::TheService};
const ServiceListing g_serviceListed{ProcessExits};
