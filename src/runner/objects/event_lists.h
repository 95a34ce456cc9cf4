#pragma once
// The per-event object lists: for each event type and number, the indices of the objects that
// have that event (their own or inherited), in ascending object index, so that each frame pass
// walks only the objects concerned. Beside them, the list of object pairs with collision events
// between them. Both are rebuilt whole when the game starts and whenever parents or events change.
//
// Only these numbers are listed (bounds inclusive): create 0, destroy 0, alarm 0..12, step 0..16,
// keyboard, mouse, other, key press and key release 0..128, draw 0. Every other list is empty: a
// key code above 128 raises no keyboard event, and collision events are found over the pairs.
#include <cstdint>
#include <vector>

#include "core/event_numbers.h"

class CGameObject;

constexpr int32_t kEventListNumbers = 256;

// Per event type and number, the indices of the objects that have that event (a member of the
// objects' state, objects_state.h). Until first asked for, the table is never touched, so freeing
// the lists before any list is built costs nothing.
struct EventListTable {
    std::vector<int32_t> lists[kEventTypeCount][kEventListNumbers];
    // Per type, the lists below this number may hold objects; those above it were never filled, and
    // clearing leaves them untouched (the table is 72 KB: emptying every list reached all its pages).
    int32_t filled[kEventTypeCount] = {};
    bool used = false;
};

struct EventObjectList {
    const int32_t* objects = nullptr;
    int32_t count = 0;
};

struct CollisionPair {
    int32_t first;
    int32_t second;
    CGameObject* firstObject;
    CGameObject* secondObject;
    uint8_t active;
};

// Rebuilds every per-event list, then the collision pairs.
void Object_Lists_Build();
// Rebuilds the lists of numbers 0..last of one type (the type's other lists are emptied).
void Object_Lists_BuildNumbered(int32_t type, int32_t last);
// Rebuilds the collision pairs. With the collision-tree option on and some object without physics,
// only the objects' in-collision-pairs flags are set and the pair list stays empty.
void Object_Lists_BuildCollisionPairs();
// Empties every list and the pairs (program end).
void Object_Lists_Free();

// The objects listed for (type, number); empty outside the listed numbers.
EventObjectList Object_Lists_Get(int32_t type, int32_t number);
const CollisionPair* Object_Lists_CollisionPairs();
int32_t Object_Lists_CollisionPairCount();
