// Drawing vector sprites: each placed shape of the frame is transformed into place and its meshes
// handed to the batcher as triangle lists (fringes first when anti-aliased), with clip layers kept
// in the stencil buffer: a clip shape increments the stencil where it covers, the shapes under it
// draw where the stencil equals the number of open clips, and closing a clip decrements it again.
#include <algorithm>
#include <cmath>

#include "draw/draw_flags.h"
#include "draw/sprite.h"
#include "draw/vector_sprite.h"
#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/primitive_batcher.h"
#include "graphics/shaders.h"
#include "graphics/texture_drawing.h"
#include "graphics/texture_table.h"
#include "graphics/transform_stack.h"

namespace {

// Stencil comparison and operation codes of the state cache.
constexpr uint32_t kCompareEqual = 3, kCompareAlways = 8;
constexpr uint32_t kStencilKeep = 1, kStencilIncrement = 7, kStencilDecrement = 8;
constexpr uint32_t kAddressWrap = 0, kAddressClamp = 1;
// Brings the gradient square's -16384..16384 to -0.5..0.5; MakeFill then adds 0.5 to reach texture
// coordinates 0..1.
constexpr float kGradientScale = 1.0f / 32768.0f;
// Whole triangles per batcher request.
constexpr int32_t kVerticesPerRequest = kBatchMaxVertices / 3 * 3;

// x' = x a + y b + c, y' = x d + y e + f.
struct Affine {
    // The first two rows of a 3 x 3 matrix, with c and f as the offsets. The field order is that
    // of the stored float[6] matrices, which FromMatrix relies on.
    float a, b, c, d, e, f;
    float X(float x, float y) const { return x * a + y * b + c; }
    float Y(float x, float y) const { return x * d + y * e + f; }
};

// `outer` applied after `inner`.
Affine Compose(const Affine& outer, const Affine& inner)
{
    // The order matters: with an outer scale of 2 and an inner move of 10, the resulting offset is
    // 2 x 10 = 20, because the move is scaled as well.
    return {outer.a * inner.a + outer.b * inner.d, outer.a * inner.b + outer.b * inner.e,
            outer.a * inner.c + outer.b * inner.f + outer.c, outer.d * inner.a + outer.e * inner.d,
            outer.d * inner.b + outer.e * inner.e, outer.d * inner.c + outer.e * inner.f + outer.f};
}

Affine FromMatrix(const float (&m)[6]) { return {m[0], m[1], m[2], m[3], m[4], m[5]}; }

// Shape units to screen: the origin moved to (0, 0), scaled to pixels and by the scales, turned
// counter-clockwise on screen by the angle (degrees), moved to (x, y).
Affine SpriteTransform(float xOrigin, float yOrigin, float x, float y, float xScale, float yScale, float angle)
{
    const float radians = angle * kDegreesToRadians;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    // Scaling happens around the origin. With an x origin of 16 and a scale of 2, shape x 640 is
    // 32 pixels and lands at 640 x 0.05 x 2 - 16 x 2 = 32 to the right of it.
    const Affine place{kVectorUnit * xScale, 0, -xOrigin * xScale, 0, kVectorUnit * yScale, -yOrigin * yScale};
    // The signs suit a y axis that grows downwards: at 90 degrees the point (1, 0) goes to (0,
    // -1), which is up on screen.
    const Affine turn{cosine, sine, x, -sine, cosine, y};
    return Compose(turn, place);
}

uint32_t Byte(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

// Each channel: style x draw / 256, then x multiplier / 256, plus offset, clamped to 0..255.
// Channels of 0xAARRGGBB; the placed multipliers and offsets are red, green, blue, alpha.
uint32_t Transformed(uint32_t style, uint32_t draw, const VectorPlaced& placed, bool withStyle)
{
    // Bit positions in the order red, green, blue, alpha, so that k also indexes the placed
    // multipliers and offsets.
    static constexpr int kShift[4] = {16, 8, 0, 24};
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
        int64_t value = Byte(draw, kShift[k]);
        // Textured fills skip this factor, since their own colour comes from the texture.
        if (withStyle)
            value = int64_t(Byte(style, kShift[k])) * value / 256;
        // Worked in 64 bits because a stored multiplier may be any 32-bit value. Division is by
        // 256, not 255: style 255 with draw 255 gives 65025 / 256 = 254, and a multiplier of 256
        // with offset 0 keeps it at 254.
        value = value * placed.multiply[k] / 256 + placed.add[k];
        out |= uint32_t(std::clamp<int64_t>(value, 0, 255)) << kShift[k];
    }
    return out;
}

// How the fill of one mesh is drawn.
struct Fill {
    BatchTexture texture = kBatchNoTexture;
    bool textured = false;      // 24-byte vertices with texture coordinates
    Affine uv{0, 0, 0, 0, 0, 0};   // shape space to texture coordinates
    // Colour of the vertices on the shape itself; outer is the colour at the far rim of the
    // fringe. Blending between the two across the fringe is what softens the edge.
    uint32_t inner = 0;
    uint32_t outer = 0;
};

// A borrowed view of one mesh's fill or line geometry, so that DrawOutline can treat both alike.
// It owns nothing and is used within a single call. Positions and fringes hold two floats per
// vertex under the same vertex index.
struct Outline {
    const float* shape;         // shape-space vertices
    const float* fringes;       // shape-space fringe offsets, null without
    const uint16_t* triangles;
    size_t triangleIndices;
    const uint16_t* edges;
    size_t edgeIndices;
    size_t vertexCount;
};

class FrameDrawer {
public:
    // One drawer serves one DrawVector call: colours, sprite transform and the current depth are
    // taken here and stay fixed for all its shapes.
    FrameDrawer(VectorSpriteData& data, uint32_t inner, uint32_t outer, const Affine& sprite)
        : m_data(data), m_inner(inner), m_outer(outer), m_sprite(sprite), m_depth(Transform_State().depth)
    {
    }

