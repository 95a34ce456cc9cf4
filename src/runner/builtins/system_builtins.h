#pragma once
// The window and system built-ins of the miscellaneous family: the main window's and the graphics
// device's handles, the program's scheduling priority, the window's title text and the clipboard.
#include <cstdint>

// window_handle, window_device.
void System_RegisterHandleRows();
// set_program_priority, set_application_title.
void System_RegisterPriorityRows();
// clipboard_has_text, clipboard_set_text, clipboard_get_text.
void System_RegisterClipboardRows();

// The nice value a set_program_priority level gives the calling thread: one value for each pair of
// process class and thread priority the levels name, from 19 (-3, idle) through 0 (level 0 and any
// level not listed) to -20 (3, real time).
int System_PriorityNice(int32_t level);
