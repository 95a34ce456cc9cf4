#pragma once
// The back end of the 3D and transform built-ins: 3D mode, the draw depth, the projection set-ups,
// the world-transform operations and the world-matrix stack (51 entries). The world matrix is the
// device layer's matrix 2, the view matrix 0 and the projection 1.
#include <cstdint>

#include "graphics/matrix.h"
#include "core/pass_slot.h"

constexpr int32_t kTransformStackSize = 51;

struct TransformState {
    Matrix stack[kTransformStackSize] = {};
    int32_t top = -1;          // -1 empty
    bool mode3D = false;
    float depth = 0.0f;        // the z of batched drawing
    // Whether sprites are drawn under an orthographic projection.
    bool spriteOrthographic = false;
};
extern constinit PassSlot<TransformState> TransformPass;
inline TransformState& Transform_State() { return TransformPass.Get(); }

// Always true.
bool GR_D3D_Set3DMode(bool on);
// In camera mode or 3D mode the draw depth is d clamped to -16000..16000; otherwise 0.
void GR_D3D_SetDepth(float depth, bool cameraMode);

void D3D_SetProjection(const Vector3& from, const Vector3& to, const Vector3& up);
void D3D_SetProjectionExt(const Vector3& from, const Vector3& to, const Vector3& up, float angle, float aspect,
                          float zNear, float zFar);
void D3D_SetProjectionOrtho(float x, float y, float width, float height, float angle);
void D3D_SetProjectionPerspective(float x, float y, float width, float height, float angle);

void D3D_TransformSetIdentity();
void D3D_TransformSetTranslation(float x, float y, float z);
void D3D_TransformSetScaling(float x, float y, float z);
void D3D_TransformSetRotationX(float angle);
void D3D_TransformSetRotationY(float angle);
void D3D_TransformSetRotationZ(float angle);
void D3D_TransformSetRotationAxis(float x, float y, float z, float angle);
// The Add forms apply the new transform after the existing ones (world = world x new).
void D3D_TransformAddTranslation(float x, float y, float z);
void D3D_TransformAddScaling(float x, float y, float z);
void D3D_TransformAddRotationX(float angle);
void D3D_TransformAddRotationY(float angle);
void D3D_TransformAddRotationZ(float angle);
void D3D_TransformAddRotationAxis(float x, float y, float z, float angle);

void D3D_TransformStackClear();
bool D3D_TransformStackEmpty();
// False, and nothing changes, on a full stack (push) or an empty one (pop, top, discard).
bool D3D_TransformStackPush();
bool D3D_TransformStackPop();
bool D3D_TransformStackTop();
bool D3D_TransformStackDiscard();
// (x, y, z, 1) x world, without the division by w.
void D3D_TransformVertex(float& x, float& y, float& z);