    int32_t Draw(const VectorPlaced& placed, bool antiAlias)
    {
        // A hidden shape or an item index out of range draws nothing and counts 0 triangles. A
        // bitmap item placed directly is skipped as well; bitmaps appear through the fills that
        // refer to them.
        if (!placed.shown || placed.item < 0 || size_t(placed.item) >= m_data.items.size())
            return 0;
        VectorItem& item = m_data.items[size_t(placed.item)];
        if (item.kind != kVectorItemShape)
            return 0;
        // The placed matrix acts first, in shape units; the sprite's transform then takes the
        // result to the screen.
        const Affine full = Compose(m_sprite, FromMatrix(placed.matrix));
        // Worked out per placed shape, because each has its own matrix and so its own size on
        // screen.
        const float fringeScale = antiAlias ? FringeScale(full) : 0.0f;
        int32_t triangles = 0;
        for (VectorSubShape& sub : item.subShapes) {
            for (const VectorMesh& mesh : sub.meshes) {
                if (mesh.fillStyle >= 0 && !mesh.triangles.empty()) {
                    Fill fill;
                    // A fill whose texture is not available is left out, while the mesh's lines
                    // below are still drawn.
                    if (MakeFill(sub.fills[size_t(mesh.fillStyle)], placed, fill))
                        triangles += DrawOutline({mesh.vertices.data(), mesh.fringes.empty() ? nullptr : mesh.fringes.data(),
                                                  mesh.triangles.data(), mesh.triangles.size(), mesh.edges.data(),
                                                  mesh.edges.size(), mesh.vertices.size() / 2},
                                                 full, fill, antiAlias, fringeScale);
                }
                // Lines come after the fill of the same mesh, so they lie on top of it.
                if (mesh.lineStyle >= 0 && !mesh.lineTriangles.empty()) {
                    Fill line;
                    // Lines have just a colour, never a gradient or bitmap.
                    SolidFill(sub.lineColours[size_t(mesh.lineStyle)], placed, line);
                    triangles += DrawOutline({mesh.lineVertices.data(),
                                              mesh.lineFringes.empty() ? nullptr : mesh.lineFringes.data(),
                                              mesh.lineTriangles.data(), mesh.lineTriangles.size(),
                                              mesh.lineEdges.data(), mesh.lineEdges.size(), mesh.lineVertices.size() / 2},
                                             full, line, antiAlias, fringeScale);
                }
            }
        }
        return triangles;
    }

private:
    // Shape units per viewport pixel times the anti-alias level: how far a fringe reaches.
    float FringeScale(const Affine& full) const
    {
        const float level = DrawFlags_Get().vectorAntiAliasLevel;
        Matrix wvp;
        GR_D3D_GetMatrix(kMatrixWorldViewProjection, wvp);
        const int32_t* viewport = DeviceLayer_State().viewport;
        float projected[3][2];
        // The shape origin and one unit along each axis. Projecting all three and comparing them
        // measures how large a shape unit appears with the current view and projection.
        const float points[3][2] = {{0, 0}, {1, 0}, {0, 1}};
        for (int k = 0; k < 3; ++k) {
            const float x = full.X(points[k][0], points[k][1]), y = full.Y(points[k][0], points[k][1]);
            const float z = m_depth;
            // The point is a row vector multiplied from the left, so the offsets are in row 3 of
            // the matrix. The z result is not needed for a size on screen.
            const float px = x * wvp.At(0, 0) + y * wvp.At(1, 0) + z * wvp.At(2, 0) + wvp.At(3, 0);
            const float py = x * wvp.At(0, 1) + y * wvp.At(1, 1) + z * wvp.At(2, 1) + wvp.At(3, 1);
            float w = x * wvp.At(0, 3) + y * wvp.At(1, 3) + z * wvp.At(2, 3) + wvp.At(3, 3);
            // Keeps the division below from being by zero.
            if (w == 0.0f)
                w = 1.0f;
            // Projected coordinates run from -1 to 1, a span of 2, so multiplying by the full
            // viewport size gives twice the pixels. The halving of s below makes up for it.
            projected[k][0] = px / w * float(viewport[2]);
            projected[k][1] = py / w * float(viewport[3]);
        }
        // Takes the axis that appears larger, so under uneven scales the fringe is sized for that
        // direction and reaches fewer pixels along the other.
        const float s = std::max(std::hypot(projected[1][0] - projected[0][0], projected[1][1] - projected[0][1]),
                                 std::hypot(projected[2][0] - projected[0][0], projected[2][1] - projected[0][1]));
        // If a shape unit covers 0.05 pixels, s is 0.1 and a level of 1 gives 1 / 0.05 = 20 shape
        // units, one pixel on screen. A shape collapsed to no size takes the level itself instead
        // of dividing by zero.
        return s / 2 > 0.0f ? level / (s / 2) : level;
    }

