/*
 * Collects the vertices of one primitive at a time in the shared Primitive3D_State and passes them
 * on when it ends, either to the sink or into room taken from the batcher. GR_D3D_PrimitiveBegin
 * must come first, since it resets the count and settles the texture, page and limit that
 * D3D_AddVertex and D3D_PrimitiveEnd rely on. The solid shapes use the same calls, inside a
 * ShapeFrame that switches texture repeat on and afterwards puts back the earlier setting.
 */
#include "graphics/primitive_3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_table.h"
#include "graphics/user_primitive.h"

namespace {


constexpr float kTwoPi = 6.2831853f;
constexpr float kPi = 3.14159265f;

// Hands over the full array as a primitive of its own, then moves to the front the vertices the
// next piece needs to carry on from. It relies on D3D_PrimitiveEnd leaving the count and the array
// untouched.
void Split()
{
    Primitive3DState& p = Primitive3D_State();
    D3D_PrimitiveEnd();
    const int32_t count = p.count;
    BatchVertex36* v = p.vertices;
    switch (p.kind) {
    case kBatchLineStrip:
        v[0] = v[count - 1];
        p.count = 1;
        break;
    case kBatchTriangleFan:
        // The hub in v[0] is shared by every triangle of the fan, so only the last rim vertex has
        // to be moved.
        v[1] = v[count - 1];
        p.count = 2;
        break;
    case kBatchTriangleStrip:
        // After an odd count the second-to-last vertex comes twice, keeping the winding.
        if (count % 2 == 1) {
            const BatchVertex36 before = v[count - 2], last = v[count - 1];
            v[0] = before;
            v[1] = before;
            v[2] = last;
            p.count = 3;
        } else {
            // With 1000 vertices, numbers 998 and 999 become 0 and 1. The next triangle then
            // starts at an even place, as it would have in the unbroken strip, so its winding is
            // unchanged.
            v[0] = v[count - 2];
            v[1] = v[count - 1];
            p.count = 2;
        }
        break;
    // Separate points, lines and triangles share no vertices, and the limit holds whole ones (500
    // lines or 333 triangles), so nothing is carried over.
    default: p.count = 0; break;
    }
}

// The frame every shape is drawn in: texture repeat on while its vertices are built.
class ShapeFrame {
public:
    ShapeFrame() : m_repeat(GR_D3D_GetTextureRepeat())
    {
        // Vertices already waiting belong to earlier drawing and must go out under the old repeat
        // setting.
        GraphicsFlush();
        GR_D3D_SetTextureRepeat(true);
    }
    ~ShapeFrame()
    {
        // The shape itself may still wait in the batch; restoring the setting first would draw it
        // without repeat. As this is the destructor, early returns in the shapes are covered too.
        GraphicsFlush();
        GR_D3D_SetTextureRepeat(m_repeat);
    }

private:
    bool m_repeat;
};

void ShapeVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    D3D_AddVertex(x, y, z, nx, ny, nz, u, v, false, 0, 0.0f);
}

// A side strip of a cylinder or cone; `apex` puts the top points at the centre with an upward normal.
void Side(float cx, float cy, float rx, float ry, float z1, float z2, float hr, float vr, int32_t steps, bool apex)
{
    // The loop runs to i == steps, so the first angle comes twice: once with u = 0 and once with u
    // = hr. Sharing one vertex there would squeeze the whole texture backwards into the last
    // segment. At 128 steps this makes 258 vertices, well within the array.
    for (int32_t i = 0; i <= steps; ++i) {
        const float t = float(i) * kTwoPi / float(steps), c = std::cos(t), s = std::sin(t);
        const float u = float(i) * hr / float(steps);
        if (apex) ShapeVertex(cx, cy, z2, 0, 0, 1, u, vr);
        else ShapeVertex(cx + c * rx, cy + s * ry, z2, c, s, 0, u, vr);
        ShapeVertex(cx + c * rx, cy + s * ry, z1, c, s, 0, u, 0);
    }
}

void Cap(float cx, float cy, float rx, float ry, float z, float nz, float v, int32_t steps, bool downwards)
{
    ShapeVertex(cx, cy, z, 0, 0, nz, 0, v);
    for (int32_t k = 0; k <= steps; ++k) {
        // Running the rim backwards reverses the winding, so the bottom cap faces the opposite way
        // to the top one.
        const int32_t i = downwards ? steps - k : k;
        const float t = float(i) * kTwoPi / float(steps);
        ShapeVertex(cx + std::cos(t) * rx, cy + std::sin(t) * ry, z, 0, 0, nz, 0, v);
    }
}

