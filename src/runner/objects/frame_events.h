#pragma once
// The frame's event passes: begin step, alarms, keyboard, mouse, step, other (outside room,
// boundaries, views) and end step. Each pass walks the per-event object lists, so it touches only
// objects that have the event, and runs each event through Event_Perform, so the pending-room rule
// holds. Instances marked for destruction or deactivated are skipped, and so is every instance
// created after the pass began: each pass takes a stamp from the event pass counter, and new
// instances take the counter's value as their creation stamp. The keyboard and mouse passes read the
// frame's input state (device 0).
#include <cstdint>

// The event pass counter: a pass takes its value as its stamp and moves it on by one.
uint64_t EventPass_Begin();
uint64_t EventPass_Counter();

// Step events: 0 normal, 1 begin, 2 end.
void HandleStep(int32_t number);
// Alarms 0..11 count down for instances whose object has that alarm event; reaching 0 runs it.
void HandleAlarm();
void HandleKeyboard();
void HandleMouse();
// The global mouse pass of one event number (also used for the joystick's mouse-event numbers).
void HandleMouseGlobal(int32_t number);
void HandleOther();

// The mouse's room position as HandleMouse last took it, and the one before.
struct MouseRoomPosition {
    int32_t x = 0;
    int32_t y = 0;
    int32_t previousX = 0;
    int32_t previousY = 0;
};
const MouseRoomPosition& FrameEvents_MousePosition();
