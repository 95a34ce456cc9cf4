#pragma once
// The one road by which events reach instances: find the handler of (type, number) for an object,
// looking through its parents, run it on a (self, other) pair with the runtime error context
// naming it, and refuse to nest deeper than 32 events. While a room change is pending only
// create, destroy, alarm and other events run, and only for persistent instances or in a
// persistent room. Timeline moments run here too.
#include <cstdint>

class CEvent;
class CGameObject;
class CInstance;

constexpr int32_t kMaxEventNesting = 32;
constexpr const char* kEventNestingMessage =
    "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting";

// The handler of (type, number) found from object `objectIndex` (own or inherited) and, in
// `owner`, the index of the object whose table held it; null when the object or the handler is
// missing.
CEvent* Event_Find(int32_t objectIndex, int32_t type, int32_t number, int32_t* owner);

// Runs the handler found from `objectIndex` on (self, other); nothing when there is none. The
// error context names the owner, type and number while it runs and is put back afterwards.
// The 33rd nested event is refused with the fatal runtime error kEventNestingMessage.
void PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t number);

// PerformEvent from self's object, under the pending-room rule; nothing for a null self.
void Event_Perform(CInstance* self, CInstance* other, int32_t type, int32_t number);
// Event_Perform(self, self, ...) for an instance of `listed`'s own instance list, whose handler of
// (type, number) (`event`, from `owner`'s table) the caller found from `listed` already. An
// instance whose object an event has changed since takes Event_Perform.
void Event_PerformListed(CInstance* self, const CGameObject& listed, CEvent* event, int32_t owner, int32_t type,
                         int32_t number);
// The same from an explicit object (event_perform_object, event_inherited).
void Event_PerformObject(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t number);
// Runs (type, number) on every live instance of the current room as self and other, in list
// order; nothing when a room change is already pending.
void Event_PerformAll(int32_t type, int32_t number);
// Runs moment `momentIndex` of timeline `timelineIndex`: a script entry runs that script, an event
// entry its event. Nothing while a room change is pending. Moments do not count as nesting.
void Event_PerformTimelineMoment(CInstance* self, CInstance* other, int32_t timelineIndex, int32_t momentIndex);

// The pending-room rule: true when an event of `type` may run on `self` now.
bool Event_Allowed(const CInstance* self, int32_t type);
// How many events are running inside one another now.
int32_t Event_NestingDepth();

// The event being run (event_type, event_number, event_object, event_action), as the error context
// names it.
struct CurrentEventInfo {
    int32_t type = 0;
    int32_t number = 0;
    int32_t objectIndex = 0;
    int32_t action = 0;
};
CurrentEventInfo Event_Current();