    void SolidFill(uint32_t colour, const VectorPlaced& placed, Fill& fill) const
    {
        fill.texture = Draw_WhiteTexture();
        // Texture coordinates are sent when a shader has been requested and there is a white
        // texture. The uv transform keeps its zeros here, so every vertex then samples the same
        // point.
        fill.textured = Shaders_State().requested >= 0 && fill.texture != kBatchNoTexture;
        fill.inner = Transformed(colour, m_inner, placed, true);
        fill.outer = Transformed(colour, m_outer, placed, true);
    }

    // Prepares the colours and, for gradients and bitmaps, the texture, its coordinates and the
    // sampler. False means there is nothing to draw with and the caller must skip the fill.
    bool MakeFill(const VectorFillStyle& style, const VectorPlaced& placed, Fill& fill) const
    {
        if (style.kind == kVectorFillSolid) {
            SolidFill(style.colour, placed, fill);
            return true;
        }
        int32_t texture = -1;
        bool clamp = true;
        Affine uv = FromMatrix(style.matrix);
        if (style.kind == kVectorFillGradient) {
            texture = style.texture;
            // Applied after the style's own matrix: a gradient coordinate of -16384 becomes 0, 0
            // becomes 0.5 and 16384 becomes 1.
            uv = Compose({kGradientScale, 0, 0.5f, 0, kGradientScale, 0.5f}, uv);
        } else if (style.kind == kVectorFillBitmap && style.bitmapItem >= 0) {
            texture = m_data.items[size_t(style.bitmapItem)].texture;
            // The entry is needed for its inverse sizes, so a missing one must end here before
            // they are read.
            const TextureTableEntry* entry = Texture_Entry(texture);
            if (!entry)
                return false;
            // The style's matrix gives bitmap pixels; the inverse sizes turn them into texture
            // coordinates.
            uv = Compose({entry->inverseWidth, 0, 0, 0, entry->inverseHeight, 0}, uv);
            clamp = style.bitmapFillKind == 1 || style.bitmapFillKind == 3;
        }
        // Fill kinds that set no texture, such as a bitmap fill without an item, arrive here with
        // -1.
        if (!Texture_Exists(texture))
            return false;
        // Gradients always clamp, so the end colours go on beyond the gradient square. The setting
        // stays on sampler 0 until another textured fill changes it or DrawVector restores the
        // saved states.
        const uint32_t address = clamp ? kAddressClamp : kAddressWrap;
        GpuStates().SetSamplerState(0, kSamplerAddressU, address);
        GpuStates().SetSamplerState(0, kSamplerAddressV, address);
        fill.texture = Texture_GetDeviceTexture(texture);
        fill.textured = true;
        fill.uv = uv;
        // The style argument is ignored because withStyle is false.
        fill.inner = Transformed(0, m_inner, placed, false);
        fill.outer = Transformed(0, m_outer, placed, false);
        return true;
    }

