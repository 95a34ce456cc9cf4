#include "graphics/pixel_cover.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/device_layer.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_device.h"
#include "graphics/shaders.h"
#include "graphics/transform_stack.h"

namespace {

constexpr uint32_t kSourceAlpha = 5, kInverseSourceAlpha = 6, kCullNone = 1, kFillSolid = 3;

uint32_t Wanted(int32_t state) { return GpuState_DeviceValue(state, GpuStates().GetRenderState(state)); }

bool ReplacesWhatItPaints()
{
    const bool blendsNormally = Wanted(kRsSourceBlend) == kSourceAlpha && Wanted(kRsDestBlend) == kInverseSourceAlpha;
    return (Wanted(kRsAlphaBlending) == 0 || blendsNormally) && Wanted(kRsAlphaTest) == 0 && Wanted(kRsFog) == 0 &&
           Wanted(kRsLighting) == 0 && Wanted(kRsDepthTest) == 0 && Wanted(kRsStencilTest) == 0 &&
           Wanted(kRsCullMode) == kCullNone && Wanted(kRsFillMode) == kFillSolid && Wanted(kRsColourWriteMask) == 15;
}

// a x b in double, row vectors as the device layer's matrices take them.
void Multiply(const double (&a)[16], const double (&b)[16], double (&out)[16])
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += a[row * 4 + k] * b[k * 4 + column];
            out[row * 4 + column] = sum;
        }
}

// One edge of a triangle as a signed distance in pixels, positive inside: a * x + b * y + c.
struct Edge {
    double a, b, c;
};

// A pixel index from a real one, held within one past either end of [0, count).
int32_t IndexWithin(double index, int32_t count)
{
    return int32_t(std::clamp(index, -1.0, double(count)));
}

}  // namespace

bool PixelCover_Map(PixelMap& map)
{
    GraphicsDevice& device = Graphics_Device();
    if (!device.IsInitialised()) return false;
    // A shader asked for is applied at the next draw, which the device does not know of yet.
    const int32_t bits = device.PlacesVerticesToSubpixelBits();
    if (bits <= 0 || bits > 16 || Shader_ChangePending() || !ReplacesWhatItPaints()) return false;
    const DeviceLayerState& layer = DeviceLayer_State();
    const int32_t* viewport = layer.viewport;
    if (viewport[2] <= 0 || viewport[3] <= 0) return false;
    // The device receives the projection without the stored half-pixel shift.
    double worldView[16], projection[16], full[16];
    for (int i = 0; i < 16; ++i) {
        worldView[i] = layer.matrices[kMatrixWorldView].m[i];
        projection[i] = layer.matrices[kMatrixProjection].m[i];
    }
    projection[12] -= layer.projectionShiftX;
    projection[13] -= layer.projectionShiftY;
    Multiply(worldView, projection, full);
    // x' = x m00 + z m20 + m30, y' = y m11 + z m21 + m31, w = 1.
    if (full[1] != 0.0 || full[4] != 0.0 || full[3] != 0.0 || full[7] != 0.0 || full[11] != 0.0 || full[15] != 1.0 ||
        full[0] == 0.0 || full[5] == 0.0)
        return false;
    const double z = Transform_State().depth;
    const double width = viewport[2], height = viewport[3];
    map.scaleX = full[0] * width / 2.0;
    map.shiftX = (z * full[8] + full[12] + 1.0) * width / 2.0 + viewport[0];
    // The device turns y over; the picture's rows run from the top.
    map.scaleY = -full[5] * height / 2.0;
    map.shiftY = (1.0 - (z * full[9] + full[13])) * height / 2.0 + viewport[1];
    map.left = viewport[0];
    map.top = viewport[1];
    map.right = viewport[0] + viewport[2];
    map.bottom = viewport[1] + viewport[3];
    // A vertex moves by up to a step of the subpixel grid on each axis; single precision adds a few
    // units in the last place of the largest coordinate the transform handles.
    const double largest = std::max({std::fabs(double(map.left)), std::fabs(double(map.right)), std::fabs(double(map.top)),
                                     std::fabs(double(map.bottom))});
    map.margin = std::sqrt(2.0) * std::ldexp(1.0, -bits) + 16.0 * std::ldexp(largest + 1.0, -24);
    return true;
}

