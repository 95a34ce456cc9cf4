#pragma once
// The frame's pass of the other events that compare instances with the room and its views: outside
// the room (the first frame outside only), the room's boundary, and, with views on, outside and at
// the boundary of each visible view. An instance with a sprite or mask is judged by its box, one
// without by its position. It walks the per-event object lists as every event pass does
// (objects/event_list_walk.h).
void HandleOther();
