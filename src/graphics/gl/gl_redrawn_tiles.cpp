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
constexpr int32_t kQuadCorners = 4;
// How far from a whole pixel a corner may lie: far less than the rasteriser's sub-pixel step.
constexpr double kCornerTolerance = 1.0 / 1024.0;
// How far a corner's place may lie from where the first triangle's places put it, relative to it.
constexpr double kPlaceTolerance = 1e-5;
// The smallest first triangle (in pixels, twice its area) the places are worked out from.
constexpr double kLeastArea = 1.0;
// A rectangle's corners as bits: right 1, bottom 2; a diagonal's two corners.
constexpr int32_t kAllCorners = 0b1111;
constexpr int32_t kFallingDiagonal = 0b1001, kRisingDiagonal = 0b0110;

struct Corner {
    double x = 0, y = 0;   // pixels
    double place[3] = {};
};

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
    Corner corners[kQuadVertices];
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
    for (const Corner& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    const auto cornerOf = [&](const Corner& c) {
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
    const Corner& a = corners[0];
    const Corner& b = corners[1];
    const Corner& c = corners[2];
    const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(area) < kLeastArea) return false;
    for (int32_t axis = 0; axis < 3; ++axis) {
        const double towardsB = b.place[axis] - a.place[axis], towardsC = c.place[axis] - a.place[axis];
        q.across[axis] = (towardsB * (c.y - a.y) - towardsC * (b.y - a.y)) / area;
        q.down[axis] = (towardsC * (b.x - a.x) - towardsB * (c.x - a.x)) / area;
        q.place[axis] = a.place[axis];
    }
    q.origin[0] = a.x;
    q.origin[1] = a.y;
    for (const Corner& corner : corners)
        for (int32_t axis = 0; axis < 2; ++axis) {
            const double at = q.place[axis] + q.across[axis] * (corner.x - a.x) + q.down[axis] * (corner.y - a.y);
            if (std::fabs(at - corner.place[axis]) > kPlaceTolerance * std::max(1.0, std::fabs(corner.place[axis])))
                return false;
        }
    q.layout = &layout;
    q.vertex.assign(bytes, bytes + stride);
    q.positionOffset = position->offset;
    q.positionSize = int32_t(positionSize);
    q.texcoordOffset = texcoord->offset;
    // The quads turn the way the draw's first triangle does: culling takes them alike.
    q.clockwise = area < 0;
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
    static const int32_t kTurning[2][kQuadVertices] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
    m_tileQuads.clear();
    int32_t count = 0;
    for (const PixelBounds& rectangle : m_redrawnRects) {
        const PixelBounds r{std::max(rectangle.left, q.covered.left), std::max(rectangle.top, q.covered.top),
                            std::min(rectangle.right, q.covered.right), std::min(rectangle.bottom, q.covered.bottom)};
        if (r.Empty()) continue;
        const int32_t xs[kQuadCorners] = {r.left, r.right, r.right, r.left};
        const int32_t ys[kQuadCorners] = {r.top, r.top, r.bottom, r.bottom};
        for (const int32_t corner : kTurning[q.clockwise ? 1 : 0]) {
            const double x = double(xs[corner]) - q.origin[0], y = double(ys[corner]) - q.origin[1];
            float p[3];
            for (int32_t axis = 0; axis < 3; ++axis) p[axis] = float(q.place[axis] + q.across[axis] * x + q.down[axis] * y);
            const float uv[2] = {float(double(xs[corner]) / q.width), float(double(ys[corner]) / q.height)};
            const size_t at = m_tileQuads.size();
            m_tileQuads.insert(m_tileQuads.end(), q.vertex.begin(), q.vertex.end());
            std::memcpy(m_tileQuads.data() + at + q.positionOffset, p, size_t(q.positionSize));
            std::memcpy(m_tileQuads.data() + at + q.texcoordOffset, uv, sizeof(uv));
            ++count;
        }
    }
    if (count == 0) return true;
    const int64_t place = Stream(m_tileQuads.data(), int64_t(m_tileQuads.size()), int32_t(stride));
    if (place < 0) return false;
    BindLayout(m_streamBuffer, *q.layout, 0);
    GlDrawArraysInRuns(GL_TRIANGLES, GLint(place / int64_t(stride)), count);
    return true;
}
