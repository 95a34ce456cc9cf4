#pragma once
// The frame's mouse pass: the mouse's room position through the room's views (kept as
// FrameEvents_MousePosition), then for each button held and pressed and released the events of the
// instances under the mouse (their boxes and masks) and the global ones, no-button when none is
// held, enter and leave, and the wheel. It reads the frame's input state (device 0) and walks the
// per-event object lists as every event pass does (objects/event_list_walk.h).
void HandleMouse();
