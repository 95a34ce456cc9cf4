#include "graphics/user_primitive.h"

#include <cstring>

#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_device.h"
#include "graphics/texture_table.h"
#include "graphics/transform_stack.h"

namespace {

// Only the texture forms' coordinates run over a page entry; the plain forms keep 0 and 0.
void Add(float x, float y, float u, float v, uint32_t colour, bool textured)
{
    UserPrimitiveState& p = UserPrimitive_State();
    if (p.count >= kUserPrimitiveMaxVertices) return;
    if (textured) Primitive_MapTexCoords(u, v);
    p.vertices[p.count++] = BatchVertex24{x, y, Transform_State().depth, colour, u, v};
    p.colours &= colour;
}

void Start(int32_t kind, int32_t texture)
{
    UserPrimitiveState& primitive = UserPrimitive_State();
    primitive.kind = kind;
    primitive.count = 0;
    primitive.colours = ~uint32_t(0);
    primitive.texture = texture;
    primitive.onPage = false;
}

}  // namespace

bool Draw_PrimitiveBegin(int32_t kind, int32_t texture)
{
    if (texture != -1 && !Texture_Exists(texture)) return false;
    Start(kind, texture);
    return true;
}

void Draw_PrimitiveBeginPage(int32_t kind, const TexturePageEntry* entry)
{
    Start(kind, entry ? entry->texture : -1);
    Primitive_SetPage(entry);
}

void Primitive_SetPage(const TexturePageEntry* entry)
{
    UserPrimitiveState& primitive = UserPrimitive_State();
    primitive.onPage = entry != nullptr;
    if (!entry) return;
    primitive.page = *entry;
    const GRTexture* object = GRTexture_Get(Texture_GetDeviceTexture(entry->texture));
    primitive.pageTextureWidth = object ? object->width : 0;
    primitive.pageTextureHeight = object ? object->height : 0;
}

void Primitive_MapTexCoords(float& u, float& v)
{
    const UserPrimitiveState& p = UserPrimitive_State();
    if (!p.onPage || p.pageTextureWidth <= 0 || p.pageTextureHeight <= 0) return;
    u = (float(p.page.targetWidth) * u + float(p.page.sourceX)) / float(p.pageTextureWidth);
    v = (float(p.page.targetHeight) * v + float(p.page.sourceY)) / float(p.pageTextureHeight);
}

void Draw_Vertex(float x, float y) { Add(x, y, 0, 0, DrawState_Get().colour, false); }

void Draw_VertexColour(float x, float y, uint32_t colour, float alpha)
{
    Add(x, y, 0, 0, Colour_PackARGB(colour, Colour_AlphaToByte(alpha)), false);
}

void Draw_VertexTexture(float x, float y, float u, float v) { Add(x, y, u, v, DrawState_Get().colour, true); }

void Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha)
{
    Add(x, y, u, v, Colour_PackARGB(colour, Colour_AlphaToByte(alpha)), true);
}

namespace {

constexpr int32_t kVerticesPerTriangle = 3;

// A strip or fan handed over as the triangle list it draws, so that it joins the open batch. Each
// triangle keeps its winding and its first vertex is the one a strip or fan gives it for flat
// shading (the device takes the first vertex's): strip triangle i (i, i+1, i+2), an odd one turned
// (i, i+2, i+1); fan triangle i (i+1, i+2, 0).
void HandOverAsList(const UserPrimitiveState& p, BatchTexture texture)
{
    // An open batch ending in an unfinished triangle (a list whose count is no multiple of three)
    // is drawn first: joined to it, every triangle of the strip or fan would start where that
    // triangle's missing corners belong.
    if (Batch_OpenVertexCount() % kVerticesPerTriangle != 0) GraphicsFlush();
    const int32_t triangles = p.count - 2;
    auto* room = static_cast<BatchVertex24*>(
        Batch_AllocVerts(kBatchTriangles, texture, 24, triangles * 3, Batch_AlphaOf(p.colours)));
    if (!room) return;
    const BatchVertex24* v = p.vertices;
    for (int32_t i = 0; i < triangles; ++i, room += 3) {
        if (p.kind == kBatchTriangleFan) {
            room[0] = v[i + 1], room[1] = v[i + 2], room[2] = v[0];
        } else {
            const int32_t odd = i & 1;
            room[0] = v[i], room[1] = v[i + 1 + odd], room[2] = v[i + 2 - odd];
        }
    }
}

}  // namespace

void Draw_PrimitiveEnd()
{
    const UserPrimitiveState& p = UserPrimitive_State();
    if (p.kind < kBatchPoints || p.kind > kBatchTriangleFan || Batch_PrimitiveCount(p.kind, p.count) < 1) return;
    const BatchTexture texture = Texture_GetDeviceTexture(p.texture);
    if ((p.kind == kBatchTriangleStrip || p.kind == kBatchTriangleFan) && Graphics_Device().TakesUntexturedRuns())
        return HandOverAsList(p, texture);
    void* room = Batch_AllocVerts(p.kind, texture, 24, p.count, Batch_AlphaOf(p.colours));
    if (room) std::memcpy(room, p.vertices, sizeof(BatchVertex24) * size_t(p.count));
}
