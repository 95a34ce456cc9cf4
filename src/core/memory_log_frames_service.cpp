#include "core/memory_log_frames_service.h"
#include "platform/service_slot.h"

namespace {

class NoFrames final : public MemoryLogFrameService {
public:
    size_t CallStack(MemoryLogFrame*, size_t) override { return 0; }
};

NoFrames g_noFrames;
constinit ServiceSlot<MemoryLogFrameService> g_service{"MemoryLogFrames", g_noFrames};
const ServiceListing g_serviceListed{g_service};

}  // namespace

MemoryLogFrameService& MemoryLogFrames() { return g_service.Get(); }

void MemoryLogFrames_Install(MemoryLogFrameService* service) { g_service.Install(service); }
