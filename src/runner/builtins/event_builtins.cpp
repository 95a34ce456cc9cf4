// event_perform, event_user, event_perform_object and event_inherited: run an event handler now
// on the calling instance instead of waiting for the frame stage that normally sends it.
#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/event_numbers.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/game_object.h"
#include "runner/builtins/misc_groups.h"
#include "runner/objects/object_table.h"

namespace {


void EventPerform(ScriptValue&, CInstance* self, CInstance* other, int32_t argumentCount, ScriptValue* arguments)
{
    if (argumentCount < 2) return;
    const int32_t type = Arg_GetInt32(arguments, 0);
    const int32_t number = Arg_GetInt32(arguments, 1);
    Event_Perform(self, other, type, number);
}

void EventUser(ScriptValue&, CInstance* self, CInstance* other, int32_t argumentCount, ScriptValue* arguments)
{
    if (argumentCount < 1) return;
    Event_Perform(self, other, EventType::Other, Arg_GetInt32(arguments, 0) + OtherEvent::FirstUser);
}

void EventPerformObject(ScriptValue&, CInstance* self, CInstance* other, int32_t argumentCount,
                        ScriptValue* arguments)
{
    if (argumentCount < 3) return;
    const int32_t objectIndex = Arg_GetInt32(arguments, 0);
    const int32_t type = Arg_GetInt32(arguments, 1);
    const int32_t number = Arg_GetInt32(arguments, 2);
    Event_PerformObject(self, other, objectIndex, type, number);
}

void EventInherited(ScriptValue&, CInstance* self, CInstance* other, int32_t, ScriptValue*)
{
    Event_RunInherited(self, other);
}

}  // namespace

// The running event's object is the owner of the handler that runs, so a parent's handler that
// calls this again goes on to the grandparent.
// A timeline moment names its timeline in the record instead of an object, and has no inherited
// version: nothing runs there.
void Event_RunInherited(CInstance* self, CInstance* other)
{
    if (ErrorState_Get().context.eventType < 0 || ErrorState_Get().context.eventType >= kEventTypeCount) return;
    const int32_t owner = ErrorState_Get().context.objectIndex;
    if (!Object_Exists(owner)) return;
    const int32_t parent = Object_Get(owner)->parentIndex;
    if (!Object_Exists(parent)) return;
    Event_PerformObject(self, other, parent, ErrorState_Get().context.eventType, ErrorState_Get().context.eventNumber);
}

void Misc_RegisterEventBuiltins()
{
    static constexpr BuiltinRow kRows[] = {
        {"event_inherited", EventInherited, 0},
        {"event_perform", EventPerform, 2},
        {"event_user", EventUser, 1},
        {"event_perform_object", EventPerformObject, 3},
    };
    Code_Function_RegisterRows(kRows);
}
