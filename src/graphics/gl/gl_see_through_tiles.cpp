// Draws that leave opaque pixels as they were, made only where pixels may not be opaque. Chapter 3's
// select draws into the hub's surface, cleared opaque, the background outlines (thin see-through
// lines all over it) and then the title's window-size white picture, blended by the source's alpha
// saturated and the source's colour: over a pixel of alpha 1 that leaves it as it was, over one the
// outlines made see-through it does not, so the device cannot leave it out, and it shades, reads and
// blends two million pixels (some 7 ms at one rasteriser thread) for the few thousand the outlines
// drew. When a held surface's list starts from a clear of alpha 255, the tiles that each draw after
// it may leave below alpha 1 are marked from the pieces its key keeps (their bounds); a later draw of
// one rectangle on whole pixels and one source colour whose blend gives an opaque destination back
// as it was (DrawLeavesOpaquePixelsAsIs) can change no pixel outside those tiles, and its fragments
// are the same wherever they fall, so it is made as one draw of a quad over each rectangle of the
// marked tiles (within its own rectangle and the part being made), or not at all when none is.
// Neighbouring quads share the very corners, so every pixel is drawn once.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/gl/gl_device.h"
#include "graphics/gl/gl_draw_runs.h"

namespace {

constexpr uint32_t kOpaqueClear = 0xFFu;
constexpr int32_t kRectangleVertices = 6;
constexpr int32_t kRectangleCorners = 4;
// The smallest first triangle (in pixels, twice its area) the places are worked out from.
constexpr double kLeastArea = 1.0;

struct PlacedVertex {
    double x = 0, y = 0;   // pixels
    double place[3] = {};
};

// Every pixel a draw's part reaches: its pieces', where they are listed, else its bounds.
void MarkPartReach(const KeyedPart& part, const std::vector<KeyedTriangle>& pieces, ChangedTiles& tiles)
{
    if (part.triangles == 0 || part.firstTriangle + part.triangles > pieces.size()) return tiles.Mark(part.bounds);
    for (size_t i = 0; i < part.triangles; ++i) tiles.Mark(pieces[part.firstTriangle + i].bounds);
}

}  // namespace

void GlGraphicsDevice::StartSeeThroughTiles()
{
    SeeThroughTiles& s = m_seeThrough;
    s.known = false;
    const SurfaceHold& hold = m_surfaceHold;
    const auto found = m_textures.find(hold.target);
    if (m_keepDrawingOverOpaqueTiles || found == m_textures.end() || hold.colour >> 24 != kOpaqueClear) return;
    const GlTexture& t = found->second;
    // Each held draw's pieces are its part's in the surface's key.
    if (t.keyedParts.size() != hold.draws.size()) return;
    s.tiles.Start(t.width, t.height);
    s.known = true;
}

void GlGraphicsDevice::NoteSeeThroughReach(size_t index, const SurfaceDraw& draw, const uint8_t* vertices)
{
    SeeThroughTiles& s = m_seeThrough;
    if (!s.known) return;
    const bool sourceOpaque =
        ProgramKeepsOpaqueVertices() &&
        (draw.streamed ? VerticesOpaque(vertices, *draw.layout, draw.count) : VerticesMarkedOpaque(*draw.layout));
    if (DrawKeepsTargetOpaque(sourceOpaque)) return;
    const GlTexture& t = m_textures.find(m_surfaceHold.target)->second;
    MarkPartReach(t.keyedParts[index], t.keyedTriangles, s.tiles);
}