void Round(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hr, float vr, bool closed,
           int32_t steps, bool cone)
{
    ShapeFrame frame;
    // The step count is a divisor in Side and Cap, so it is clamped before use; three is the
    // fewest that enclose an area.
    steps = std::clamp(steps, 3, 128);
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
    // A cone narrows to a point at z2, so it has no top to close and gets only the base cap below.
    if (closed && !cone) {
        GR_D3D_PrimitiveBegin(kBatchTriangleFan, texture);
        Cap(cx, cy, rx, ry, z2, 1, vr, steps, false);
        D3D_PrimitiveEnd();
    }
    GR_D3D_PrimitiveBegin(kBatchTriangleStrip, texture);
    Side(cx, cy, rx, ry, z1, z2, hr, vr, steps, cone);
    D3D_PrimitiveEnd();
    if (closed) {
        GR_D3D_PrimitiveBegin(kBatchTriangleFan, texture);
        Cap(cx, cy, rx, ry, z1, -1, 0, steps, true);
        D3D_PrimitiveEnd();
    }
}

}  // namespace

void Primitive3D_SetSink(Primitive3DSink sink) { Primitive3D_State().sink = sink; }

void GR_D3D_PrimitiveBegin(int32_t kind, int32_t texture)
{
    Primitive3DState& primitive = Primitive3D_State();
    const TexturePageEntry* entry =
        texture != -1 && TextureHandle_IsPageEntry(texture) ? TextureHandle_PageEntry(texture) : nullptr;
    primitive.kind = kind;
    primitive.count = 0;
    // A page handle whose entry is not found ends as -1, no texture, rather than being taken for a
    // table index.
    primitive.texture = entry ? entry->texture : TextureHandle_IsPageEntry(texture) ? -1 : texture;
    primitive.limit = kind == kBatchTriangles ? kPrimitive3DCapacity - 1 : kPrimitive3DCapacity;
    Primitive_SetPage(entry);
}

void D3D_AddVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v, bool hasColour,
                   uint32_t colour, float alpha)
{
    Primitive3DState& p = Primitive3D_State();
    // The test comes before the vertex is stored, so a strip of exactly 1000 stays whole and only
    // the next vertex splits it. A split is therefore always followed by a new vertex.
    if (p.count >= p.limit) Split();
    Primitive_MapTexCoords(u, v);
    const uint32_t word = hasColour ? Colour_PackARGB(colour | 1, Colour_AlphaToByte(alpha)) : DrawState_Get().colour & ~1u;
    p.vertices[p.count++] = BatchVertex36{x, y, z, nx, ny, nz, word, u, v};
}

void D3D_Vertex(float x, float y, float z) { D3D_AddVertex(x, y, z, 0, 0, 0, 0, 0, false, 0, 0.0f); }

void D3D_PrimitiveEnd()
{
    Primitive3DState& primitive = Primitive3D_State();
    const Primitive3DState& p = primitive;
    if (p.kind < kBatchPoints || p.kind > kBatchTriangleFan || p.count < 1) return;
    // The sink receives the shared array itself, which the next primitive overwrites, so it must
    // copy whatever it keeps. It is called before the check for a whole primitive, so it can also
    // be given too few vertices to draw, such as a triangle strip of two.
    if (primitive.sink) {
        primitive.sink(p.kind, p.texture, p.vertices, p.count);
        return;
    }
    if (Batch_PrimitiveCount(p.kind, p.count) < 1) return;
    const BatchTexture texture = Texture_Exists(p.texture) ? Texture_GetDeviceTexture(p.texture) : kBatchNoTexture;
    void* room = Batch_AllocVerts(p.kind, texture, int32_t(sizeof(BatchVertex36)), p.count);
    // When the batcher gives no room, the primitive is dropped.
    if (room) std::memcpy(room, p.vertices, sizeof(BatchVertex36) * size_t(p.count));
}

void D3D_DrawBlock(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hr, float vr)
{
    ShapeFrame frame;
    struct Corner {
        float x, y, z, u, v;
    };
    struct Face {
        float nx, ny, nz;
        Corner a, b, c, d;
    };
    // The corners of each face go round it so that, with x1 < x2, y1 < y2 and z1 < z2, the cross
    // product of its first two edges points along the listed normal. Reordering them would turn
    // the face over. Each face becomes the triangles a-b-c and c-d-a, 36 vertices for the block.
    const Face faces[] = {
        {0, 0, -1, {x1, y1, z1, 0, 0}, {x1, y2, z1, 0, vr}, {x2, y2, z1, hr, vr}, {x2, y1, z1, hr, 0}},
        {0, 0, 1, {x1, y1, z2, 0, 0}, {x2, y1, z2, hr, 0}, {x2, y2, z2, hr, vr}, {x1, y2, z2, 0, vr}},
        {0, 1, 0, {x1, y2, z1, 0, 0}, {x1, y2, z2, 0, vr}, {x2, y2, z2, hr, vr}, {x2, y2, z1, hr, 0}},
        {1, 0, 0, {x2, y2, z1, 0, 0}, {x2, y2, z2, 0, vr}, {x2, y1, z2, hr, vr}, {x2, y1, z1, hr, 0}},
        {0, -1, 0, {x2, y1, z1, 0, 0}, {x2, y1, z2, 0, vr}, {x1, y1, z2, hr, vr}, {x1, y1, z1, hr, 0}},
        {-1, 0, 0, {x1, y1, z1, 0, 0}, {x1, y1, z2, 0, vr}, {x1, y2, z2, hr, vr}, {x1, y2, z1, hr, 0}},
    };
    GR_D3D_PrimitiveBegin(kBatchTriangles, texture);
    for (const Face& f : faces)
        for (const Corner* c : {&f.a, &f.b, &f.c, &f.c, &f.d, &f.a}) ShapeVertex(c->x, c->y, c->z, f.nx, f.ny, f.nz, c->u, c->v);
    D3D_PrimitiveEnd();
}

