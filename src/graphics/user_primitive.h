#pragma once
// The user primitive: a script begins a primitive of one of the batcher's types with a texture,
// adds vertices one at a time and ends it, which hands every vertex held to the batcher in the
// 24-byte layout at the draw depth (a triangle strip or fan as the triangle list it draws, where the
// device draws with its built-in program, so it joins the open batch). At most 1,001 vertices are held (later ones are dropped); the
// vertices stay held after the end, until the next begin.
#include <cstdint>

#include "graphics/primitive_batcher.h"
#include "graphics/texture_pages.h"
#include "core/pass_slot.h"

constexpr int32_t kUserPrimitiveMaxVertices = 1001;

struct UserPrimitiveState {
    int32_t kind = 0;                          // primitive type 1..6 of the batcher
    // Read only below the count, so they are left uncleared when the pass makes the state.
    BatchVertex24 vertices[kUserPrimitiveMaxVertices];
    int32_t count = 0;
    uint32_t colours = 0;                      // the vertices' colours ANDed together, kept as each is added
    int32_t texture = -1;                      // texture-table index, -1 none
    // With a page entry, texture coordinates of the vertices run over the entry's target rectangle.
    bool onPage = false;
    TexturePageEntry page;
    int32_t pageTextureWidth = 0;              // size of the page's texture object in pixels
    int32_t pageTextureHeight = 0;
};
extern constinit PassSlot<UserPrimitiveState> UserPrimitivePass;
inline UserPrimitiveState& UserPrimitive_State() { return UserPrimitivePass.Get(); }

// Starts a primitive with a texture-table index, or -1 for none. False, starting nothing, for an
// index that is neither: the caller reports the illegal texture.
bool Draw_PrimitiveBegin(int32_t kind, int32_t texture);
// Starts a primitive with the texture of a page entry (none for a null entry).
void Draw_PrimitiveBeginPage(int32_t kind, const TexturePageEntry* entry);
// A vertex in the current colour with texture coordinates 0.
void Draw_Vertex(float x, float y);
// A vertex in its own script colour and alpha (0..1).
void Draw_VertexColour(float x, float y, uint32_t colour, float alpha);
void Draw_VertexTexture(float x, float y, float u, float v);
void Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha);
// Sends the held vertices as one request when they make at least one primitive of the kind.
void Draw_PrimitiveEnd();

// The page entry that this recorder and the 3D primitive builder map texture coordinates through:
// set from an entry, cleared with null.
void Primitive_SetPage(const TexturePageEntry* entry);
// (u, v) over the page entry's target rectangle when one is set, else unchanged.
void Primitive_MapTexCoords(float& u, float& v);
