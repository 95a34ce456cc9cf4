#pragma once
// The frame's event passes that need nothing above the objects: begin step, alarms, step and end
// step, and the global mouse events. The keyboard pass is in input/keyboard_event_pass.h, the mouse
// pass in rooms/mouse_event_pass.h and the outside and boundary pass in rooms/outside_event_pass.h.
// Each pass walks the per-event object lists (event_list_walk.h), so it touches only objects that
// have the event, and runs each event through Event_Perform, so the pending-room rule holds.
// Instances marked for destruction or deactivated are skipped, and so is every instance created
// after the pass began: each pass takes a stamp from the event pass counter, and new instances take
// the counter's value as their creation stamp.
#include <cstdint>

// The event pass counter: a pass takes its value as its stamp and moves it on by one.
uint64_t EventPass_Begin();
uint64_t EventPass_Counter();

// Step events: 0 normal, 1 begin, 2 end.
void HandleStep(int32_t number);
// Alarms 0..11 count down for instances whose object has that alarm event; reaching 0 runs it.
void HandleAlarm();
// The global mouse pass of one event number (also used for the joystick's mouse-event numbers).
void HandleMouseGlobal(int32_t number);

// The mouse's room position as the mouse pass last took it, and the one before.
struct MouseRoomPosition {
    int32_t x = 0;
    int32_t y = 0;
    int32_t previousX = 0;
    int32_t previousY = 0;
};
const MouseRoomPosition& FrameEvents_MousePosition();
