/*
 * Gives Sprites a fallback in which no sprite exists.
 */
#include "runner/instances/sprite_service.h"
#include "platform/service_slot.h"

namespace {

class NoSprites final : public SpriteService {
public:
    // The inherited FindMasked forwards here, so it answers false too; `out` is left untouched.
    bool Find(int32_t, InstanceSpriteInfo&) override { return false; }
    InstanceSkeleton* MakeSkeleton(int32_t) override { return nullptr; }
    bool PlaybackSpeed(int32_t, float&) override { return false; }
};

NoSprites g_none;

}  // namespace

constinit ServiceSlot<SpriteService> Sprites{"Sprites", g_none};
const ServiceListing g_installedListed{Sprites};
