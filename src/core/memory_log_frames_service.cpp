/*
 * Defines the slot that supplies call stacks to the allocation log, with a fallback that reports
 * zero frames.
 */
#include "core/memory_log_frames_service.h"
#include "platform/service_slot.h"

namespace {

class NoFrames final : public MemoryLogFrameService {
public:
    size_t CallStack(MemoryLogFrame*, size_t) override { return 0; }
};

NoFrames g_noFrames;

}  // namespace

constinit ServiceSlot<MemoryLogFrameService> MemoryLogFrames{"MemoryLogFrames", g_noFrames};
const ServiceListing g_serviceListed{MemoryLogFrames};
