#pragma once
// The matrix built-ins: the matrix rows and the matrix-stack rows, which the 3D family registers,
// and their state's start: the stack holding the identity, the frustum's planes unbuilt.
#include <span>

#include "core/builtin_registry.h"

std::span<const BuiltinRow> D3D_MatrixRows();
std::span<const BuiltinRow> D3D_MatrixStackRows();
void MatrixBuiltins_ResetState();
