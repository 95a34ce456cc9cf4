#pragma once
// A small world of objects and sprites behind the instance seams, for the instance tests.
// Installing it replaces g_InstanceSeams and leaves no room current (EnterRoom makes one); the
// destructor puts the previous seams and current room back.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_record_state.h"
#include "core/instance_seams.h"
#include "core/instance_room_fake.h"

namespace instance_test {

// A sprite with masks held as bit arrays.
struct FakeSprite {
    InstanceSpriteInfo info;
    std::vector<std::vector<uint8_t>> maskBits;
    std::vector<const uint8_t*> maskPointers;

    // Adds a frame mask; `solid` answers whether pixel (u, v) is set.
    template <typename Solid>
    void AddMask(Solid solid)
    {
        std::vector<uint8_t> bits((static_cast<size_t>(info.width) * info.height + 7) / 8, 0);
        for (int32_t v = 0; v < info.height; ++v) {
            for (int32_t u = 0; u < info.width; ++u) {
                if (solid(u, v)) {
                    const size_t bit = static_cast<size_t>(v) * info.width + u;
                    bits[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
                }
            }
        }
        maskBits.push_back(std::move(bits));
        maskPointers.clear();
        for (const auto& mask : maskBits)
            maskPointers.push_back(mask.data());
        info.maskCount = static_cast<int32_t>(maskPointers.size());
        info.masks = maskPointers.data();
    }
};

class FakeWorld {
public:
    FakeWorld()
    {
        s_world = this;
        m_saved = g_InstanceSeams;
        m_savedRoom = g_GameState.currentRoom;
        g_GameState.currentRoom = nullptr;   // between rooms until EnterRoom
        InstanceSeams seams;
        seams.findObject = [](int32_t index, InstanceObjectInfo& out) {
            auto it = s_world->objects.find(index);
            if (it == s_world->objects.end())
                return false;
            out = it->second;
            return true;
        };
        seams.objectAddInstance = [](CGameObject* object, CInstance* instance) {
            s_world->listed[object].push_back(instance);
        };
        seams.objectRemoveInstance = [](CGameObject* object, CInstance* instance) {
            auto& list = s_world->listed[object];
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (*it == instance) {
                    list.erase(it);
                    break;
                }
            }
        };
        seams.findSprite = [](int32_t index, InstanceSpriteInfo& out) {
            auto it = s_world->sprites.find(index);
            if (it == s_world->sprites.end())
                return false;
            out = it->second->info;
            return true;
        };
        seams.markDirty = [](CInstance*) { ++s_world->dirtyCount; };
        seams.updateBox = [](CInstance*, const InstanceBox&) { ++s_world->boxUpdates; };
        seams.forget = [](CInstance* instance) { s_world->forgotten.push_back(instance); };
        seams.queueObjectChanged = [](CInstance* instance) { s_world->objectChanged.push_back(instance); };
        seams.queueDepthChanged = [](CInstance* instance) { s_world->depthChanged.push_back(instance); };
        g_InstanceSeams = seams;
        InstanceRecordState_Reset();
    }
    ~FakeWorld()
    {
        g_InstanceSeams = m_saved;
        InstanceRecordState_Reset();
        room.reset();
        g_GameState.currentRoom = m_savedRoom;
        s_world = nullptr;
    }
    FakeWorld(const FakeWorld&) = delete;
    FakeWorld& operator=(const FakeWorld&) = delete;

    // A room is current and `list` is its active list, until the world ends.
    void EnterRoom(InstanceList& list) { room.emplace(list); }

    // An object definition; its CGameObject is a unique address that is never dereferenced.
    InstanceObjectInfo& AddObject(int32_t index, int32_t sprite, float depth, uint32_t flags)
    {
        InstanceObjectInfo& info = objects[index];
        info.object = reinterpret_cast<CGameObject*>(&m_objectTags[index]);
        info.spriteIndex = sprite;
        info.maskIndex = -1;
        info.depth = depth;
        info.flags = flags;
        return info;
    }
    CGameObject* ObjectOf(int32_t index) { return objects.at(index).object; }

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

    std::map<int32_t, InstanceObjectInfo> objects;
    std::map<int32_t, std::unique_ptr<FakeSprite>> sprites;
    std::map<CGameObject*, std::vector<CInstance*>> listed;
    std::vector<CInstance*> forgotten;
    std::vector<CInstance*> objectChanged;
    std::vector<CInstance*> depthChanged;
    int dirtyCount = 0;
    int boxUpdates = 0;
    std::optional<FakeRoom> room;

private:
    static inline FakeWorld* s_world = nullptr;
    InstanceSeams m_saved;
    CGameRoom* m_savedRoom = nullptr;
    std::map<int32_t, char> m_objectTags;
};

// Instances made in a test are deleted at its end.
using InstancePtr = std::unique_ptr<CInstance>;
inline InstancePtr MakeInstance(float x, float y, int32_t id = 100001, int32_t object = -1, bool add = false)
{
    return InstancePtr(new CInstance(x, y, id, object, add));
}

}  // namespace instance_test
