#pragma once
// The gamepad built-ins.

void Gamepad_RegisterBuiltins();
