#pragma once
// The triangle editors' plan of a layer: the cells of its groups read once a frame, the placed
// triangles in drawing order with what later triangles paint over, and how they are drawn (in
// passes, in turn, or only where an edit changed the picture); and the drawing of one triangle
// and one group number as the editors' draw event draws them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/editor/editor_holders.h"
#include "game/editor/triangle_editor.h"
#include "game/foundation/game_calls.h"
#include "graphics/kept_pixels.h"
#include "graphics/pixel_cover.h"

namespace triangle_editor {

constexpr double kWhite = -1.0;   // draw_set_colour keeps the low 24 bits

// The two offsets of a kind's drawn triangle from its apex point (the same for every triangle of the
// kind, so made once per frame, at its first triangle).
struct Offsets {
    double x[2], y[2];
};

Offsets OffsetsOf(GameCode& code, const Kind& kind);
// A placed triangle in the walls' colour, and a group number in white at a triangle's apex point.
void DrawTriangle(GameCode& code, const Kind& kind, const Offsets& offsets, double x, double y);
void DrawGroupNumber(GameCode& code, double x, double y, double g);

// The placed triangles of one layer, read from its group holders once per frame. Every triangle is
// drawn opaque in the one wall colour, so a later group's triangle of the same kind in the same cell
// with the same apex point paints exactly the pixels of an earlier one, over whatever was drawn in
// between: the earlier triangle cannot show and is not drawn (its group number still is). A full
// layer draws one group's triangles instead of every group's.
class LayerCells {
public:
    // False when the grid is too large for the tables (or past the arrays' reach); the layer is
    // then drawn cell by cell, every placed triangle.
    bool Read(GameCode& code, double k, const Twin& twin, double groups, double rows, double columns);

    // The tables a plan was made from, kept to tell a layer read again the same.
    struct Tables {
        bool valid = false;
        int32_t groups = 0, rows = 0, columns = 0;
        std::vector<uint8_t> placed;
        std::vector<int32_t> last[2];
        std::vector<double> xs, ys;
    };
    // True when every placed triangle's point was read into the tables and the tables are the ones
    // kept (the layer then reads as it did when they were kept).
    bool SameAs(const Tables& kept) const;
    void Keep(Tables& kept) const;

    const editor_holders::Holder& Group(int32_t g) const { return m_holders[size_t(g)]; }
    int32_t Groups() const { return m_groups; }
    int32_t Rows() const { return m_rows; }
    int32_t Columns() const { return m_columns; }
    bool Placed(int32_t g, int32_t kind, double column, double row) const
    {
        // A loop bound past the arrays' reach visits cells no array holds.
        if (column >= double(m_columns) || row >= double(m_rows)) return false;
        return (m_placed[size_t(g) * size_t(m_rows) * size_t(m_columns) + Cell(column, row)] >> kind) & 1;
    }
    // True when a later group draws the same triangle over this one.
    bool Covered(int32_t kind, int32_t g, int32_t column, int32_t row, double x, double y) const
    {
        const int32_t last = m_last[kind][Cell(column, row)];
        return last != g && X(last, kind, column, row) == x && Y(last, kind, column, row) == y;
    }
    // The apex point of a cell within the grid, as the group's arrays hold it.
    double X(int32_t g, int32_t kind, int32_t column, int32_t row) const { return Point(g, kind, column, row, false); }
    double Y(int32_t g, int32_t kind, int32_t column, int32_t row) const { return Point(g, kind, column, row, true); }

private:
    static constexpr int64_t kMaxTableCells = int64_t(1) << 22;

    size_t Cell(double column, double row) const { return size_t(row) * size_t(m_columns) + size_t(column); }

    // A group's arrays of one kind's apex points, looked up once a frame, and whether they were
    // read into the tables (every cell a real) at `table`.
    struct Points {
        const CountedArray* xs;
        const CountedArray* ys;
        bool read = false;
        size_t table = 0;
    };
    // At most this many cells of points are read into the tables.
    static constexpr int64_t kMaxPointCells = int64_t(1) << 17;

    double Point(int32_t g, int32_t kind, int32_t column, int32_t row, bool y) const
    {
        const Points& points = m_points[size_t(g) * 2 + size_t(kind)];
        if (points.read && column >= 0 && row >= 0 && column < m_columns && row < m_rows)
            return (y ? m_ys : m_xs)[points.table + size_t(column) * size_t(m_rows) + size_t(row)];
        return editor_holders::Holder::CellIn(y ? points.ys : points.xs, column, row);
    }
    // Reads the points of the group's kind into the tables, column by column.
    void ReadPoints(Points& points);

    int32_t m_groups = 0, m_rows = 0, m_columns = 0;
    std::vector<editor_holders::Holder> m_holders;
    std::vector<Points> m_points;   // [group][kind]
    std::vector<uint8_t> m_placed;
    std::vector<int32_t> m_last[2];
    // The points of the groups' kinds that have a triangle placed, as their arrays hold them, and
    // whether all of them are there.
    std::vector<double> m_xs, m_ys;
    bool m_pointsRead = false;
};

// The layer's placed triangles in drawing order, read once from its tables: each one's apex point,
// whether a later group's triangle covers it, and whether later triangles paint over its group
// number for certain (graphics/pixel_cover.h). In a full layer every group's numbers but the last
// group's lie under the last group's opaque triangles, and drawing them costs the software
// rasteriser most of the frame. No number is hidden when the states or the transform leave the
// pixels a triangle paints unknown.
//
// What is left is drawn in passes (PixelPasses): the triangles of a pass together, with blending
// off, since at alpha 1 in the normal blend mode a triangle gives each pixel its own colour
// whatever lay under it, and the numbers of a pass together as text. The rasteriser then fills
// the triangles without reading the picture or sampling a texture, in some tens of draws instead
// of one batch that mixes both. With the pixels unknown, or more passes than a frame should take,
// everything is drawn in turn.
class LayerPlan {
public:
    struct Placed {
        double x, y;
        int32_t group, kind;
        bool covered;
        bool numberHidden;
        int32_t cell;   // row * columns + column
    };

