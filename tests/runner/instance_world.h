#pragma once
// A small world for the instance tests: object definitions in the runner's object table, sprites
// behind the sprite service (masks of one byte per pixel, skeletons from a test's maker) and an absent
// collision tree that counts what it is told. Making the world installs both services; the
// destructor puts the absent ones back and frees the object table it made.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/instance.h"
#include "runner/instances/collision_tree_service.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/instances/sprite_service.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"

namespace instance_test {

// A sprite with masks of one byte per pixel.
struct FakeSprite {
    InstanceSpriteInfo info;
    float playbackSpeed = 30.0f;
    std::vector<std::vector<uint8_t>> maskBits;
    std::vector<const uint8_t*> maskPointers;

    // Adds a frame mask; `solid` answers whether pixel (u, v) is set.
    template <typename Solid>
    void AddMask(Solid solid)
    {
        std::vector<uint8_t> bits(static_cast<size_t>(info.width) * info.height, 0);
        for (int32_t v = 0; v < info.height; ++v) {
            for (int32_t u = 0; u < info.width; ++u)
                bits[static_cast<size_t>(v) * info.width + u] = solid(u, v) ? 1 : 0;
        }
        maskBits.push_back(std::move(bits));
        maskPointers.clear();
        for (const auto& mask : maskBits)
            maskPointers.push_back(mask.data());
        info.maskCount = static_cast<int32_t>(maskPointers.size());
        info.masks = maskPointers.data();
    }
};

class FakeWorld final : public SpriteService {
public:
    FakeWorld() : m_previousSprites(&Sprites()), m_previousTree(&CollisionTree())
    {
        Sprites.Install(this);
        CollisionTree.Install(&tree);
    }
    ~FakeWorld() override
    {
        CollisionTree.Install(m_previousTree);
        Sprites.Install(m_previousSprites);
        if (m_madeTable)
            Object_FreeAll();
    }
    FakeWorld(const FakeWorld&) = delete;
    FakeWorld& operator=(const FakeWorld&) = delete;

    bool Find(int32_t index, InstanceSpriteInfo& out) override
    {
        auto it = sprites.find(index);
        if (it == sprites.end())
            return false;
        out = it->second->info;
        return true;
    }
    InstanceSkeleton* MakeSkeleton(int32_t spriteIndex) override
    {
        return makeSkeleton != nullptr ? makeSkeleton(spriteIndex) : nullptr;
    }
    bool PlaybackSpeed(int32_t index, float& speed) override
    {
        auto it = sprites.find(index);
        if (it == sprites.end())
            return false;
        speed = it->second->playbackSpeed;
        return true;
    }

    // Object `index` of the object table (a fresh table on the first call; the objects below it
    // are empty ones) with the given sprite, depth and flags (bit 0 solid, 1 visible, 2 persistent).
    CGameObject& AddObject(int32_t index, int32_t sprite, float depth, uint32_t flags)
    {
        if (!m_madeTable) {
            Object_Init();
            m_madeTable = true;
        }
        while (Object_Count() <= index)
            Object_Add();
        CGameObject& object = *Object_Get(index);
        object.spriteIndex = sprite;
        object.maskIndex = -1;
        object.depth = static_cast<int32_t>(depth);
        object.flags = flags;
        return object;
    }
    CGameObject* ObjectOf(int32_t index) { return Object_Get(index); }
    // The instances in the object's own list, in the order they joined.
    std::vector<CInstance*> Listed(int32_t index)
    {
        std::vector<CInstance*> listed;
        for (auto* node = Object_Get(index)->Instances().First(); node != nullptr; node = node->next)
            listed.push_back(node->instance);
        return listed;
    }

    // A width x height sprite with the given box and origin, not precise, no masks.
    FakeSprite& AddSprite(int32_t index, int32_t width, int32_t height, InstanceBox box, int32_t originX,
                          int32_t originY, int32_t frames = 1)
    {
        auto sprite = std::make_unique<FakeSprite>();
        sprite->info.frameCount = frames;
        sprite->info.width = width;
        sprite->info.height = height;
        sprite->info.box = box;
        sprite->info.originX = originX;
        sprite->info.originY = originY;
        FakeSprite& result = *sprite;
        sprites[index] = std::move(sprite);
        return result;
    }

    // No tree to search; counts the dirty marks and re-filings and records the removals.
    class CountingTree final : public CollisionTreeService {
    public:
        bool Present() override { return false; }
        void Refresh() override {}
        void Search(const InstanceBox&, TreeVisitor, void*) override {}
        void SearchSegment(int32_t, int32_t, int32_t, int32_t, TreeVisitor, void*) override {}
        int32_t RootLevel() override { return 0; }
        void AddInstance(CInstance*) override {}
        void DeleteTree() override {}
        void RebuildTree() override {}
        void MarkDirty(CInstance*) override { ++dirtyCount; }
        void UpdateBox(CInstance*, const InstanceBox&) override { ++boxUpdates; }
        void RemoveInstance(CInstance* instance) override { removed.push_back(instance); }

        int dirtyCount = 0;
        int boxUpdates = 0;
        std::vector<CInstance*> removed;
    };

    std::map<int32_t, std::unique_ptr<FakeSprite>> sprites;
    InstanceSkeleton* (*makeSkeleton)(int32_t spriteIndex) = nullptr;
    CountingTree tree;

private:
    SpriteService* m_previousSprites;
    CollisionTreeService* m_previousTree;
    bool m_madeTable = false;
};

// Instances made in a test are deleted at its end, through the runner's deletion.
struct InstanceDeleter {
    void operator()(CInstance* instance) const { Instance_Delete(instance); }
};
using InstancePtr = std::unique_ptr<CInstance, InstanceDeleter>;
inline InstancePtr MakeInstance(float x, float y, int32_t id = 100001, int32_t object = -1, bool add = false)
{
    return InstancePtr(Instance_Create(x, y, id, object, add));
}

}  // namespace instance_test
