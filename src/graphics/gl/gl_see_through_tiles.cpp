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
    PlacedCorner corners[3];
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
    PixelPlaces places;
    if (!places.From(corners[0], corners[1], corners[2])) return false;
    const PixelBounds rectangle =
        DrawBounds(vertices, layout.stride, position->offset, position->type, draw.count);
    const PixelBounds reach{std::max(rectangle.left, within.left), std::max(rectangle.top, within.top),
                            std::min(rectangle.right, within.right), std::min(rectangle.bottom, within.bottom)};
    s.tiles.Rectangles(s.rects);
    s.quads.clear();
    int64_t pixels = 0;
    // Every vertex the same but for its place (one colour; a texture of one colour).
    const int32_t count =
        AppendTileQuads(s.rects, reach, places, {vertices, stride, position->offset, positionSize}, s.quads, pixels);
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
