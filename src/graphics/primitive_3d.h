#pragma once
// The immediate 3D primitives: begun with a kind and a texture, given vertices with optional
// normals, texture coordinates and colours, and ended, which hands them to the batcher as 36-byte
// vertices (or to the model being recorded). A full array is drawn and continued seamlessly. The
// solid shapes (block, cylinder, cone, ellipsoid, wall, floor) are built on it, with normals for
// lighting and texture coordinates that repeat.
#include <cstdint>

#include "graphics/primitive_batcher.h"
#include "graphics/texture_pages.h"
#include "core/pass_slot.h"

constexpr int32_t kPrimitive3DCapacity = 1000;

// Where ended primitives go instead of the batcher while a model is recorded.
using Primitive3DSink = void (*)(int32_t kind, int32_t texture, const BatchVertex36* vertices, int32_t count);

struct Primitive3DState {
    int32_t kind = 0;
    // Read only below the count, so they are left uncleared when the pass makes the state.
    BatchVertex36 vertices[kPrimitive3DCapacity];
    int32_t count = 0;
    int32_t limit = kPrimitive3DCapacity;   // 999 for triangle lists
    int32_t texture = -1;                   // texture-table index
    Primitive3DSink sink = nullptr;         // null: the batcher
};
extern constinit PassSlot<Primitive3DState> Primitive3DPass;
inline Primitive3DState& Primitive3D_State() { return Primitive3DPass.Get(); }

void Primitive3D_SetSink(Primitive3DSink sink);

// Texture: a texture handle (-1 none, a texture-table index, or a page entry, whose texture is used
// and over whose rectangle texture coordinates are mapped).
void GR_D3D_PrimitiveBegin(int32_t kind, int32_t texture);
// Every vertex form in one: without its own colour (hasColour false) a vertex takes the current
// colour with its lowest blue bit cleared; with it, the colour and alpha with the lowest red bit set.
void D3D_AddVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v, bool hasColour,
                   uint32_t colour, float alpha);
void D3D_Vertex(float x, float y, float z);
void D3D_PrimitiveEnd();

// The shapes; `texture` a handle as GR_D3D_PrimitiveBegin takes it, hr and vr the texture repeats.
void D3D_DrawBlock(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hr, float vr);
void D3D_DrawCylinder(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hr, float vr,
                      bool closed, int32_t steps);
void D3D_DrawCone(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hr, float vr,
                  bool closed, int32_t steps);
void D3D_DrawEllipsoid(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hr, float vr,
                       int32_t steps);
void D3D_DrawWall(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hr, float vr);
void D3D_DrawFloor(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hr, float vr);
