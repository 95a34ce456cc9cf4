#pragma once
// The 3D family. Without camera mode it registers the d3d_ names: 3D mode, depth, culling,
// shading, fog and lighting, immediate primitives with 3D vertices, the six shapes, projections and
// the world-transform stack, models, lights and the alpha-blend switch. The matrix built-ins and
// the flushes come always; with camera mode the matrix stack, the GPU-state built-ins and the
// draw_light_ and draw_ lighting names follow. Registering also starts
// the matrix stack and the frustum afresh.
#include <span>

#include "core/builtin_registry.h"
#include "draw/gpu_builtins.h"
#include "graphics/matrix_builtins.h"

void D3D_RegisterBuiltins();

// The light rows of each registration (d3d_light_builtins.cpp).
std::span<const BuiltinRow> D3D_LegacyLightRows();
std::span<const BuiltinRow> D3D_CameraModeLightRows();
