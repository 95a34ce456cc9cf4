// Draws that a multisampled back buffer would take the same as a single-sampled one. A rectangle
// whose sides lie on pixel borders (or beyond the viewport, which clips them onto its own borders)
// covers each pixel it reaches wholly: every sample of the pixel or none. Split into two triangles
// along a diagonal, with the same colour, texture coordinates and depth at all its corners, each
// sample gets what the pixel centre gets whichever triangle reaches it, so the samples of a pixel
// all hold its single-sampled colour and resolve to it. Full-window overlays (a fade over the GUI)
// are such rectangles: drawn into the picture, they leave the samples, and their memory, untouched.
#include <cmath>
#include <cstring>

#include "graphics/gl/gl_device.h"
#include "graphics/vertex_formats.h"

namespace {

// How far from a pixel border a side may lie: far less than the nearest sample (an eighth of a
// pixel away), and snapped onto the border by the rasteriser's sub-pixel grid.
constexpr double kBorderTolerance = 1.0 / 1024.0;

bool OnBorder(double value) { return std::fabs(value - std::nearbyint(value)) <= kBorderTolerance; }

bool Same(double a, double b) { return std::fabs(a - b) <= kBorderTolerance; }

struct WindowPoint {
    double x, y;
};

// Corner index 0..3 of a point on the rectangle's corners (bit 0 right, bit 1 bottom), -1 when it
// is not on one.
int Corner(const WindowPoint& p, double left, double top, double right, double bottom)
{
    const int column = Same(p.x, left) ? 0 : Same(p.x, right) ? 1 : -1;
    const int row = Same(p.y, top) ? 0 : Same(p.y, bottom) ? 2 : -1;
    return column < 0 || row < 0 ? -1 : column | row;
}

// The corner a triangle of three distinct corners leaves out, -1 when they are not distinct.
int LeftOut(int a, int b, int c)
{
    if (a < 0 || b < 0 || c < 0 || a == b || b == c || a == c) return -1;
    return 6 - a - b - c;
}

}  // namespace

bool GlGraphicsDevice::DrawCoversWholePixels(GLenum mode, const void* vertices, int32_t stride, int32_t positionOffset,
                                             int32_t positionType, int32_t count) const
{
    if (m_userRecord || mode != GL_TRIANGLES || count < 6 || count % 6 != 0 || positionType != kVertexFloat3 ||
        stride < positionOffset + int32_t(3 * sizeof(float)))
        return false;
    // Tests would let a sample through where the pixel centre is stopped (depth and stencil live
    // per sample); a culled or outlined triangle leaves half a rectangle.
    if (m_states[kRsDepthTest] || m_states[kRsStencilTest] || m_states[kRsCullMode] == 2 || m_states[kRsCullMode] == 3 ||
        m_states[kRsFillMode] == 1 || m_states[kRsFillMode] == 2)
        return false;
    float transform[16];
    UploadTransform(transform);
    const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
    const double viewLeft = m_viewport[0], viewTop = m_viewport[1];
    const double viewRight = viewLeft + m_viewport[2], viewBottom = viewTop + m_viewport[3];
    for (int32_t first = 0; first < count; first += 6) {
        const uint8_t* quad = bytes + size_t(first) * size_t(stride);
        WindowPoint points[6];
        float z = 0.0f;
        for (int32_t i = 0; i < 6; ++i) {
            const uint8_t* vertex = quad + size_t(i) * size_t(stride);
            // Everything but the x and y of the position is the same at every corner.
            if (i > 0 && (std::memcmp(vertex, quad, size_t(positionOffset)) != 0 ||
                          std::memcmp(vertex + positionOffset + 2 * sizeof(float), quad + positionOffset + 2 * sizeof(float),
                                      size_t(stride - positionOffset) - 2 * sizeof(float)) != 0))
                return false;
            float p[3];
            std::memcpy(p, vertex + positionOffset, sizeof(p));
            if (i == 0) z = p[2];
            double clip[4];
            for (int column = 0; column < 4; ++column)
                clip[column] = double(p[0]) * transform[column] + double(p[1]) * transform[4 + column] +
                               double(z) * transform[8 + column] + transform[12 + column];
            if (!std::isfinite(clip[0]) || !std::isfinite(clip[1]) || std::fabs(clip[3] - 1.0) > 1e-6) return false;
            points[i] = {viewLeft + (clip[0] + 1.0) * 0.5 * m_viewport[2], viewTop + (clip[1] + 1.0) * 0.5 * m_viewport[3]};
        }
        double left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
        for (const WindowPoint& p : points) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        if (!(right - left > kBorderTolerance) || !(bottom - top > kBorderTolerance)) return false;
        // Each side on a pixel border, or beyond the viewport on its side.
        if ((!OnBorder(left) && left > viewLeft) || (!OnBorder(right) && right < viewRight) ||
            (!OnBorder(top) && top > viewTop) || (!OnBorder(bottom) && bottom < viewBottom))
            return false;
        // Two triangles of the rectangle's corners leaving out opposite corners: they meet along
        // one diagonal and cover the rectangle once.
        int corners[6];
        for (int32_t i = 0; i < 6; ++i) corners[i] = Corner(points[i], left, top, right, bottom);
        const int firstOut = LeftOut(corners[0], corners[1], corners[2]);
        const int secondOut = LeftOut(corners[3], corners[4], corners[5]);
        if (firstOut < 0 || secondOut < 0 || firstOut != (3 - secondOut)) return false;
    }
    return true;
}