bool GlGraphicsDevice::DrawOverSeeThroughTiles(const SurfaceDraw& draw, const uint8_t* vertices,
                                               const PixelBounds& within)
{
    SeeThroughTiles& s = m_seeThrough;
    const DeviceVertexLayout& layout = *draw.layout;
    if (!s.known || draw.mode != GL_TRIANGLES || draw.runs != 0 || draw.count != kRectangleVertices) return false;
    const VertexElement* position = GlPositionElement(layout);
    if (!position || (position->type != kVertexFloat2 && position->type != kVertexFloat3)) return false;
    if (!DrawLeavesOpaquePixelsAsIs(vertices, layout, draw.count) ||
        !DrawCoversWholePixels(draw.mode, vertices, layout.stride, position->offset, position->type, draw.count,
                               layout.elements, layout.count))
        return false;
    // The place as a function of the pixel, from the first triangle's corners.
    float transform[16];
    UploadTransform(transform);
    const size_t stride = size_t(layout.stride);
    const size_t positionSize = (position->type == kVertexFloat2 ? 2 : 3) * sizeof(float);
    PlacedVertex corners[3];
    double firstW = 0.0;
    for (int32_t i = 0; i < 3; ++i) {
        float p[3] = {0.0f, 0.0f, 0.0f};
        std::memcpy(p, vertices + size_t(i) * stride + size_t(position->offset), positionSize);
        double clip[4];
        for (int32_t column = 0; column < 4; ++column)
            clip[column] = double(p[0]) * transform[column] + double(p[1]) * transform[4 + column] +
                           double(p[2]) * transform[8 + column] + transform[12 + column];
        if (i == 0) firstW = clip[3];
        if (!(clip[3] > 1e-6) || clip[3] != firstW) return false;
        corners[i] = {m_viewport[0] + (clip[0] / clip[3] + 1.0) * 0.5 * m_viewport[2],
                      m_viewport[1] + (clip[1] / clip[3] + 1.0) * 0.5 * m_viewport[3],
                      {p[0], p[1], p[2]}};
    }
    const PlacedVertex& a = corners[0];
    const PlacedVertex& b = corners[1];
    const PlacedVertex& c = corners[2];
    const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(area) < kLeastArea) return false;
    double across[3], down[3];
    for (int32_t axis = 0; axis < 3; ++axis) {
        const double towardsB = b.place[axis] - a.place[axis], towardsC = c.place[axis] - a.place[axis];
        across[axis] = (towardsB * (c.y - a.y) - towardsC * (b.y - a.y)) / area;
        down[axis] = (towardsC * (b.x - a.x) - towardsB * (c.x - a.x)) / area;
    }
    const PixelBounds rectangle =
        DrawBounds(vertices, layout.stride, position->offset, position->type, draw.count);
    const PixelBounds reach{std::max(rectangle.left, within.left), std::max(rectangle.top, within.top),
                            std::min(rectangle.right, within.right), std::min(rectangle.bottom, within.bottom)};
    s.tiles.Rectangles(s.rects);
    // The quads turn the way the draw's first triangle does: culling takes them alike.
    static const int32_t kTurning[2][kRectangleVertices] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
    const int32_t* turning = kTurning[area < 0 ? 1 : 0];
    s.quads.clear();
    int32_t count = 0;
    int64_t pixels = 0;
    for (const PixelBounds& tiles : s.rects) {
        const PixelBounds r{std::max(tiles.left, reach.left), std::max(tiles.top, reach.top),
                            std::min(tiles.right, reach.right), std::min(tiles.bottom, reach.bottom)};
        if (r.Empty()) continue;
        pixels += int64_t(r.right - r.left) * int64_t(r.bottom - r.top);
        const int32_t xs[kRectangleCorners] = {r.left, r.right, r.right, r.left};
        const int32_t ys[kRectangleCorners] = {r.top, r.top, r.bottom, r.bottom};
        for (int32_t k = 0; k < kRectangleVertices; ++k) {
            const int32_t corner = turning[k];
            const double x = double(xs[corner]) - a.x, y = double(ys[corner]) - a.y;
            float p[3];
            for (int32_t axis = 0; axis < 3; ++axis) p[axis] = float(a.place[axis] + across[axis] * x + down[axis] * y);
            const size_t at = s.quads.size();
            // Every vertex the same but for its place (one colour; a texture of one colour).
            s.quads.insert(s.quads.end(), vertices, vertices + stride);
            std::memcpy(s.quads.data() + at + size_t(position->offset), p, positionSize);
            ++count;
        }
    }
    ++s.draws;
    s.pixels += pixels;
    if (count == 0) return true;
    const int64_t place = Stream(s.quads.data(), int64_t(s.quads.size()), int32_t(stride));
    if (place < 0 || !UseProgramForDraw()) {
        ForgetTargetKeys();
        return true;
    }
    BindLayout(m_streamBuffer, layout, 0);
    GS_GL(glEnable(GL_SCISSOR_TEST));
    GS_GL(glScissor(within.left, within.top, within.right - within.left, within.bottom - within.top));
    GlDrawArraysInRuns(GL_TRIANGLES, GLint(place / int64_t(stride)), count);
    GlCalls().draws += 1;
    return true;
}