void D3D_DrawCylinder(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hr, float vr,
                      bool closed, int32_t steps)
{
    Round(x1, y1, z1, x2, y2, z2, texture, hr, vr, closed, steps, false);
}

void D3D_DrawCone(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hr, float vr,
                  bool closed, int32_t steps)
{
    Round(x1, y1, z1, x2, y2, z2, texture, hr, vr, closed, steps, true);
}

void D3D_DrawEllipsoid(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hr, float vr,
                       int32_t steps)
{
    ShapeFrame frame;
    steps = std::clamp(steps, 3, 128);
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, cz = (z1 + z2) / 2;
    const float rx = (x2 - x1) / 2, ry = (y2 - y1) / 2, rz = (z2 - z1) / 2;
    // Half as many rings as steps, rounded up: 24 steps give 12 rings and the minimum of 3 gives
    // 2, so the divisor below is never zero.
    const int32_t rings = (steps + 1) / 2;
    for (int32_t r = 0; r < rings; ++r) {
        // The angle runs from 0 at z2 to pi at z1. The lower angle of one ring is computed exactly
        // as the upper angle of the next, so neighbouring strips meet without gaps.
        const float a0 = kPi * float(r) / float(rings), a1 = kPi * float(r + 1) / float(rings);
        GR_D3D_PrimitiveBegin(kBatchTriangleStrip, texture);
        for (int32_t j = 0; j <= steps; ++j) {
            const float t = float(j) * kTwoPi / float(steps), c = std::cos(t), s = std::sin(t);
            const float u = float(j) * hr / float(steps);
            for (const auto& [a, ring] : {std::pair{a0, r}, {a1, r + 1}}) {
                const float sa = std::sin(a), ca = std::cos(a);
                ShapeVertex(cx + c * sa * rx, cy + s * sa * ry, cz + ca * rz, c * sa, s * sa, ca, u,
                            float(ring) * vr / float(rings));
            }
        }
        D3D_PrimitiveEnd();
    }
}

void D3D_DrawWall(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hr, float vr)
{
    ShapeFrame frame;
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // Without horizontal extent there is no direction to take a normal from, and the division
    // below would be by zero; nothing is drawn, even if z1 and z2 differ.
    if (length == 0.0f) return;
    // The normal is the wall's direction turned a quarter: from (0, 0) to (10, 0) it is (0, -1).
    // Swapping the ends turns it round.
    const float nx = (y2 - y1) / length, ny = -(x2 - x1) / length;
    GR_D3D_PrimitiveBegin(kBatchTriangleFan, texture);
    ShapeVertex(x1, y1, z1, nx, ny, 0, 0, 0);
    ShapeVertex(x2, y2, z1, nx, ny, 0, hr, 0);
    ShapeVertex(x2, y2, z2, nx, ny, 0, hr, vr);
    ShapeVertex(x1, y1, z2, nx, ny, 0, 0, vr);
    D3D_PrimitiveEnd();
}

void D3D_DrawFloor(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hr, float vr)
{
    ShapeFrame frame;
    // The floor may slope along x but not along y, so only x and z count. A rise of 3 over a run
    // of 4 has length 5 and the normal (-0.6, 0, 0.8); a level floor with x2 > x1 gets (0, 0, 1).
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (z2 - z1) * (z2 - z1));
    if (length == 0.0f) return;
    const float nx = -(z2 - z1) / length, nz = (x2 - x1) / length;
    GR_D3D_PrimitiveBegin(kBatchTriangleFan, texture);
    ShapeVertex(x1, y1, z1, nx, 0, nz, 0, 0);
    ShapeVertex(x1, y2, z1, nx, 0, nz, 0, vr);
    ShapeVertex(x2, y2, z2, nx, 0, nz, hr, vr);
    ShapeVertex(x2, y1, z2, nx, 0, nz, hr, 0);
    D3D_PrimitiveEnd();
}
