#pragma once
// The drawing built-ins: the draw state (colour, alpha, blend modes, alpha test, clears, circle
// precision and the drawing flags), the colour rows, shapes, user primitives, and sprites,
// backgrounds and surfaces drawn every way the back ends offer. Coordinates, scales, angles and
// alphas are reals; colours and asset indices ints. A missing sprite, background or surface
// reports "Trying to draw non-existing sprite." / "Trying to draw non-existing background." /
// "Trying to use non-existing surface." as a non-fatal runtime error and draws nothing.
#include <cstdint>
#include <span>

#include "core/builtin_registry.h"

class CInstance;

// Appends the family's rows to the built-in table, in their fixed order.
void Draw_RegisterBuiltins();

// The sprite, background and surface rows, in their order (draw_builtins_images.cpp).
std::span<const BuiltinRow> DrawImages_BuiltinRows();

// What compiled code calls directly, without the argument getters. A subimage below 0 is the
// instance's image_index truncated toward zero; a sprite that does not exist draws nothing.
void draw_set_blend_mode_typed(int32_t mode);
void draw_self_typed(CInstance* instance);
void draw_sprite_typed(CInstance* instance, int32_t sprite, int32_t subimage, float x, float y);
void draw_sprite_ext_typed(CInstance* instance, int32_t sprite, int32_t subimage, float x, float y, float xScale,
                           float yScale, float angle, uint32_t colour, float alpha);