    // Transforms each vertex once into the scratch buffer, then builds triangles from it by index.
    // Fringe triangles go out before the body, and the result is the number of triangles from
    // both.
    int32_t DrawOutline(const Outline& shape, const Affine& full, const Fill& fill, bool antiAlias, float fringeScale)
    {
        // The scratch buffer holds the screen positions first and the fringe positions right
        // behind them, so it needs four floats per vertex. Each call overwrites it, which works
        // because the vertices are written out before the call returns.
        float* screen = m_data.scratch.data();
        float* fringeScreen = screen + shape.vertexCount * 2;
        const bool fringed = antiAlias && shape.fringes && shape.edgeIndices > 0;
        for (size_t k = 0; k < shape.vertexCount; ++k) {
            const float x = shape.shape[k * 2], y = shape.shape[k * 2 + 1];
            screen[k * 2] = full.X(x, y);
            screen[k * 2 + 1] = full.Y(x, y);
            if (fringed) {
                // The offset is added in shape space, before the transform; that is why
                // FringeScale answers in shape units.
                const float fx = x + shape.fringes[k * 2] * fringeScale, fy = y + shape.fringes[k * 2 + 1] * fringeScale;
                fringeScreen[k * 2] = full.X(fx, fy);
                fringeScreen[k * 2 + 1] = full.Y(fx, fy);
            }
        }
        // A vertex slot: index k, on the fringe or not.
        const auto write = [&](uint8_t* out, size_t k, bool onFringe) {
            const float* position = onFringe ? fringeScreen : screen;
            const float sx = position[k * 2], sy = position[k * 2 + 1];
            const uint32_t colour = onFringe ? fill.outer : fill.inner;
            // This choice must match the vertex size Emit asks for: 16 bytes plain, 24 with
            // texture coordinates.
            if (!fill.textured) {
                *reinterpret_cast<BatchVertex16*>(out) = {sx, sy, m_depth, colour};
                return;
            }
            // Texture coordinates come from the shape position, not the screen. On the fringe the
            // same offset is added, so the pattern carries on to the rim.
            float x = shape.shape[k * 2], y = shape.shape[k * 2 + 1];
            if (onFringe)
                x += shape.fringes[k * 2] * fringeScale, y += shape.fringes[k * 2 + 1] * fringeScale;
            *reinterpret_cast<BatchVertex24*>(out) = {sx, sy, m_depth, colour, fill.uv.X(x, y), fill.uv.Y(x, y)};
        };
        int32_t triangles = 0;
        if (fringed) {
            // Two triangles per edge: its two vertices inside, their fringe positions outside.
            static constexpr int kCorner[6] = {0, 1, 1, 0, 1, 0};
            // Together with kCorner this gives the triangles (0 in, 1 in, 1 out) and (0 in, 1 out,
            // 0 out), which share the diagonal from the first inner to the second outer corner.
            static constexpr bool kOuter[6] = {false, false, true, false, true, true};
            // Eight edge indices are four edges, which need 24 slots. Slot 13 belongs to edge 2,
            // corner 1: that edge's second vertex, on the inside.
            triangles += Emit(fill, shape.edgeIndices / 2 * 6, [&](uint8_t* out, size_t slot) {
                const size_t edge = slot / 6, corner = slot % 6;
                write(out, shape.edges[edge * 2 + size_t(kCorner[corner])], kOuter[corner]);
            });
        }
        // Rounding down to a multiple of three leaves out an incomplete last triangle.
        triangles += Emit(fill, shape.triangleIndices / 3 * 3,
                          [&](uint8_t* out, size_t slot) { write(out, shape.triangles[slot], false); });
        return triangles;
    }

