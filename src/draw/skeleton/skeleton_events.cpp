/*
 * Defines the SkeletonEvents slot with a fallback service that reports each animation update as
 * unwired, and lists the slot during static initialisation.
 */
#include "draw/skeleton/skeleton_events.h"
#include "platform/service_slot.h"

#include "platform/gs_assert.h"

namespace {

class NoSkeletonEvents final : public SkeletonEventService {
public:
    void AnimationUpdate(CInstance*) override { GS_UNWIRED("SkeletonEvents"); }
};

NoSkeletonEvents g_none;

}  // namespace

constinit ServiceSlot<SkeletonEventService> SkeletonEvents{"SkeletonEvents", g_none};
const ServiceListing g_installedListed{SkeletonEvents};
