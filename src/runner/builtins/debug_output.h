#pragma once
// Debug output of scripts: show_debug_message and the direct entry that compiled code calls.
#include "core/value.h"

// Prints the value's text and a line end on ReleaseConsole (the console of the script's own
// messages, "-output"): a plain string as it is; any other value as its printable text (integral
// reals without decimals, other reals with two, arrays in braces).
void show_debug_message_typed(const ScriptValue& value);

// Bit 1 (value 2) of the debug-overlay flag word: the debug overlay is drawn.
constexpr uint32_t kDebugOverlayBit = 0x2;
