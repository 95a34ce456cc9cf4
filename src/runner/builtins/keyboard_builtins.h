#pragma once
// The keyboard and mouse built-ins of the interaction family that read and clear the input state
// the input layer collects each step, and remap incoming key codes. Key code 0 stands for "no key"
// and 1 for "any key" in the checks.
#include <cstdint>

// keyboard_set_map, keyboard_get_map, keyboard_unset_map, keyboard_check, keyboard_check_pressed,
// keyboard_check_released.
void Keyboard_RegisterMapAndCheckRows();
// mouse_wheel_up, mouse_wheel_down.
void Mouse_RegisterWheelRows();
// keyboard_clear, mouse_clear, io_clear, io_handle, device_mouse_dbclick_enable.
void Input_RegisterClearRows();

// What keyboard_check answers, for compiled code that calls it directly.
bool keyboard_check_typed(int32_t key);