void PixelCover::Start(const PixelMap& map)
{
    m_map = map;
    m_width = std::max(map.right - map.left, 0);
    m_height = std::max(map.bottom - map.top, 0);
    m_latest.assign(size_t(m_width) * size_t(m_height), -1);
    m_highest = -1;
    m_added.clear();
}

void PixelCover::AddTriangle(int32_t order, const float (&x)[3], const float (&y)[3])
{
    AddConvex(order, x, y, 3);
    m_added.push_back({{x[0], x[1], x[2]}, {y[0], y[1], y[2]}, order});
}

void PixelCover::AddQuad(int32_t order, const float (&x)[4], const float (&y)[4]) { AddConvex(order, x, y, 4); }

namespace {

// Visits (row, first, last) for each viewport row of the pixels whose centres lie inside every edge
// of a convex shape by more than `inset` (outside by less than -inset when it is negative); the
// corners are in pixels. False, visiting nothing, for a shape of no area or with an edge of no
// length (or with a coordinate that is not finite).
template <typename Visit>
bool ConvexRows(const PixelMap& map, int32_t width, int32_t height, const double* px, const double* py, int32_t corners,
                double inset, Visit visit)
{
    double area = 0.0;
    for (int i = 0; i < corners; ++i) {
        const int j = (i + 1) % corners;
        area += px[i] * py[j] - px[j] * py[i];
    }
    if (!(std::fabs(area) > 0.0) || !std::isfinite(area)) return false;
    const double turn = area > 0.0 ? 1.0 : -1.0;
    Edge edges[4];
    for (int i = 0; i < corners; ++i) {
        const int j = (i + 1) % corners;
        const double dx = px[j] - px[i], dy = py[j] - py[i];
        const double length = std::hypot(dx, dy);
        if (!(length > 0.0)) return false;
        // Inside lies to the left of each edge walked in the shape's own turning direction.
        edges[i] = {-dy * turn / length, dx * turn / length, (dy * px[i] - dx * py[i]) * turn / length};
    }
    const double top = *std::min_element(py, py + corners) + std::min(inset, 0.0);
    const double bottom = *std::max_element(py, py + corners) - std::min(inset, 0.0);
    const int32_t firstRow = std::max(IndexWithin(std::ceil(top - map.top - 0.5), height), 0);
    const int32_t lastRow = std::min(IndexWithin(std::floor(bottom - map.top - 0.5), height), height - 1);
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        const double centreY = map.top + row + 0.5;
        // The centres along the row inside every edge by the inset: from, to in x.
        double from = map.left, to = map.right;
        for (int i = 0; i < corners; ++i) {
            const Edge& e = edges[i];
            const double rest = e.b * centreY + e.c - inset;   // e.a * x + rest >= 0
            if (e.a > 0.0) from = std::max(from, -rest / e.a);
            else if (e.a < 0.0) to = std::min(to, -rest / e.a);
            else if (rest < 0.0) to = from - 1.0;
        }
        const int32_t first = std::max(IndexWithin(std::ceil(from - map.left - 0.5), width), 0);
        const int32_t last = std::min(IndexWithin(std::floor(to - map.left - 0.5), width), width - 1);
        if (first <= last) visit(row, first, last);
    }
    return true;
}

}  // namespace

