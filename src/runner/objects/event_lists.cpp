#include "runner/objects/event_lists.h"

#include <vector>

#include "runner/objects/game_object.h"
#include "runner/app/game_options.h"
#include "runner/objects/object_table.h"
#include "runner/objects/objects_state.h"

namespace {

// Per event type and number, the indices of the objects that have that event. Until first asked
// for, the table is never touched, so a reset before any list is built costs nothing.
struct EventListTable {
    std::vector<int32_t> lists[kEventTypeCount][kEventListNumbers];
    bool used = false;
};
EventListTable g_eventLists;

std::vector<int32_t> (&Lists())[kEventTypeCount][kEventListNumbers]
{
    g_eventLists.used = true;
    return g_eventLists.lists;
}
std::vector<CollisionPair>& Pairs() { return ObjectsState_Get().collisionPairs; }

// The highest number listed per type; -1 for a type that is never listed.
constexpr int32_t kLastListedNumber[kEventTypeCount] = {
    0,     // create
    0,     // destroy
    12,    // alarm
    16,    // step
    -1,    // collision: found over the pairs
    128,   // keyboard
    128,   // mouse
    128,   // other
    0,     // draw
    128,   // key press
    128,   // key release
    -1,    // 11
};

void ClearType(int32_t type)
{
    for (std::vector<int32_t>& list : Lists()[type])
        list.clear();
}

bool SomeObjectWithoutPhysics()
{
    for (int32_t i = 0; i < Object_Count(); ++i)
        if (const CGameObject* object = Object_Get(i); object != nullptr && object->physicsEnabled == 0)
            return true;
    return false;
}

// Each unordered pair is entered once, in the orientation first found.
bool PairListed(int32_t a, int32_t b)
{
    for (const CollisionPair& pair : Pairs())
        if ((pair.first == a && pair.second == b) || (pair.first == b && pair.second == a))
            return true;
    return false;
}

}  // namespace

void Object_Lists_BuildNumbered(int32_t type, int32_t last)
{
    if (type < 0 || type >= kEventTypeCount)
        return;
    ClearType(type);
    if (last >= kEventListNumbers)
        last = kEventListNumbers - 1;
    // Objects in index order, so each list holds its objects in index order; an object with no
    // event of the type in its chain is in none of them.
    const int32_t objectCount = Object_Count();
    for (int32_t i = 0; i < objectCount; ++i) {
        const CGameObject* object = Object_Get(i);
        if (object == nullptr || !object->HasAnyEvent(type))
            continue;
        for (int32_t number = 0; number <= last; ++number)
            if (object->HasEvent(type, number))
                Lists()[type][number].push_back(i);
    }
}

void Object_Lists_Build()
{
    for (int32_t type = 0; type < kEventTypeCount; ++type) {
        if (kLastListedNumber[type] < 0)
            ClearType(type);
        else
            Object_Lists_BuildNumbered(type, kLastListedNumber[type]);
    }
    Object_Lists_BuildCollisionPairs();
}

void Object_Lists_BuildCollisionPairs()
{
    Pairs().clear();
    const bool flagsOnly = g_GameOptions.Has(kOptionCollisionTree) && SomeObjectWithoutPhysics();
    const int32_t objectCount = Object_Count();
    for (int32_t i = 0; i < objectCount; ++i) {
        CGameObject* object = Object_Get(i);
        if (object == nullptr || !object->HasAnyEvent(EventType::Collision))
            continue;
        for (int32_t j = 0; j < objectCount; ++j) {
            if (!object->HasEvent(EventType::Collision, j))
                continue;
            CGameObject* other = Object_Get(j);
            object->flags |= ObjectFlag::InCollisionPairs;
            if (other != nullptr)
                other->flags |= ObjectFlag::InCollisionPairs;
            if (flagsOnly)
                continue;
            if (!PairListed(i, j))
                Pairs().push_back(CollisionPair{i, j, object, other, 1});
        }
    }
}

void Object_Lists_Free()
{
    if (g_eventLists.used) {
        for (int32_t type = 0; type < kEventTypeCount; ++type)
            for (std::vector<int32_t>& list : g_eventLists.lists[type])
                std::vector<int32_t>().swap(list);
        g_eventLists.used = false;
    }
    std::vector<CollisionPair>().swap(Pairs());
}

EventObjectList Object_Lists_Get(int32_t type, int32_t number)
{
    if (type < 0 || type >= kEventTypeCount || number < 0 || number >= kEventListNumbers)
        return {};
    const std::vector<int32_t>& list = g_eventLists.lists[type][number];
    return EventObjectList{list.data(), static_cast<int32_t>(list.size())};
}

const CollisionPair* Object_Lists_CollisionPairs() { return Pairs().data(); }

int32_t Object_Lists_CollisionPairCount() { return static_cast<int32_t>(Pairs().size()); }
