#pragma once
// The colour built-ins: script colours (0x00BBGGRR) made from red, green and blue or from hue,
// saturation and value, taken apart again, and blended.
#include <cstdint>
#include <span>

#include "core/builtin_registry.h"

// Each of red, green and blue of the two colours blended as first x (1 - amount) + second x amount,
// rounded half to even, its low 8 bits kept: an amount outside 0..1 wraps a channel instead of
// saturating. 1 - amount is taken in double precision and kept as a float, as the blend always was.
uint32_t Colour_Merge(uint32_t first, uint32_t second, double amount);

// red + green x 256 + blue x 65536 in 32-bit arithmetic, without masking (what compiled code calls).
int32_t make_colour_rgb_typed(int32_t red, int32_t green, int32_t blue);

// The rows in their fixed order, for the drawing family's registrar.
std::span<const BuiltinRow> Colour_BuiltinRows();