    // Requests batch room in pieces and lets the writer fill each vertex. The writer gets the slot
    // counted over the whole run, not within the piece, so it needs no knowledge of where pieces
    // begin.
    template <typename Writer>
    int32_t Emit(const Fill& fill, size_t vertices, const Writer& writer)
    {
        const int32_t size = fill.textured ? 24 : 16;
        // Pieces hold a multiple of three vertices, so a triangle is never divided between two
        // requests.
        for (size_t first = 0; first < vertices; first += size_t(kVerticesPerRequest)) {
            const int32_t count = int32_t(std::min(vertices - first, size_t(kVerticesPerRequest)));
            auto* out = static_cast<uint8_t*>(Batch_AllocVerts(kBatchTriangles, fill.texture, size, count));
            if (!out)
                return 0;
            for (int32_t k = 0; k < count; ++k)
                writer(out + size_t(k) * size_t(size), first + size_t(k));
        }
        return int32_t(vertices / 3);
    }

    // Held by reference and not const, because drawing writes into its scratch buffer. The sprite
    // data must outlive the drawer.
    VectorSpriteData& m_data;
    uint32_t m_inner;
    uint32_t m_outer;
    Affine m_sprite;
    float m_depth;
};

// Brings a into the range from 0 up to b, for negative values too: -5 with b = 20 gives (-0.25 +
// 1) x 20 = 15. When b is not positive, a is returned unchanged, which avoids dividing by zero.
float FloatWrap(float a, float b) { return b > 0.0f ? (a / b - std::floor(a / b)) * b : a; }

// The states that clips and textured fills change. SaveStates fills them by position, so the order
// here and there must agree.
struct SavedStates {
    uint32_t addressU, addressV, reference, enable, function, pass, colourMask, depthWrite;
};

SavedStates SaveStates()
{
    GPUStateCache& states = GpuStates();
    return {states.GetSamplerState(0, kSamplerAddressU), states.GetSamplerState(0, kSamplerAddressV),
            states.GetRenderState(kRsStencilReference), states.GetRenderState(kRsStencilTest),
            states.GetRenderState(kRsStencilFunction), states.GetRenderState(kRsStencilPass),
            states.GetRenderState(kRsColourWriteMask), states.GetRenderState(kRsDepthWrite)};
}

void RestoreStates(const SavedStates& saved)
{
    GPUStateCache& states = GpuStates();
    states.SetSamplerState(0, kSamplerAddressU, saved.addressU);
    states.SetSamplerState(0, kSamplerAddressV, saved.addressV);
    states.SetRenderState(kRsStencilReference, saved.reference);
    states.SetRenderState(kRsStencilTest, saved.enable);
    states.SetRenderState(kRsStencilFunction, saved.function);
    states.SetRenderState(kRsStencilPass, saved.pass);
    states.SetRenderState(kRsColourWriteMask, saved.colourMask);
    states.SetRenderState(kRsDepthWrite, saved.depthWrite);
}

// Draws a clip shape into the stencil only, counting up (opening) or down (closing), then lets
// the shapes through where the stencil equals the clips left open.
void DrawClip(FrameDrawer& drawer, const VectorPlaced& placed, bool open, size_t openAfter, const SavedStates& saved)
{
    // openAfter is the number of clips open once this one has been opened or closed, so the caller
    // must update its list before calling.
    GPUStateCache& states = GpuStates();
    states.SetRenderState(kRsStencilTest, 1);
    // The shape has to count wherever it covers, whatever the stencil already holds, so the
    // comparison is switched off for this pass.
    states.SetRenderState(kRsStencilFunction, kCompareAlways);
    states.SetRenderState(kRsStencilPass, open ? kStencilIncrement : kStencilDecrement);
    // With colour and depth writes off, the clip shape leaves a trace in the stencil alone.
    states.SetRenderState(kRsColourWriteMask, 0);
    states.SetRenderState(kRsDepthWrite, 0);
    // Drawn without fringes, which would carry the mask beyond the shape's outline.
    drawer.Draw(placed, false);
    // With two clips open, a pixel inside both holds 2 and passes, while one inside a single clip
    // holds 1 and is rejected. This counts on the stencil being 0 where no clip has been drawn.
    states.SetRenderState(kRsStencilReference, uint32_t(openAfter));
    states.SetRenderState(kRsStencilFunction, kCompareEqual);
    states.SetRenderState(kRsStencilPass, kStencilKeep);
    // Back to the values found before the sprite was drawn, which may themselves have some writes
    // switched off.
    states.SetRenderState(kRsColourWriteMask, saved.colourMask);
    states.SetRenderState(kRsDepthWrite, saved.depthWrite);
    // Once the last clip is closed there is nothing left to test against.
    if (openAfter == 0)
        states.SetRenderState(kRsStencilTest, 0);
}

}  // namespace

