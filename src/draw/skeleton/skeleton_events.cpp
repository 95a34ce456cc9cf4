#include "draw/skeleton/skeleton_events.h"

#include "platform/gs_assert.h"

namespace {

class NoSkeletonEvents final : public SkeletonEventService {
public:
    void AnimationUpdate(CInstance*) override { GS_UNWIRED("SkeletonEvents"); }
};

NoSkeletonEvents g_none;
SkeletonEventService* g_installed = &g_none;

}  // namespace

SkeletonEventService& SkeletonEvents() { return *g_installed; }

void SkeletonEvents_Install(SkeletonEventService* service) { g_installed = service != nullptr ? service : &g_none; }
