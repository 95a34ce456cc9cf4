#pragma once
// The display and window built-ins: the display's mode and the device options that the next
// device reset takes, the main window (full screen, size, position, cursor, colour, caption), the
// mouse in screen, window and room coordinates, and the screen saved to PNG files.

// Registers the display rows, then the window rows, then the screen-saving rows.
void Display_RegisterBuiltins();

// The rows of each group, in their order; Display_RegisterBuiltins registers all three.
void Display_RegisterDisplayRows();
void Display_RegisterWindowRows();
void Display_RegisterScreenRows();

// action_snapshot: the whole back buffer as an opaque PNG file (nothing when nothing could be
// read); an empty or absent name is reported instead.
void Screen_SaveSnapshot(const char* name);