bool CSprite::LoadVector(const ByteSpan& data, size_t offset, int32_t xOrigin, int32_t yOrigin, bool fromFile,
                         std::string& damage)
{
    // Read into a separate object first: if reading fails, the sprite keeps the data it had and
    // the caller gets the reason in damage.
    auto loaded = std::make_unique<VectorSpriteData>();
    if (const char* why = VectorSprite_Read(data, offset, *loaded)) {
        damage = why;
        return false;
    }
    vector = std::move(loaded);
    const VectorSpriteData& shapes = *vector;
    type = kSpriteTypeVector;
    // With masks the sprite takes their size; without them, its size is the right and bottom
    // bounds in whole pixels.
    if (!shapes.masks.empty()) {
        width = shapes.maskWidth;
        height = shapes.maskHeight;
        // A sprite from the file gets precise from whether masks exist. Otherwise the value
        // already set on the sprite stays and decides what happens below.
        if (fromFile)
            precise = true;
    } else {
        width = VectorSprite_WholePixels(shapes.maxX);
        height = VectorSprite_WholePixels(shapes.maxY);
        if (fromFile)
            precise = false;
    }
    // Masks of earlier contents go in every case, even when no new ones follow.
    FreeMasks();
    if (precise && !shapes.masks.empty()) {
        // Equal counts mean that mask k belongs to frame k.
        oneMaskPerFrame = shapes.masks.size() == shapes.frames.size();
        SetMasks(shapes.masks);
    }
    // When the sprite is neither from the file nor precise, its existing box and origin stay and
    // the two origin arguments go unused.
    if (fromFile || precise) {
        box = {VectorSprite_WholePixels(shapes.minX), VectorSprite_WholePixels(shapes.minY),
               VectorSprite_WholePixels(shapes.maxX), VectorSprite_WholePixels(shapes.maxY)};
        originX = xOrigin;
        originY = yOrigin;
    }
    if (fromFile) {
        boxMode = kBoxModeAutomatic;
        preload = true;
    }
    frameCount = int32_t(shapes.frames.size());
    transparent = true;
    // The farthest box corner from the origin.
    float radius = 0;
    for (float cx : {float(box.left), float(box.right)})
        for (float cy : {float(box.top), float(box.bottom)})
            radius = std::max(radius, std::hypot(cx - float(originX), cy - float(originY)));
    // Distances are measured from the origin, so box and origin must be settled before this. A box
    // from (0, 0) to (30, 40) with its origin at (0, 0) gives 50.
    cullRadius = VectorSprite_WholePixels(radius);
    vector->MakeTextures();
    return true;
}

void CSprite::DrawVector(int32_t image, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                         float angle, uint32_t colour, float alpha)
{
    // The check for frames also protects the remainder below from a division by zero.
    if (!vector || vector->frames.empty() || vector->items.empty())
        return;
    VectorSpriteData& shapes = *vector;
    // Asked for again at each draw, in case the textures could not be made at load; it does
    // nothing once they exist.
    shapes.MakeTextures();
    const int32_t count = int32_t(shapes.frames.size());
    // The image wraps in both directions. With 4 frames, image 5 draws frame 1, and -1 leaves a
    // remainder of -1, which becomes 3.
    int32_t frame = image % count;
    if (frame < 0)
        frame += count;
    // Taken before anything is drawn, since clips and fills change these states. From here on the
    // function must run through to RestoreStates.
    const SavedStates saved = SaveStates();
    const uint32_t inner = Colour_PackARGBFloat(colour, alpha);
    // The same colour with alpha 0, so fringes fade out without changing hue.
    const uint32_t outer = inner & 0x00FFFFFFu;
    FrameDrawer drawer(shapes, inner, outer, SpriteTransform(xOrigin, yOrigin, x, y, xScale, yScale, angle));
    const bool antiAlias = DrawFlags_Get().vectorAntiAlias;
    const std::vector<VectorPlaced>& placedShapes = shapes.frames[size_t(frame)].placed;
    // Indices of the open clip shapes, oldest first; at most one per placed shape, so the
    // reserve made here once per sprite covers every frame after.
    std::vector<size_t>& open = shapes.openClips;
    // Clearing keeps the reserved capacity.
    open.clear();
    for (size_t k = 0; k < placedShapes.size(); ++k) {
        const VectorPlaced& placed = placedShapes[k];
        // Closes each clip whose range ends before this shape: a clip depth of 5 still covers a
        // shape at depth 5 but is closed for one at depth 6. The search starts afresh after each
        // removal, because erasing invalidates the iterators.
        while (!open.empty()) {
            const auto closing = std::find_if(open.begin(), open.end(), [&](size_t clip) {
                return placedShapes[clip].clipDepth < placed.depth;
            });
            if (closing == open.end())
                break;
            // Copied out first, as erasing makes the iterator unusable. The clip need not be the
            // newest one: closing it takes 1 off its own area, which leaves the counts of the
            // others right.
            const size_t clip = *closing;
            open.erase(closing);
            DrawClip(drawer, placedShapes[clip], false, open.size(), saved);
        }
        if (placed.clipDepth >= 1) {
            // Added before drawing, so that open.size() already includes this clip.
            open.push_back(k);
            DrawClip(drawer, placed, true, open.size(), saved);
            // A clip shape acts as a mask alone and is not drawn in colour.
            continue;
        }
        // Without clips the test is off even if it was on before the sprite. With clips open,
        // DrawClip has left the comparison ready.
        if (open.empty())
            GpuStates().SetRenderState(kRsStencilTest, 0);
        drawer.Draw(placed, antiAlias);
    }
    // Clips that reach past the last shape are closed here, so their marks do not stay in the
    // stencil and disturb later drawing.
    while (!open.empty()) {
        const size_t clip = open.back();
        open.pop_back();
        DrawClip(drawer, placedShapes[clip], false, open.size(), saved);
    }
    RestoreStates(saved);
}

