#pragma once
// The matrix built-ins: the matrix rows and the matrix-stack rows, which the 3D family registers,
// and their state's start: the stack holding the identity, the frustum's planes unbuilt.
#include <span>

#include "core/builtin_registry.h"
#include "core/pass_slot.h"
#include "graphics/matrix.h"

constexpr int32_t kMatrixStackSize = 51;
constexpr float kFrustumUnbuiltPlane = -99999.0f;

struct MatrixBuiltinState {
    Matrix stack[kMatrixStackSize] = {Matrix_Identity()};
    int32_t top = 0;
    // Six planes of (a, b, c, d); an unbuilt plane rejects no sphere.
    float frustum[6][4] = {{kFrustumUnbuiltPlane, kFrustumUnbuiltPlane, kFrustumUnbuiltPlane, 0.0f},
                           {kFrustumUnbuiltPlane, kFrustumUnbuiltPlane, kFrustumUnbuiltPlane, 0.0f},
                           {kFrustumUnbuiltPlane, kFrustumUnbuiltPlane, kFrustumUnbuiltPlane, 0.0f},
                           {kFrustumUnbuiltPlane, kFrustumUnbuiltPlane, kFrustumUnbuiltPlane, 0.0f},
                           {kFrustumUnbuiltPlane, kFrustumUnbuiltPlane, kFrustumUnbuiltPlane, 0.0f},
                           {kFrustumUnbuiltPlane, kFrustumUnbuiltPlane, kFrustumUnbuiltPlane, 0.0f}};
};
extern constinit PassSlot<MatrixBuiltinState> MatrixBuiltinsPass;

std::span<const BuiltinRow> D3D_MatrixRows();
std::span<const BuiltinRow> D3D_MatrixStackRows();
void MatrixBuiltins_ResetState();
