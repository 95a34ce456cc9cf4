#include "core/process_exit_service.h"
#include "platform/service_slot.h"

#include "platform/process_exit.h"

namespace {

class PlatformExit final : public ProcessExitService {
public:
    void Exit(int code) override { Platform_ExitProcess(code); }
};

PlatformExit g_platformExit;
constinit ServiceSlot<ProcessExitService> g_service{"ProcessExits", g_platformExit, ServiceFallback::TheService};
const ServiceListing g_serviceListed{g_service};

}  // namespace

ProcessExitService& ProcessExits() { return g_service.Get(); }

void ProcessExits_Install(ProcessExitService* service) { g_service.Install(service); }
