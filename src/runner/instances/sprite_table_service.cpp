/*
 * Answers the instances' sprite questions from the sprite table, looking the index up anew on each
 * call and keeping nothing between calls.
 */
#include "runner/instances/sprite_table_service.h"

#include "draw/sprite_table.h"

namespace {

class TableSprites final : public SpriteService {
public:
    bool Find(int32_t index, InstanceSpriteInfo& out) override { return Fill(index, out, false); }
    bool FindMasked(int32_t index, InstanceSpriteInfo& out) override { return Fill(index, out, true); }
    InstanceSkeleton* MakeSkeleton(int32_t index) override
    {
        CSprite* sprite = Sprite_Get(index);
        // A skeleton state needs a sprite whose skeleton data is both present and loaded.
        if (!sprite || !sprite->skeleton || !sprite->skeleton->IsLoaded())
            return nullptr;
        // Every call allocates a new state that is not kept here, so the caller must take
        // ownership.
        return new SkeletonInstance(*sprite->skeleton);
    }
    bool PlaybackSpeed(int32_t index, float& speed) override
    {
        const CSprite* sprite = Sprite_Get(index);
        if (!sprite)
            return false;
        speed = sprite->speed;
        return true;
    }

private:
    // Shared by both lookups, which differ only in withMasks; a missing sprite leaves `out`
    // unchanged.
    static bool Fill(int32_t index, InstanceSpriteInfo& out, bool withMasks)
    {
        CSprite* sprite = Sprite_Get(index);
        if (!sprite)
            return false;
        out = sprite->Info(withMasks);
        return true;
    }
};

TableSprites g_tableSprites;

}  // namespace

SpriteService& Sprites_Table() { return g_tableSprites; }
