#include "core/process_exit_service.h"

#include "platform/process_exit.h"

namespace {

class PlatformExit final : public ProcessExitService {
public:
    void Exit(int code) override { Platform_ExitProcess(code); }
};

PlatformExit g_platformExit;
ProcessExitService* g_service = &g_platformExit;

}  // namespace

ProcessExitService& ProcessExits() { return *g_service; }

void ProcessExits_Install(ProcessExitService* service) { g_service = service ? service : &g_platformExit; }
