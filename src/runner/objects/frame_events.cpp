#include "runner/objects/frame_events.h"

#include "core/event_numbers.h"
#include "core/instance.h"
#include "runner/objects/event_list_walk.h"
#include "runner/objects/objects_state.h"

uint64_t EventPass_Begin() { return ObjectsState_Get().eventPassCounter++; }

uint64_t EventPass_Counter() { return ObjectsState_Get().eventPassCounter; }

void HandleStep(int32_t number) { EventPass_WalkAll(EventType::Step, number); }

void HandleAlarm()
{
    const uint64_t stamp = EventPass_Begin();
    for (int32_t a = 0; a < kInstanceAlarmCount; ++a) {
        EventPass_Walk(EventType::Alarm, a, stamp, [a](CInstance* instance) {
            if (instance->alarm[a] >= 0)
                --instance->alarm[a];
            return instance->alarm[a] == 0;
        });
    }
}

void HandleMouseGlobal(int32_t number) { EventPass_WalkAll(EventType::Mouse, number); }

const MouseRoomPosition& FrameEvents_MousePosition() { return ObjectsState_Get().mouse; }