    // Reads the layer; when something the picture follows from changed since the last frame (the
    // placed triangles, the numbers' boxes, the triangles' offsets, the alpha and the pixel map)
    // the plan is made again under a new generation, with the pixels the change touches when that
    // is known. Which numbers are hidden and the passes are worked out by Analyse, for a frame
    // that draws the whole layer.
    void Make(GameCode& code, const LayerCells& cells, const Kind* const (&kinds)[2], Offsets (&offsets)[2], bool& offsetsMade);

    // Works out which numbers later triangles hide and the passes, once for each generation.
    void Analyse();

    // True when the layer's picture can be kept: the pixels it paints are known, at alpha 1, and
    // something is placed.
    bool Keepable() const { return m_known && m_opaque && !m_placed.empty(); }
    // The pixels the drawing of this generation and of the one before may differ in, when known.
    const KeptPixelsArea* Changed() const { return m_changeKnown ? &m_changed : nullptr; }

    // For a frame that draws only within `area`: the triangles and numbers that may touch it, less
    // those that later triangles paint over there for certain.
    void PlanWithin(const KeptPixelsArea& area);
    // After PlanWithin: whether the n-th placed triangle, or its number, is drawn.
    bool TriangleWithin(size_t n) const { return (m_within[n] & kTriangleWithin) != 0; }
    bool NumberWithin(size_t n) const { return (m_within[n] & kNumberWithin) != 0; }
    // The n-th placed triangle the layer draws; null past the last.
    const Placed* At(size_t n) const { return n < m_placed.size() ? &m_placed[n] : nullptr; }
    // True when the layer is drawn by DrawPasses rather than in turn.
    bool InPasses() const { return !m_passOrder.empty(); }
    // Changes each time the plan is made again.
    uint64_t Generation() const { return m_generation; }

    void DrawPasses(GameCode& code, const Kind* const (&kinds)[2], const Offsets (&offsets)[2]) const;

private:
    struct Number {
        int32_t order;
        float box[4];
        bool known;
    };
    struct GroupBox {
        float atOrigin[4];
        bool bounded;
    };

    static bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
    static bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
    static constexpr uint8_t kTriangleWithin = 1, kNumberWithin = 2;
    struct Box {
        float box[4];
    };

    // Whether something drawn within the box may touch a pixel of the area (true when the box is not known).
    bool Touches(bool known, const float* box, const KeptPixelsArea& area) const;

    // True when the pixel map and the offsets just read are those the plan was made with.
    bool SamePlacing(const PixelMap& map, const Offsets (&offsets)[2]) const;

    // True when the numbers' boxes just read are those the plan was made with.
    bool SameBoxes() const;

    // The pixels a placed triangle and its number may touch, added to the area; false when not known.
    bool AddDrawn(const Placed& placed, KeptPixelsArea& area) const;

    // The pixels in which the triangles just read and those the plan was made from may be drawn
    // differently: those of every triangle placed, taken away or moved, with its number. Both lists
    // are in the loops' order (group, cell, kind). Made before the plan takes the new list, with
    // the map, offsets and numbers' boxes the same.
    bool ChangedArea(KeptPixelsArea& area) const;

    // True when what was just read is what the plan was made from: the settings alone, and with
    // the placed triangles.
    bool SameSettings(bool known, const PixelMap& map, const Offsets (&offsets)[2], bool opaque) const;
    bool SameAsMade(bool known, const PixelMap& map, const Offsets (&offsets)[2], bool opaque) const;
    // More passes than this are drawn in turn: each pass is a draw of its own at least.
    static constexpr int32_t kMostPasses = 256;

    // Every triangle and number left to draw, pass by pass, each pass led by its mark (-1 or -2),
    // an entry being 2 n for the n-th placed triangle and 2 n + 1 for its number. Left empty when
    // the layer is better drawn in turn.
    void MakePasses(const PixelMap& map, const Offsets (&offsets)[2]);

    PixelCover m_cover;
    PixelPasses m_passes;
    // The plan as made, and what it was made from.
    bool m_made = false, m_known = false, m_opaque = false, m_analysed = false;
    uint64_t m_generation = 0;
    bool m_changeKnown = false;
    KeptPixelsArea m_changed;
    std::vector<uint8_t> m_within;
    std::vector<Box> m_withinBoxes;
    PixelMap m_map;
    Offsets m_offsets[2] = {};
    std::vector<Placed> m_placed;
    std::vector<GroupBox> m_boxes;
    LayerCells::Tables m_madeFrom;
    // The layer as this frame reads it.
    std::vector<Placed> m_read;
    std::vector<GroupBox> m_readBoxes;
    std::vector<Number> m_numbers;
    std::vector<int32_t> m_passOf, m_passStart, m_passOrder;
};

}  // namespace triangle_editor
