#pragma once
// Which pixels opaque triangles drawn later paint over, so that drawing they hide for certain can be
// left out with the picture unchanged. A triangle drawn at alpha 1 in the normal blend mode, with
// no alpha test, fog, lighting, depth or stencil test, culling or colour mask and no program of the
// game's own, replaces every pixel it paints; single-sampled, it paints a pixel when the pixel's
// centre lies inside it as the device places it. The device places each vertex within a step of
// its subpixel grid of where the transform puts it (and rounding in single precision a little
// further), so a pixel is counted covered only when its centre lies inside the triangle by more
// than that margin: a centre nearer an edge may fall either side, or in a sliver between two
// triangles whose shared edge the device places twice.
#include <cstddef>
#include <cstdint>
#include <vector>

// World to pixel: pixel = world * scale + shift on each axis, pixel centres at i + 0.5, over the
// viewport [left, right) x [top, bottom); margin is how far from an edge a centre must lie.
struct PixelMap {
    double scaleX = 1.0, shiftX = 0.0, scaleY = 1.0, shiftY = 0.0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    double margin = 1.0;
};

// True, filling the map, when a triangle drawn now in the draw colour at alpha 1 replaces the
// pixels it paints (the states above, the blend mode normal or blending off) and the world, view
// and projection take the draw depth's plane onto the viewport by a scale and a shift on each axis.
bool PixelCover_Map(PixelMap& map);

class PixelCover {
public:
    // Every pixel of the map's viewport uncovered.
    void Start(const PixelMap& map);
    // A triangle, at its vertices as the device receives them, drawn as the order-th thing.
    void AddTriangle(int32_t order, const float (&x)[3], const float (&y)[3]);
    // After the triangles: pixels along an edge two added triangles share exactly (both ends the same
    // vertices as the device receives them), with the triangles on either side of it, count as
    // painted at the earlier of their orders. The device places a shared vertex the same way for both
    // and its fill rule paints each centre on the shared edge once, so every centre inside the two
    // together (by more than the margin from their outer edges) is painted by one of them.
    void AddSharedEdges();
    // A convex quad drawn as the two triangles (0, 1, 2) and (2, 3, 0): they share the edge from
    // corner 2 to corner 0 exactly, and the device's fill rule paints each pixel centre on a shared
    // edge once, so together they paint every centre inside the quad as one shape would.
    void AddQuad(int32_t order, const float (&x)[4], const float (&y)[4]);
    // True when every pixel a rectangle drawn as the order-th thing could touch inside the viewport
    // is painted over by a triangle added with a later order.
    bool Hidden(int32_t order, float left, float top, float right, float bottom) const;
    // The latest order of a triangle added that surely paints pixel (column, row) of the viewport,
    // counted from its top-left corner; -1 for none.
    int32_t Latest(int32_t column, int32_t row) const { return m_latest[size_t(row) * size_t(m_width) + size_t(column)]; }

private:
    void AddConvex(int32_t order, const float* x, const float* y, int32_t corners);

    // The triangles added since Start, and their edges (working space of AddSharedEdges).
    struct Added {
        float x[3], y[3];
        int32_t order;
    };
    struct AddedEdge {
        float key[4];          // the edge's ends, the lesser (by x, then y) first
        int32_t triangle;      // index in m_added
        int32_t opposite;      // the triangle's corner off the edge
    };
    std::vector<Added> m_added;
    std::vector<AddedEdge> m_edges;

    PixelMap m_map;
    int32_t m_width = 0, m_height = 0;
    // Per pixel of the viewport, row by row: the latest order of a triangle that surely paints it.
    std::vector<int32_t> m_latest;
    int32_t m_highest = -1;   // the latest order added
};

// Which pixels drawing may touch at all: every pixel whose centre lies within the map's margin of a
// rectangle marked, over the viewport. Telling whether something drawn earlier may be drawn later
// instead: it may pass drawing that touches none of its pixels.
class PixelTouch {
public:
    // No pixel touched.
    void Start(const PixelMap& map);
    void Mark(float left, float top, float right, float bottom);
    // True when a pixel the rectangle could touch is marked (false for one wholly off the viewport);
    // true for a rectangle with a coordinate that is not finite.
    bool Touched(float left, float top, float right, float bottom) const;

private:
    PixelMap m_map;
    int32_t m_width = 0, m_height = 0;
    std::vector<uint8_t> m_marked;   // per pixel of the viewport, row by row
};


// Drawing of two kinds gathered into passes that each hold one kind: passes 0, 2, 4... kind 0 and
// passes 1, 3, 5... kind 1, drawn pass after pass and, within a pass, in drawing order. Each kind
// can then go to the device with states of its own (opaque triangles without blending, text with
// it) in a few draws instead of a change at every item. An item's pass is never before the pass of
// anything drawn earlier that may touch one of its pixels, and is after it when the kinds differ,
// so every pixel sees its drawing in the order given: the picture is the same.
class PixelPasses {
public:
    // No pass yet; at most `limit` passes (below 65535).
    void Start(const PixelMap& map, int32_t limit);
    // The pass of the next item in drawing order, of kind 0 or 1, touching at most the pixels within
    // the map's margin of the rectangle or of the triangle at its vertices as the device receives
    // them; -1, from then on, once more than the limit would be needed.
    int32_t PlaceRectangle(int32_t kind, float left, float top, float right, float bottom);
    int32_t PlaceTriangle(int32_t kind, const float (&x)[3], const float (&y)[3]);
    // The passes used: one past the highest; 0 after a -1.
    int32_t Passes() const { return m_failed ? 0 : m_passes; }

    // Marks that lead each pass's run in Order: passes alternate between the kinds, kind 0 first.
    static constexpr int32_t kKind0Mark = -1, kKind1Mark = -2;
    // The entries placed, pass by pass (entry e went to pass passOf[e]; -1: not placed): each pass
    // its mark, then its entries in their own order. `start` is working space.
    void Order(const std::vector<int32_t>& passOf, std::vector<int32_t>& start, std::vector<int32_t>& order) const;

private:
    struct Rows;
    int32_t Place(int32_t kind, const Rows& rows);

    PixelMap m_map;
    int32_t m_width = 0, m_height = 0;
    int32_t m_limit = 0, m_passes = 0;
    bool m_failed = false;
    // Per pixel of the viewport, row by row: 1 + the highest pass that may touch it, 0 for none.
    std::vector<uint16_t> m_pass;
    std::vector<int32_t> m_spans;   // first and last pixel of each row of the item being placed
};
