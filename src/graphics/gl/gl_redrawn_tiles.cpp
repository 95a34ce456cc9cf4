// A picture made again within the changed tiles of its surface. The outlines that drift over a held
// select reach a few hundred scattered tiles, whose one rectangle is the whole window. Scissoring
// the draw's one quad to each of their rectangles costs a draw each; the same pixels come from one
// draw of a quad over each rectangle, its corners placed where the quad's own place and texture
// coordinate are at those pixels (both follow the texel's place, which lies on the pixel's).
// Neighbouring quads share the very corners, so every pixel is drawn once, and each from the colour
// and the texel the quad gives it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/gl/gl_device.h"
#include "graphics/gl/gl_draw_runs.h"
#include "graphics/vertex_formats.h"

namespace {

constexpr int32_t kQuadVertices = 6;
// How far from a whole pixel a corner may lie: far less than the rasteriser's sub-pixel step.
constexpr double kCornerTolerance = 1.0 / 1024.0;
// How far a corner's place may lie from where the first triangle's places put it, relative to it.
constexpr double kPlaceTolerance = 1e-5;
// A rectangle's corners as bits: right 1, bottom 2; a diagonal's two corners.
constexpr int32_t kAllCorners = 0b1111;
constexpr int32_t kFallingDiagonal = 0b1001, kRisingDiagonal = 0b0110;

}  // namespace

bool GlGraphicsDevice::KeepTileQuad(int32_t width, int32_t height)
{
    TileQuad& q = m_tileQuad;
    q.known = false;
    const KeyedVertices& k = m_keyedVertices;
    if (!k.data || !k.layout || k.mode != GL_TRIANGLES || k.count != kQuadVertices || width < 1 || height < 1)
        return false;
    const DeviceVertexLayout& layout = *k.layout;
    const VertexElement* position = GlPositionElement(layout);
    const VertexElement* texcoord = GlTexcoordElement(layout);
    if (!position || !texcoord || (position->type != kVertexFloat2 && position->type != kVertexFloat3)) return false;
    const size_t stride = size_t(layout.stride);
    const size_t positionSize = (position->type == kVertexFloat2 ? 2 : 3) * sizeof(float);
    const auto* bytes = static_cast<const uint8_t*>(k.data);
    // Every vertex the same but for its place (z the same too) and its texture coordinate.
    PlacedCorner corners[kQuadVertices];
    for (int32_t i = 0; i < kQuadVertices; ++i) {
        const uint8_t* vertex = bytes + size_t(i) * stride;
        for (size_t b = 0; b < stride; ++b) {
            const bool placed = b >= size_t(position->offset) && b < size_t(position->offset) + positionSize;
            const bool mapped = b >= size_t(texcoord->offset) && b < size_t(texcoord->offset) + 2 * sizeof(float);
            if (!placed && !mapped && vertex[b] != bytes[b]) return false;
        }
        float p[3] = {0.0f, 0.0f, 0.0f}, uv[2] = {0.0f, 0.0f};
        std::memcpy(p, vertex + position->offset, positionSize);
        std::memcpy(uv, vertex + texcoord->offset, sizeof(uv));
        corners[i] = {double(uv[0]) * width, double(uv[1]) * height, {p[0], p[1], p[2]}};
        if (corners[i].place[2] != corners[0].place[2]) return false;
        if (std::fabs(corners[i].x - std::round(corners[i].x)) > kCornerTolerance ||
            std::fabs(corners[i].y - std::round(corners[i].y)) > kCornerTolerance)
            return false;
    }
    // Two triangles over one rectangle: each of three of its corners, the two sharing a diagonal.
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const PlacedCorner& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    const auto cornerOf = [&](const PlacedCorner& c) {
        const bool atLeft = std::fabs(c.x - left) <= kCornerTolerance, atRight = std::fabs(c.x - right) <= kCornerTolerance;
        const bool atTop = std::fabs(c.y - top) <= kCornerTolerance, atBottom = std::fabs(c.y - bottom) <= kCornerTolerance;
        if ((!atLeft && !atRight) || (!atTop && !atBottom)) return -1;
        return 1 << ((atRight ? 1 : 0) | (atBottom ? 2 : 0));
    };
    int32_t seen[2] = {0, 0};
    for (int32_t triangle = 0; triangle < 2; ++triangle)
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t corner = cornerOf(corners[triangle * 3 + i]);
            if (corner < 0 || (seen[triangle] & corner)) return false;
            seen[triangle] |= corner;
        }
    const int32_t shared = seen[0] & seen[1];
    if (!(right > left) || !(bottom > top) || (seen[0] | seen[1]) != kAllCorners ||
        (shared != kFallingDiagonal && shared != kRisingDiagonal))
        return false;
    // The place as a function of the pixel, from the first triangle; every corner's place on it.
    if (!q.places.From(corners[0], corners[1], corners[2])) return false;
    for (const PlacedCorner& corner : corners)
        for (int32_t axis = 0; axis < 2; ++axis) {
            const double at = q.places.At(axis, corner.x, corner.y);
            if (std::fabs(at - corner.place[axis]) > kPlaceTolerance * std::max(1.0, std::fabs(corner.place[axis])))
                return false;
        }
    q.layout = &layout;
    q.vertex.assign(bytes, bytes + stride);
    q.positionOffset = position->offset;
    q.positionSize = int32_t(positionSize);
    q.texcoordOffset = texcoord->offset;
    q.covered = {int32_t(std::lround(left)), int32_t(std::lround(top)), int32_t(std::lround(right)),
                 int32_t(std::lround(bottom))};
    q.width = width;
    q.height = height;
    q.known = true;
    return true;
}

bool GlGraphicsDevice::DrawRedrawnTiles()
{
    const TileQuad& q = m_tileQuad;
    const size_t stride = q.vertex.size();
    m_tileQuads.clear();
    int64_t pixels = 0;
    const int32_t count = AppendTileQuads(m_redrawnRects, q.covered, q.places,
                                          {q.vertex.data(), stride, q.positionOffset, size_t(q.positionSize),
                                           q.texcoordOffset, q.width, q.height},
                                          m_tileQuads, pixels);
    if (count == 0) return true;
    const int64_t place = Stream(m_tileQuads.data(), int64_t(m_tileQuads.size()), int32_t(stride));
    if (place < 0) return false;
    BindLayout(m_streamBuffer, *q.layout, 0);
    GlDrawArraysInRuns(GL_TRIANGLES, GLint(place / int64_t(stride)), count);
    return true;
}
