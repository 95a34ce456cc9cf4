#pragma once
// The sprites as the instances read them: frames, box, origin, masks, and a new skeleton state for
// a skeleton sprite. The sprite module installs itself here; without it there are no sprites:
// every lookup answers "none" and no skeleton is made.
#include <cstdint>

#include "core/instance_skeleton.h"
#include "platform/service_slot.h"

class SpriteService {
public:
    virtual ~SpriteService() = default;
    // Fills `out` and answers true when sprite `index` exists.
    virtual bool Find(int32_t index, InstanceSpriteInfo& out) = 0;
    // The same, with the sprite's collision masks made ready first (the mask tests ask this way, so a
    // sprite's masks are prepared only once something is tested against them).
    virtual bool FindMasked(int32_t index, InstanceSpriteInfo& out) { return Find(index, out); }
    // A new skeleton state from a skeleton sprite's data, or null.
    virtual InstanceSkeleton* MakeSkeleton(int32_t spriteIndex) = 0;
    // The sprite's playback speed (frames per second of the layer model's animation) in `speed`;
    // false when sprite `index` does not exist.
    virtual bool PlaybackSpeed(int32_t index, float& speed) = 0;
};

// The installed sprites, or the absent ones.
// Installing null puts back the absent sprites.
extern constinit ServiceSlot<SpriteService> Sprites;
