#pragma once
// The gamepad built-ins over the pad table. A pad index outside the table gives 0 (or an empty
// description) and changes nothing.
#include <cstdint>

// Registers the 18 gamepad_* built-ins, then looks for the pad library (missing on this platform).
void Gamepad_RegisterBuiltins();

// The record code of a button or axis constant (gp_face1 ..., gp_axislh ...) for a pad slot: the
// standard layout's in slots 0-3, the generic layout's from slot 4. Values below 32768 are codes
// already; other constants give 0.
int32_t Gamepad_ButtonCode(int32_t slot, int32_t button);
int32_t Gamepad_AxisCode(int32_t slot, int32_t axis);
