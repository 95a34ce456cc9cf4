#include "draw/skeleton/skeleton_events.h"
#include "platform/service_slot.h"

#include "platform/gs_assert.h"

namespace {

class NoSkeletonEvents final : public SkeletonEventService {
public:
    void AnimationUpdate(CInstance*) override { GS_UNWIRED("SkeletonEvents"); }
};

NoSkeletonEvents g_none;
constinit ServiceSlot<SkeletonEventService> g_installed{"SkeletonEvents", g_none};
const ServiceListing g_installedListed{g_installed};

}  // namespace

SkeletonEventService& SkeletonEvents() { return g_installed.Get(); }

void SkeletonEvents_Install(SkeletonEventService* service) { g_installed.Install(service); }