void PixelCover::AddConvex(int32_t order, const float* x, const float* y, int32_t corners)
{
    double px[4], py[4];
    for (int i = 0; i < corners; ++i) {
        px[i] = double(x[i]) * m_map.scaleX + m_map.shiftX;
        py[i] = double(y[i]) * m_map.scaleY + m_map.shiftY;
    }
    // Triangles added in drawing order overwrite what the table holds.
    const bool inOrder = order >= m_highest;
    const int32_t highest = std::max(m_highest, order);
    const bool shaped = ConvexRows(m_map, m_width, m_height, px, py, corners, m_map.margin, [&](int32_t row, int32_t first, int32_t last) {
        int32_t* pixels = m_latest.data() + size_t(row) * size_t(m_width);
        if (inOrder) std::fill(pixels + first, pixels + last + 1, order);
        else
            for (int32_t column = first; column <= last; ++column) pixels[column] = std::max(pixels[column], order);
    });
    if (shaped) m_highest = highest;
}

namespace {

// Twice the signed area of (a, b, c): which side of the line a b the point c lies on.
double Side(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

bool KeyLess(const float (&a)[4], const float (&b)[4])
{
    for (int i = 0; i < 4; ++i)
        if (a[i] != b[i]) return a[i] < b[i];
    return false;
}

}  // namespace

void PixelCover::AddSharedEdges()
{
    m_edges.clear();
    for (size_t t = 0; t < m_added.size(); ++t) {
        const Added& added = m_added[t];
        bool finite = true;
        for (int i = 0; i < 3; ++i) finite = finite && std::isfinite(added.x[i]) && std::isfinite(added.y[i]);
        if (!finite) continue;
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            const bool swapped = added.x[j] < added.x[i] || (added.x[j] == added.x[i] && added.y[j] < added.y[i]);
            const int from = swapped ? j : i, to = swapped ? i : j;
            m_edges.push_back({{added.x[from], added.y[from], added.x[to], added.y[to]}, int32_t(t), (i + 2) % 3});
        }
    }
    std::sort(m_edges.begin(), m_edges.end(), [](const AddedEdge& a, const AddedEdge& b) { return KeyLess(a.key, b.key); });
    for (size_t e = 1; e < m_edges.size(); ++e) {
        const AddedEdge &first = m_edges[e - 1], &second = m_edges[e];
        if (KeyLess(first.key, second.key)) continue;
        const Added &one = m_added[size_t(first.triangle)], &other = m_added[size_t(second.triangle)];
        const double ax = first.key[0], ay = first.key[1], bx = first.key[2], by = first.key[3];
        const double cx = one.x[first.opposite], cy = one.y[first.opposite];
        const double dx = other.x[second.opposite], dy = other.y[second.opposite];
        // The two on either side of the shared edge, and the quad a c b d they make convex (a and b
        // on either side of c d too): the quad is then the two triangles together.
        const double c = Side(ax, ay, bx, by, cx, cy), d = Side(ax, ay, bx, by, dx, dy);
        const double a = Side(cx, cy, dx, dy, ax, ay), b = Side(cx, cy, dx, dy, bx, by);
        if (!((c > 0.0 && d < 0.0) || (c < 0.0 && d > 0.0)) || !((a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0))) continue;
        const float x[4] = {first.key[0], one.x[first.opposite], first.key[2], other.x[second.opposite]};
        const float y[4] = {first.key[1], one.y[first.opposite], first.key[3], other.y[second.opposite]};
        AddConvex(std::min(one.order, other.order), x, y, 4);
    }
}

namespace {

// The pixels [first, last] x [firstRow, lastRow] whose centres lie within the margin of a world
// rectangle; false when a coordinate is not finite.
struct PixelSpan {
    int32_t first, last, firstRow, lastRow;
};
bool SpanOf(const PixelMap& map, int32_t width, int32_t height, float left, float top, float right, float bottom,
            PixelSpan& span)
{
    double x0 = double(left) * map.scaleX + map.shiftX, x1 = double(right) * map.scaleX + map.shiftX;
    double y0 = double(top) * map.scaleY + map.shiftY, y1 = double(bottom) * map.scaleY + map.shiftY;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return false;
    const double margin = map.margin;
    span.firstRow = std::max(IndexWithin(std::ceil(y0 - margin - map.top - 0.5), height), 0);
    span.lastRow = std::min(IndexWithin(std::floor(y1 + margin - map.top - 0.5), height), height - 1);
    span.first = std::max(IndexWithin(std::ceil(x0 - margin - map.left - 0.5), width), 0);
    span.last = std::min(IndexWithin(std::floor(x1 + margin - map.left - 0.5), width), width - 1);
    return true;
}

}  // namespace

