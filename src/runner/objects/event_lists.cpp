#include "runner/objects/event_lists.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "runner/objects/game_object.h"
#include "runner/load/game_options.h"
#include "runner/objects/object_table.h"
#include "runner/objects/objects_state.h"

namespace {

EventListTable& Table() { return ObjectsState_Get().eventLists; }

std::vector<int32_t> (&Lists())[kEventTypeCount][kEventListNumbers]
{
    Table().used = true;
    return Table().lists;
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
    for (int32_t number = 0; number < Table().filled[type]; ++number)
        Lists()[type][number].clear();
    Table().filled[type] = 0;
}

void ListObject(int32_t type, int32_t number, int32_t object)
{
    Lists()[type][number].push_back(object);
    Table().filled[type] = std::max(Table().filled[type], number + 1);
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
    if (last < 0)
        return;
    // Objects in index order, so each list holds its objects in index order. The numbers an object
    // has are marked in one walk over its chain's slots (FindEvent's answer for each number: for a
    // collision also through the other object's ancestors) instead of a search per number.
    const int32_t objectCount = Object_Count();
    std::vector<uint8_t> marks;
    for (int32_t i = 0; i < objectCount; ++i) {
        const CGameObject* object = Object_Get(i);
        if (object == nullptr)
            continue;
        marks.assign(size_t(last + 1), 0);
        if (!object->MarkPresentEvents(type, marks))
            continue;
        for (int32_t number = 0; number <= last; ++number) {
            bool listed = marks[size_t(number)] != 0;
            if (!listed && type == EventType::Collision)
                if (const CGameObject* other = Object_Get(number)) listed = other->AncestorMarked(marks);
            if (listed)
                ListObject(type, number, i);
        }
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
    const bool flagsOnly = GameOptions_Get().Has(kOptionCollisionTree) && SomeObjectWithoutPhysics();
    const int32_t objectCount = Object_Count();
    // An object collides with j when its chain has a handler for j or for an ancestor of j (as
    // FindEvent finds it): its chain's collision numbers are marked once, then each j is a look-up.
    std::vector<uint8_t> marks;
    for (int32_t i = 0; i < objectCount; ++i) {
        CGameObject* object = Object_Get(i);
        if (object == nullptr)
            continue;
        marks.assign(size_t(objectCount), 0);
        if (!object->MarkPresentEvents(EventType::Collision, marks))
            continue;
        for (int32_t j = 0; j < objectCount; ++j) {
            CGameObject* other = Object_Get(j);
            if (!marks[size_t(j)] && (other == nullptr || !other->AncestorMarked(marks)))
                continue;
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
    if (Table().used) {
        for (int32_t type = 0; type < kEventTypeCount; ++type)
            for (std::vector<int32_t>& list : Table().lists[type])
                std::vector<int32_t>().swap(list);
        std::fill(std::begin(Table().filled), std::end(Table().filled), 0);
        Table().used = false;
    }
    std::vector<CollisionPair>().swap(Pairs());
}

EventObjectList Object_Lists_Get(int32_t type, int32_t number)
{
    if (type < 0 || type >= kEventTypeCount || number < 0 || number >= kEventListNumbers)
        return {};
    const std::vector<int32_t>& list = Table().lists[type][number];
    return EventObjectList{list.data(), static_cast<int32_t>(list.size())};
}

const CollisionPair* Object_Lists_CollisionPairs() { return Pairs().data(); }

int32_t Object_Lists_CollisionPairCount() { return static_cast<int32_t>(Pairs().size()); }
