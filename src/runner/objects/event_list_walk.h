#pragma once
// The walk every event pass makes: for each object listed for (type, number), its own instances
// from the head, the next node read before the instance is visited (an event may destroy or
// create instances: destroyed ones are only marked and stay in the list, new ones are appended).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/instance.h"
#include "core/slot_map.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/event_lists.h"
#include "runner/objects/game_object.h"
#include "runner/objects/frame_events.h"
#include "runner/objects/object_table.h"

// Instances a pass with this stamp leaves out: marked for destruction, deactivated, or created
// after the pass began.
inline bool EventPass_Skips(const CInstance* instance, uint64_t stamp)
{
    return !instance->IsLive() || static_cast<uint64_t>(instance->creationStamp) > stamp;
}

// How many instances ahead of the visited one a pass's walk asks for their lines, and from how
// many instances of one object on (a smaller object's records stay in the caches from one pass to
// the next). Where an instance keeps its variables in a map, the map, its entries and their cells
// lie elsewhere, each found from the one before: they are asked for in steps, nearer and nearer
// the visit, each once the line that says where it lies has come.
constexpr size_t kEventWalkAhead = 16;
constexpr size_t kEventWalkMapAhead = 10;
constexpr size_t kEventWalkEntriesAhead = 6;
constexpr size_t kEventWalkCellsAhead = 3;
constexpr size_t kEventWalkPrefetchFrom = 2048;
// The largest map whose cells are all asked for.
constexpr int32_t kEventWalkMapCells = 8;

// Asks for the lines of an instance a pass reads first, without waiting: where its variables lie,
// its flags, creation stamp and object index (in a row). The record's first line, which a step
// reads nothing of, is left where it lies.
inline void PrefetchInstance(const CInstance* instance)
{
    __builtin_prefetch(instance->SlotLookupFields());
    __builtin_prefetch(&instance->deactivated);
    __builtin_prefetch(&instance->objectIndex);
}

// The steps of the walk to an instance's variables in a map (after PrefetchInstance).
inline void PrefetchVariableMap(const CInstance* instance)
{
    if (const SlotMap* map = instance->GetSlotMap()) __builtin_prefetch(map);
}

// The map's first line holds its first entries; the lines after it are asked for only where a
// live entry lies beyond them (the map's count says, from the first line).
inline void PrefetchVariableEntries(const CInstance* instance)
{
    const SlotMap* map = instance->GetSlotMap();
    if (map == nullptr || map->Capacity() == 0) return;
    const int32_t cells = std::min(map->Capacity(), kEventWalkMapCells);
    int32_t first = 0;
    if (map->EntriesInside()) {
        int32_t live = 0;
        for (int32_t i = 0; i < SlotMap::kEntriesOnFirstLine && i < cells; ++i) live += map->EntryAt(i).hash != 0;
        if (live == map->Count()) return;
        first = SlotMap::kEntriesOnFirstLine;
    }
    const char* const entries = reinterpret_cast<const char*>(&map->EntryAt(first));
    const size_t bytes = sizeof(SlotMapEntry) * static_cast<size_t>(cells - first);
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(entries + at);
}

// The cells of the live entries, read up to the last live one.
inline void PrefetchVariableCells(const CInstance* instance)
{
    const SlotMap* map = instance->GetSlotMap();
    if (map == nullptr || map->Capacity() > kEventWalkMapCells) return;
    for (int32_t i = 0, live = 0; i < map->Capacity() && live < map->Count(); ++i) {
        if (map->EntryAt(i).hash == 0) continue;
        __builtin_prefetch(map->EntryAt(i).value);
        ++live;
    }
}

// Asks for what the visits of the instances some steps ahead of order[at] read, in a long list.
inline void PrefetchAhead(std::span<const ObjectInstanceList::Placed> order, size_t at)
{
    const size_t size = order.size();
    if (size < kEventWalkPrefetchFrom) return;
    if (at + kEventWalkAhead < size) PrefetchInstance(order[at + kEventWalkAhead].instance);
    if (at + kEventWalkMapAhead < size) PrefetchVariableMap(order[at + kEventWalkMapAhead].instance);
    if (at + kEventWalkEntriesAhead < size) PrefetchVariableEntries(order[at + kEventWalkEntriesAhead].instance);
    if (at + kEventWalkCellsAhead < size) PrefetchVariableCells(order[at + kEventWalkCellsAhead].instance);
}

// Calls visit(instance, object) for every instance of every object listed for (type, number), the
// object the one whose own list holds it (ObjectInstanceList::WalkNextBefore). The list is looked
// up again for each object, so a rebuild during the walk is never read from freed storage.
template <typename Visit>
void ForEachListedInstanceOf(int32_t type, int32_t number, Visit visit)
{
    for (int32_t i = 0; i < Object_Lists_Get(type, number).count; ++i) {
        const CGameObject* object = Object_Get(Object_Lists_Get(type, number).objects[i]);
        if (object == nullptr)
            continue;
        object->Instances().WalkNextBefore([&](CInstance* instance) { visit(instance, *object); }, PrefetchAhead);
    }
}

// The same, visit(instance) alone.
template <typename Visit>
void ForEachListedInstance(int32_t type, int32_t number, Visit visit)
{
    ForEachListedInstanceOf(type, number, [&visit](CInstance* instance, const CGameObject&) { visit(instance); });
}

// A pass's walk: every listed instance the pass with this stamp does not skip and that passes
// `test` gets the event, under the pending-room rule. Each object's handler is found once, for
// all its instances.
template <typename Test>
void EventPass_Walk(int32_t type, int32_t number, uint64_t stamp, Test test)
{
    const CGameObject* found = nullptr;
    CEvent* event = nullptr;
    int32_t owner = -1;
    ForEachListedInstanceOf(type, number, [&](CInstance* instance, const CGameObject& object) {
        if (EventPass_Skips(instance, stamp) || !test(instance))
            return;
        if (&object != found) {
            event = object.FindEvent(type, number, &owner);
            found = &object;
        }
        Event_PerformListed(instance, object, event, owner, type, number);
    });
}

// A pass of its own that gives the event to every listed instance it does not skip.
inline void EventPass_WalkAll(int32_t type, int32_t number)
{
    EventPass_Walk(type, number, EventPass_Begin(), [](CInstance*) { return true; });
}
