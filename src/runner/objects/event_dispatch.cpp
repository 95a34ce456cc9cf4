#include "runner/objects/event_dispatch.h"

#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "core/runtime_error.h"
#include "core/value.h"
#include "runner/objects/async_events.h"
#include "runner/objects/frame_events.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "runner/objects/objects_state.h"
#include "core/pending_room_change.h"
#include "runner/objects/timeline.h"
#include "runner/objects/timeline_table.h"
#include "script/script_table.h"

namespace {

int32_t& Depth() { return ObjectsState_Get().eventDepth; }

// Names (object, type, number) in the error context for its life and puts the old names back.
class ErrorContextScope {
public:
    ErrorContextScope(int32_t objectIndex, int32_t type, int32_t number)
        : m_objectIndex(ErrorState_Get().context.objectIndex), m_type(ErrorState_Get().context.eventType),
          m_number(ErrorState_Get().context.eventNumber)
    {
        ErrorState_Get().context.objectIndex = objectIndex;
        ErrorState_Get().context.eventType = type;
        ErrorState_Get().context.eventNumber = number;
    }
    ~ErrorContextScope()
    {
        ErrorState_Get().context.objectIndex = m_objectIndex;
        ErrorState_Get().context.eventType = m_type;
        ErrorState_Get().context.eventNumber = m_number;
    }
    ErrorContextScope(const ErrorContextScope&) = delete;
    ErrorContextScope& operator=(const ErrorContextScope&) = delete;

private:
    int32_t m_objectIndex;
    int32_t m_type;
    int32_t m_number;
};

class NestingScope {
public:
    NestingScope() { ++Depth(); }
    ~NestingScope() { --Depth(); }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

bool TypeAllowedWhileRoomChanges(int32_t type)
{
    return type == EventType::Create || type == EventType::Destroy || type == EventType::Alarm ||
           type == EventType::Other;
}

}  // namespace

CEvent* Event_Find(int32_t objectIndex, int32_t type, int32_t number, int32_t* owner)
{
    if (owner)
        *owner = objectIndex;
    const CGameObject* object = Object_Get(objectIndex);
    return object != nullptr ? object->FindEvent(type, number, owner) : nullptr;
}

namespace {

// Runs a handler found already, from `owner`'s table.
void PerformFound(CInstance* self, CInstance* other, CEvent* event, int32_t owner, int32_t type, int32_t number)
{
    if (event == nullptr)
        return;
    NestingScope nesting;
    if (Depth() > kMaxEventNesting) {
        VM_Error("%s", kEventNestingMessage);
        return;
    }
    ErrorContextScope context(owner, type, number);
    event->Execute(self, other);
}

}  // namespace

void PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t number)
{
    int32_t owner;
    CEvent* event = Event_Find(objectIndex, type, number, &owner);
    PerformFound(self, other, event, owner, type, number);
}

bool Event_Allowed(const CInstance* self, int32_t type)
{
    if (!Room_ChangePending())
        return true;
    const bool keeps = self->persistent || RoomInstances_CurrentPersistent();
    return keeps && TypeAllowedWhileRoomChanges(type);
}

void Event_Perform(CInstance* self, CInstance* other, int32_t type, int32_t number)
{
    if (self == nullptr || !Event_Allowed(self, type))
        return;
    PerformEvent(self, other, self->objectIndex, type, number);
}

void Event_PerformListed(CInstance* self, const CGameObject& listed, CEvent* event, int32_t owner, int32_t type,
                         int32_t number)
{
    if (self == nullptr || !Event_Allowed(self, type))
        return;
    if (self->objectIndex != listed.index) [[unlikely]]
        return PerformEvent(self, self, self->objectIndex, type, number);
    PerformFound(self, self, event, owner, type, number);
}

void Event_PerformObject(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t number)
{
    if (self == nullptr || !Event_Allowed(self, type))
        return;
    PerformEvent(self, other, objectIndex, type, number);
}

void Event_PerformAll(int32_t type, int32_t number)
{
    if (Room_ChangePending())
        return;
    const InstanceList* list = RoomInstances_CurrentList();
    if (list == nullptr)
        return;
    CInstance* next = nullptr;
    for (CInstance* instance = list->first; instance != nullptr; instance = next) {
        next = instance->next;
        if (!instance->IsLive())
            continue;
        Event_Perform(instance, instance, type, number);
    }
}

void Event_PerformTimelineMoment(CInstance* self, CInstance* other, int32_t timelineIndex, int32_t momentIndex)
{
    if (Room_ChangePending())
        return;
    const CTimeLine* timeline = TimeLine_Get(timelineIndex);
    if (timeline == nullptr)
        return;
    const uint32_t entry = timeline->GetMomentEntry(momentIndex);
    if (entry == 0)
        return;
    ErrorContextScope context(timelineIndex, kErrorEventTimelineMoment, timeline->GetMomentTime(momentIndex));
    if (CTimeLine::IsScriptEntry(entry)) {
        ScriptValue scratch = ScriptValue::MakeUndefined();
        Script_Run(CTimeLine::ScriptOfEntry(entry), self, other, 0, &scratch, nullptr);
        scratch.Release();
    } else if (CEvent* event = timeline->GetMomentEvent(momentIndex)) {
        event->Execute(self, other);
    }
}

int32_t Event_NestingDepth() { return Depth(); }

CurrentEventInfo Event_Current()
{
    return CurrentEventInfo{ErrorState_Get().context.eventType, ErrorState_Get().context.eventNumber, ErrorState_Get().context.objectIndex,
                            ErrorState_Get().context.actionNumber};
}