void CSprite::DrawVectorTiled(int32_t image, float x, float y, float xScale, float yScale, bool tileHorizontally,
                              bool tileVertically, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                              uint32_t colour, float alpha)
{
    if (xScale == 0.0f || yScale == 0.0f)
        return;
    // The size of one copy on screen, positive even when the sprite is mirrored.
    const float w = std::fabs(xScale) * float(width), h = std::fabs(yScale) * float(height);
    float ox = float(originX) * xScale, oy = float(originY) * yScale;
    // ox is the distance from a copy's left edge to its origin. Mirrored with width 32, origin 8
    // and scale -1, it is -8 + 32 = 24, because the origin then lies 24 pixels from the left.
    if (xScale < 0)
        ox += w;
    if (yScale < 0)
        oy += h;
    // Copies under a pixel apart would ask for more shapes than there are pixels: the frame would
    // not end.
    if ((tileHorizontally && w < 1.0f) || (tileVertically && h < 1.0f))
        return;
    const float x0 = tileHorizontally ? areaLeft : 0.0f, y0 = tileVertically ? areaTop : 0.0f;
    // Finds where a copy's edge falls relative to the area, then moves it to 0 or less so the
    // first copy covers the area's edge. With x = 70, w = 32 and the area and origin at 0, the
    // wrap gives 6 and the first copy starts at -26.
    float fx = FloatWrap(x - x0 - ox, w), fy = FloatWrap(y - y0 - oy, h);
    if (fx > 0)
        fx -= w;
    if (fy > 0)
        fy -= h;
    // The extra copy makes up for the start before the edge. An area 100 wide with copies of 32
    // needs ceil(3.125) + 1 = 5: starting from -26 they reach 134, while four would end at 102 and
    // other starts could fall short.
    const int64_t columns = tileHorizontally && w > 0 ? int64_t(std::ceil(areaWidth / w)) + 1 : 1;
    const int64_t rows = tileVertically && h > 0 ? int64_t(std::ceil(areaHeight / h)) + 1 : 1;
    // A direction that is not tiled draws one copy, wrapped by the copy's size as the tiled ones are.
    for (int64_t i = 0; i < rows; ++i) {
        // oy is added back because DrawVector places the origin, not the top edge. Each position
        // is computed from the index, so rounding errors do not add up from copy to copy.
        const float copyY = oy + y0 + fy + float(i) * h;
        for (int64_t j = 0; j < columns; ++j) {
            const float copyX = ox + x0 + fx + float(j) * w;
            // Each copy is a complete draw that opens and closes its own clips, so the stencil
            // marks of one copy do not reach the next.
            DrawVector(image, float(originX), float(originY), copyX, copyY, xScale, yScale, 0.0f, colour, alpha);
        }
    }
}