bool PixelCover::Hidden(int32_t order, float left, float top, float right, float bottom) const
{
    PixelSpan span;
    if (!SpanOf(m_map, m_width, m_height, left, top, right, bottom, span)) return false;
    for (int32_t row = span.firstRow; row <= span.lastRow; ++row) {
        const int32_t* pixels = m_latest.data() + size_t(row) * size_t(m_width);
        // The row's earliest cover, without a branch per pixel.
        int32_t earliest = INT32_MAX;
        for (int32_t column = span.first; column <= span.last; ++column) earliest = std::min(earliest, pixels[column]);
        if (earliest <= order) return false;
    }
    return true;
}

void PixelTouch::Start(const PixelMap& map)
{
    m_map = map;
    m_width = std::max(map.right - map.left, 0);
    m_height = std::max(map.bottom - map.top, 0);
    m_marked.assign(size_t(m_width) * size_t(m_height), 0);
}

void PixelTouch::Mark(float left, float top, float right, float bottom)
{
    PixelSpan span;
    if (!SpanOf(m_map, m_width, m_height, left, top, right, bottom, span)) {
        // Nowhere known: everywhere.
        std::fill(m_marked.begin(), m_marked.end(), uint8_t(1));
        return;
    }
    for (int32_t row = span.firstRow; row <= span.lastRow; ++row) {
        uint8_t* pixels = m_marked.data() + size_t(row) * size_t(m_width);
        std::fill(pixels + span.first, pixels + std::max(span.first, span.last + 1), uint8_t(1));
    }
}

bool PixelTouch::Touched(float left, float top, float right, float bottom) const
{
    PixelSpan span;
    if (!SpanOf(m_map, m_width, m_height, left, top, right, bottom, span)) return true;
    for (int32_t row = span.firstRow; row <= span.lastRow; ++row) {
        const uint8_t* pixels = m_marked.data() + size_t(row) * size_t(m_width);
        for (int32_t column = span.first; column <= span.last; ++column)
            if (pixels[column]) return true;
    }
    return false;
}

struct PixelPasses::Rows {
    int32_t firstRow = 0, lastRow = -1;   // the item's rows; row r's pixels are m_spans[2 (r - firstRow)] and the next
};

void PixelPasses::Start(const PixelMap& map, int32_t limit)
{
    m_map = map;
    m_width = std::max(map.right - map.left, 0);
    m_height = std::max(map.bottom - map.top, 0);
    m_limit = std::clamp(limit, 0, 65534);
    m_passes = 0;
    m_failed = false;
    m_pass.assign(size_t(m_width) * size_t(m_height), 0);
}

int32_t PixelPasses::PlaceRectangle(int32_t kind, float left, float top, float right, float bottom)
{
    Rows rows;
    PixelSpan span;
    if (!SpanOf(m_map, m_width, m_height, left, top, right, bottom, span)) span = {0, m_width - 1, 0, m_height - 1};
    rows.firstRow = span.firstRow;
    rows.lastRow = span.lastRow;
    m_spans.clear();
    for (int32_t row = rows.firstRow; row <= rows.lastRow; ++row) {
        m_spans.push_back(span.first);
        m_spans.push_back(span.last);
    }
    return Place(kind, rows);
}

