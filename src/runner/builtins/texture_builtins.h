#pragma once
// The texture and surface built-ins. Textures reach scripts as handles (values of kind pointer
// holding a number, never an address): a texture-table index, or a texture-page entry kept by the
// handle table (graphics/texture_handles.h). The texture rows hand out the handles of sprite frames
// and backgrounds, their texture coordinates on their pages as arrays, texture sizes, and the
// sampler settings; the surface rows make, resize, free, target, save, read and copy surfaces.
#include <cstdint>
#include <span>

#include "core/builtin_registry.h"

// Appends the texture rows, then the surface rows, to the built-in table.
void TextureSurface_RegisterBuiltins();

// The surface rows in their order (surface_builtins.cpp).
std::span<const BuiltinRow> Surface_BuiltinRows();

// surface_set_target for compiled code: the surface on target slot 0.
bool surface_set_target_typed(int32_t surface);
