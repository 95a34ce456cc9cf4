#pragma once
// The window's size for the room that plays: the extent of its visible view ports (at least 8 x 8)
// when it has views enabled, else the room's size, cut to the screen. Applied when a room starts
// and after a saved game was loaded, unless it is the size the window started with.

void Window_FitToRoom();
