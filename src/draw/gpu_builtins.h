#pragma once
// The GPU-state built-ins the 3D family registers: the GPU-state rows (camera mode), the
// alpha-blend switch (without) and the flushes (always).
#include <span>

#include "core/builtin_registry.h"

std::span<const BuiltinRow> D3D_GpuRows();
std::span<const BuiltinRow> D3D_AlphaBlendRows();
std::span<const BuiltinRow> D3D_FlushRows();