int32_t PixelPasses::PlaceTriangle(int32_t kind, const float (&x)[3], const float (&y)[3])
{
    double px[3], py[3];
    for (int i = 0; i < 3; ++i) {
        px[i] = double(x[i]) * m_map.scaleX + m_map.shiftX;
        py[i] = double(y[i]) * m_map.scaleY + m_map.shiftY;
    }
    Rows rows;
    m_spans.clear();
    bool started = false;
    const bool shaped = ConvexRows(m_map, m_width, m_height, px, py, 3, -m_map.margin, [&](int32_t row, int32_t first, int32_t last) {
        if (!started) rows.firstRow = row;
        started = true;
        // Rows between visited ones touch nothing.
        while (rows.firstRow + int32_t(m_spans.size() / 2) < row) {
            m_spans.push_back(1);
            m_spans.push_back(0);
        }
        m_spans.push_back(first);
        m_spans.push_back(last);
        rows.lastRow = row;
    });
    if (shaped) return Place(kind, rows);
    // No area after all the device may still give one, once its vertices move onto its grid:
    // everything within the margin of the corners' bounds.
    const float left = std::min({x[0], x[1], x[2]}), right = std::max({x[0], x[1], x[2]});
    const float top = std::min({y[0], y[1], y[2]}), bottom = std::max({y[0], y[1], y[2]});
    return PlaceRectangle(kind, left, top, right, bottom);
}

int32_t PixelPasses::Place(int32_t kind, const Rows& rows)
{
    if (m_failed) return -1;
    // 1 + the highest pass touching any of the item's pixels so far.
    uint16_t highest = 0;
    for (int32_t row = rows.firstRow; row <= rows.lastRow; ++row) {
        const int32_t first = m_spans[size_t(row - rows.firstRow) * 2], last = m_spans[size_t(row - rows.firstRow) * 2 + 1];
        const uint16_t* pixels = m_pass.data() + size_t(row) * size_t(m_width);
        for (int32_t column = first; column <= last; ++column) highest = std::max(highest, pixels[column]);
    }
    // The first pass of the item's kind not before that pass, after it when that pass is of the other kind.
    int32_t pass = kind & 1;
    if (highest > 0) pass = (highest - 1) % 2 == (kind & 1) ? highest - 1 : highest;
    if (pass >= m_limit) {
        m_failed = true;
        return -1;
    }
    m_passes = std::max(m_passes, pass + 1);
    for (int32_t row = rows.firstRow; row <= rows.lastRow; ++row) {
        const int32_t first = m_spans[size_t(row - rows.firstRow) * 2], last = m_spans[size_t(row - rows.firstRow) * 2 + 1];
        uint16_t* pixels = m_pass.data() + size_t(row) * size_t(m_width);
        if (first <= last) std::fill(pixels + first, pixels + last + 1, uint16_t(pass + 1));
    }
    return pass;
}

void PixelPasses::Order(const std::vector<int32_t>& passOf, std::vector<int32_t>& start, std::vector<int32_t>& order) const
{
    const int32_t passes = Passes();
    order.clear();
    if (passes == 0) return;
    // Counting sort by pass, each pass's entries kept in their order.
    start.assign(size_t(passes) + 1, 0);
    for (const int32_t pass : passOf)
        if (pass >= 0) ++start[size_t(pass) + 1];
    for (int32_t pass = 0; pass < passes; ++pass) start[size_t(pass) + 1] += start[size_t(pass)] + 1;
    order.assign(size_t(start[size_t(passes)]), 0);
    for (int32_t pass = 0; pass < passes; ++pass) order[size_t(start[size_t(pass)])] = pass % 2 == 0 ? kKind0Mark : kKind1Mark;
    std::vector<int32_t>& next = start;
    for (int32_t pass = 0; pass < passes; ++pass) ++next[size_t(pass)];
    for (size_t entry = 0; entry < passOf.size(); ++entry)
        if (passOf[entry] >= 0) order[size_t(next[size_t(passOf[entry])]++)] = int32_t(entry);
}
