#include "core/memory_log_frames_service.h"

namespace {

class NoFrames final : public MemoryLogFrameService {
public:
    size_t CallStack(MemoryLogFrame*, size_t) override { return 0; }
};

NoFrames g_noFrames;
MemoryLogFrameService* g_service = &g_noFrames;

}  // namespace

MemoryLogFrameService& MemoryLogFrames() { return *g_service; }

void MemoryLogFrames_Install(MemoryLogFrameService* service) { g_service = service ? service : &g_noFrames; }
