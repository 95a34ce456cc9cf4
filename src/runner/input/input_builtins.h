#pragma once
// The keyboard, mouse and legacy joystick built-ins, the mouse-button checks behind them, and the
// frame's joystick event pass, which turns the two legacy joysticks into mouse events 16-19 and
// 21-28 (joystick 1) and 31-34 and 36-43 (joystick 2).
#include <cstdint>

struct ScriptValue;

// The input layer's rows of the interaction family, in four runs that the family's registrar places
// among its other rows: keyboard_get_numlock ... keyboard_key_release; keyboard_check_direct and the
// three mouse_check_button rows; the fourteen legacy joystick rows; keyboard_wait and mouse_wait.
void Input_RegisterKeyRows();
void Input_RegisterButtonRows();
void Input_RegisterJoystickRows();
void Input_RegisterWaitRows();

// The result is 1 or 0 for a button constant on a mouse device (0-9): mb_none (0) none of the three
// buttons, mb_left/right/middle (1-3) that button, mb_any (-1) any of them, other constants 0.
void IO_CheckMouseButton(ScriptValue& result, int32_t button, int32_t device);
void IO_CheckMouseButtonPressed(ScriptValue& result, int32_t button, int32_t device);
void IO_CheckMouseButtonReleased(ScriptValue& result, int32_t button, int32_t device);

// The joystick event pass (nothing with "-nodirectinput" or when no object has a joystick event).
void HandleJoystick();
// Re-reads which legacy joysticks are present (only when some object has a joystick event).
void Joystick_Rescan();
// A new game: whether objects have joystick events is asked again, and a re-scan is due.
void Joystick_Reset();
