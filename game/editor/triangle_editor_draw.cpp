// The triangle editors' draw event: every placed triangle of the current layer, of all groups,
// each followed by its group number in white at its apex point; while the editor is active with
// its grid on, the grid lines (rows for the up/down twin, columns for the rotated one) and the
// current group's subgroup note. The rotated twin gives the blend mode back to the game's.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/value_string.h"
#include "core/value_convert.h"
#include "draw/text_drawing.h"
#include "game/editor/editor_holders.h"
#include "game/editor/triangle_editor.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/kept_pixels.h"
#include "graphics/pixel_cover.h"

namespace triangle_editor {

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace editor_holders;

constexpr int32_t pr_trianglestrip = 5;
constexpr double kWhite = -1.0;   // draw_set_colour keeps the low 24 bits

// The two offsets of a kind's drawn triangle from its apex point (the same for every triangle of the
// kind, so made once per frame, at its first triangle).
struct Offsets {
    double x[2], y[2];
};

Offsets OffsetsOf(GameCode& code, const Kind& kind)
{
    const double side = code.Real(slot::side_length);
    Offsets offsets;
    for (int32_t corner = 0; corner < 2; ++corner) {
        offsets.x[corner] = kind.drawSign * code.Call(fn::lengthdir_x, side, kind.drawAngles[corner]).Real();
        offsets.y[corner] = kind.drawSign * code.Call(fn::lengthdir_y, side, kind.drawAngles[corner]).Real();
    }
    return offsets;
}

void Vertex(GameCode& code, double x, double y) { code.Call(fn::draw_vertex, x, y); }

void DrawTriangle(GameCode& code, const Kind& kind, const Offsets& offsets, double x, double y)
{
    code.Call(fn::draw_set_colour, WallColour());
    code.Call(fn::draw_primitive_begin, pr_trianglestrip);
    if (kind.apexFirst) Vertex(code, x, y);
    for (int32_t corner = 0; corner < 2; ++corner) Vertex(code, x + offsets.x[corner], y + offsets.y[corner]);
    if (!kind.apexFirst) Vertex(code, x, y);
    code.Call(fn::draw_primitive_end);
}

// The triangle's corners as draw_vertex hands them on.
void Corners(const Offsets& offsets, double x, double y, float (&xs)[3], float (&ys)[3])
{
    xs[0] = float(x);
    ys[0] = float(y);
    for (int32_t corner = 0; corner < 2; ++corner) {
        xs[corner + 1] = float(x + offsets.x[corner]);
        ys[corner + 1] = float(y + offsets.y[corner]);
    }
}

void DrawGroupNumber(GameCode& code, double x, double y, double g)
{
    code.Call(fn::draw_set_colour, kWhite);
    HeldValue scratch;
    code.Call(fn::draw_text, x, y, GroupNumberText(g, scratch));
}

// The box of a text drawn at (x, y) from its box when drawn at (0, 0): moved, and widened by a few
// units in the last place of single precision, which placing each glyph from x and y rather than
// from 0 may round differently.
void MovedBox(const float (&atOrigin)[4], float x, float y, float (&box)[4])
{
    const double at[2] = {x, y};
    for (int32_t i = 0; i < 4; ++i) {
        const double moved = at[i % 2] + double(atOrigin[i]);
        const double slack = (std::fabs(at[i % 2]) + std::fabs(double(atOrigin[i])) + 1.0) * std::ldexp(1.0, -20);
        box[i] = float(i < 2 ? moved - slack : moved + slack);
    }
}

// The placed triangles of one layer, read from its group holders once per frame. Every triangle is
// drawn opaque in the one wall colour, so a later group's triangle of the same kind in the same cell
// with the same apex point paints exactly the pixels of an earlier one, over whatever was drawn in
// between: the earlier triangle cannot show and is not drawn (its group number still is). A full
// layer draws one group's triangles instead of every group's.
class LayerCells {
public:
    // False when the grid is too large for the tables (or past the arrays' reach); the layer is
    // then drawn cell by cell, every placed triangle.
    bool Read(GameCode& code, double k, const Twin& twin, double groups, double rows, double columns)
    {
        m_groups = Holder::WholeCount(groups);
        m_rows = Holder::WholeCount(rows);
        m_columns = Holder::WholeCount(columns);
        const int64_t cells = int64_t(m_rows) * m_columns;
        if (cells * m_groups > kMaxTableCells || Real_Less(double(m_groups), groups)) return false;
        m_placed.assign(size_t(cells * m_groups), 0);
        for (std::vector<int32_t>& last : m_last) last.assign(size_t(cells), -1);
        m_holders.clear();
        m_points.clear();
        const Kind* kinds[2] = {&twin.drawFirst, &twin.drawSecond};
        for (int32_t g = 0; g < m_groups; ++g) {
            m_holders.emplace_back(GroupOf(code, k, double(g)));
            for (int32_t kind = 0; kind < 2; ++kind)
                m_points.push_back({m_holders.back().Array(kinds[kind]->xx), m_holders.back().Array(kinds[kind]->qm)});
            for (int32_t kind = 0; kind < 2; ++kind)
                m_holders.back().EachTrueCell(kinds[kind]->active, columns, rows, [&](double column, double row) {
                    const size_t cell = Cell(column, row);
                    m_placed[size_t(g) * size_t(cells) + cell] |= uint8_t(1 << kind);
                    m_last[kind][cell] = g;
                });
        }
        return true;
    }

    const Holder& Group(int32_t g) const { return m_holders[size_t(g)]; }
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
    double X(int32_t g, int32_t kind, int32_t column, int32_t row) const
    {
        return Holder::CellIn(m_points[size_t(g) * 2 + size_t(kind)].xs, column, row);
    }
    double Y(int32_t g, int32_t kind, int32_t column, int32_t row) const
    {
        return Holder::CellIn(m_points[size_t(g) * 2 + size_t(kind)].ys, column, row);
    }

private:
    static constexpr int64_t kMaxTableCells = int64_t(1) << 22;

    size_t Cell(double column, double row) const { return size_t(row) * size_t(m_columns) + size_t(column); }

    // A group's arrays of one kind's apex points, looked up once a frame.
    struct Points {
        const CountedArray* xs;
        const CountedArray* ys;
    };

    int32_t m_groups = 0, m_rows = 0, m_columns = 0;
    std::vector<Holder> m_holders;
    std::vector<Points> m_points;   // [group][kind]
    std::vector<uint8_t> m_placed;
    std::vector<int32_t> m_last[2];
};

// Kept from frame to frame so that a warm frame allocates nothing.
LayerCells& TheLayerCells()
{
    static LayerCells cells;
    return cells;
}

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
    void Make(GameCode& code, const LayerCells& cells, const Kind* const (&kinds)[2], Offsets (&offsets)[2], bool& offsetsMade)
    {
        PixelMap map;
        const bool known = PixelCover_Map(map);
        m_read.clear();
        m_readBoxes.clear();
        HeldValue scratch;
        for (int32_t g = 0; g < cells.Groups(); ++g) {
            // The group's number drawn at (0, 0): each of its numbers lies within that box moved.
            const char* text = ScriptValue_GetText(GroupNumberText(double(g), scratch));
            GroupBox box{{}, false};
            box.bounded = known && text && Text_DrawnBounds(0.0f, 0.0f, text, box.atOrigin);
            m_readBoxes.push_back(box);
            for (int32_t row = 0; row < cells.Rows(); ++row)
                for (int32_t column = 0; column < cells.Columns(); ++column)
                    for (int32_t kind = 0; kind < 2; ++kind) {
                        if (!cells.Placed(g, kind, column, row)) continue;
                        const double x = cells.X(g, kind, column, row), y = cells.Y(g, kind, column, row);
                        m_read.push_back({x, y, g, kind, cells.Covered(kind, g, column, row, x, y), false,
                                          row * cells.Columns() + column});
                    }
        }
        if (known && !m_read.empty() && !offsetsMade) {
            offsets[0] = OffsetsOf(code, *kinds[0]);
            offsets[1] = OffsetsOf(code, *kinds[1]);
            offsetsMade = true;
        }
        const bool opaque = Draw_GetAlpha() == 1.0f;
        if (m_made && SameAsMade(known, map, offsets, opaque)) return;
        ++m_generation;
        m_changeKnown = m_made && known && m_known && opaque == m_opaque && SamePlacing(map, offsets) && SameBoxes() &&
                        ChangedArea(m_changed);
        m_placed.swap(m_read);
        m_boxes.swap(m_readBoxes);
        m_made = true;
        m_known = known;
        m_map = map;
        m_opaque = opaque;
        std::copy(offsets, offsets + 2, m_offsets);
        m_analysed = false;
    }

    // Works out which numbers later triangles hide and the passes, once for each generation.
    void Analyse()
    {
        if (m_analysed) return;
        m_analysed = true;
        m_numbers.clear();
        m_passOrder.clear();
        if (!m_known) return;
        const PixelMap& map = m_map;
        const Offsets(&offsets)[2] = m_offsets;
        m_cover.Start(map);
        int32_t order = 0;
        for (const Placed& placed : m_placed) {
            if (!placed.covered) {
                float xs[3], ys[3];
                Corners(offsets[placed.kind], placed.x, placed.y, xs, ys);
                m_cover.AddTriangle(++order, xs, ys);
            }
            const GroupBox& box = m_boxes[size_t(placed.group)];
            Number number{++order, {}, box.bounded};
            if (box.bounded) MovedBox(box.atOrigin, float(placed.x), float(placed.y), number.box);
            m_numbers.push_back(number);
        }
        for (size_t n = 0; n < m_numbers.size(); ++n) {
            const Number& number = m_numbers[n];
            m_placed[n].numberHidden =
                number.known && m_cover.Hidden(number.order, number.box[0], number.box[1], number.box[2], number.box[3]);
        }
        if (m_opaque) MakePasses(map, offsets);
    }

    // True when the layer's picture can be kept: the pixels it paints are known, at alpha 1, and
    // something is placed.
    bool Keepable() const { return m_known && m_opaque && !m_placed.empty(); }
    // The pixels the drawing of this generation and of the one before may differ in, when known.
    const KeptPixelsArea* Changed() const { return m_changeKnown ? &m_changed : nullptr; }

    // For a frame that draws only within `area`: the triangles and numbers that may touch it, less
    // those that later triangles paint over there for certain.
    void PlanWithin(const KeptPixelsArea& area)
    {
        m_within.assign(m_placed.size(), 0);
        const PixelMap map = KeptPixels_MapWithin(m_map, area);
        if (map.right <= map.left || map.bottom <= map.top) return;
        m_cover.Start(map);
        m_withinBoxes.resize(m_placed.size() * 2);
        for (size_t n = 0; n < m_placed.size(); ++n) {
            const Placed& placed = m_placed[n];
            float xs[3], ys[3];
            Corners(m_offsets[placed.kind], placed.x, placed.y, xs, ys);
            float* triangle = m_withinBoxes[n * 2].box;
            triangle[0] = std::min({xs[0], xs[1], xs[2]});
            triangle[1] = std::min({ys[0], ys[1], ys[2]});
            triangle[2] = std::max({xs[0], xs[1], xs[2]});
            triangle[3] = std::max({ys[0], ys[1], ys[2]});
            const GroupBox& box = m_boxes[size_t(placed.group)];
            float* number = m_withinBoxes[n * 2 + 1].box;
            if (box.bounded) MovedBox(box.atOrigin, float(placed.x), float(placed.y), m_withinBoxes[n * 2 + 1].box);
            const bool drawn = !placed.covered && Touches(true, triangle, area);
            m_within[n] = uint8_t((drawn ? kTriangleWithin : 0) | (Touches(box.bounded, number, area) ? kNumberWithin : 0));
            if (drawn) m_cover.AddTriangle(int32_t(2 * n + 1), xs, ys);
        }
        for (size_t n = 0; n < m_placed.size(); ++n) {
            const float *triangle = m_withinBoxes[n * 2].box, *number = m_withinBoxes[n * 2 + 1].box;
            if (m_cover.Hidden(int32_t(2 * n + 1), triangle[0], triangle[1], triangle[2], triangle[3]))
                m_within[n] &= uint8_t(~kTriangleWithin);
            if (m_boxes[size_t(m_placed[n].group)].bounded && m_cover.Hidden(int32_t(2 * n + 2), number[0], number[1], number[2], number[3]))
                m_within[n] &= uint8_t(~kNumberWithin);
        }
    }
    // After PlanWithin: whether the n-th placed triangle, or its number, is drawn.
    bool TriangleWithin(size_t n) const { return (m_within[n] & kTriangleWithin) != 0; }
    bool NumberWithin(size_t n) const { return (m_within[n] & kNumberWithin) != 0; }
    // The n-th placed triangle the layer draws; null past the last.
    const Placed* At(size_t n) const { return n < m_placed.size() ? &m_placed[n] : nullptr; }
    // True when the layer is drawn by DrawPasses rather than in turn.
    bool InPasses() const { return !m_passOrder.empty(); }
    // Changes each time the plan is made again.
    uint64_t Generation() const { return m_generation; }

    void DrawPasses(GameCode& code, const Kind* const (&kinds)[2], const Offsets (&offsets)[2]) const
    {
        const uint32_t blending = GpuStates().GetRenderState(kRsAlphaBlending);
        for (const int32_t entry : m_passOrder) {
            if (entry < 0) {
                // The start of a pass: -1 triangles, -2 numbers.
                GpuStates().SetRenderState(kRsAlphaBlending, entry == -1 ? 0 : blending);
                continue;
            }
            const Placed& placed = m_placed[size_t(entry >> 1)];
            if (entry & 1) DrawGroupNumber(code, placed.x, placed.y, double(placed.group));
            else DrawTriangle(code, *kinds[placed.kind], offsets[placed.kind], placed.x, placed.y);
        }
        GpuStates().SetRenderState(kRsAlphaBlending, blending);
    }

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
    bool Touches(bool known, const float* box, const KeptPixelsArea& area) const
    {
        KeptPixelsArea drawn;
        return !known || !KeptPixels_AreaOf(m_map, box[0], box[1], box[2], box[3], drawn) || KeptPixels_Meet(drawn, area);
    }

    // True when the pixel map and the offsets just read are those the plan was made with.
    bool SamePlacing(const PixelMap& map, const Offsets (&offsets)[2]) const
    {
        const PixelMap& made = m_map;
        if (!Same(map.scaleX, made.scaleX) || !Same(map.shiftX, made.shiftX) || !Same(map.scaleY, made.scaleY) ||
            !Same(map.shiftY, made.shiftY) || !Same(map.margin, made.margin) || map.left != made.left || map.top != made.top ||
            map.right != made.right || map.bottom != made.bottom)
            return false;
        for (int32_t kind = 0; kind < 2; ++kind)
            for (int32_t corner = 0; corner < 2; ++corner)
                if (!Same(offsets[kind].x[corner], m_offsets[kind].x[corner]) || !Same(offsets[kind].y[corner], m_offsets[kind].y[corner]))
                    return false;
        return true;
    }

    // True when the numbers' boxes just read are those the plan was made with.
    bool SameBoxes() const
    {
        if (m_readBoxes.size() != m_boxes.size()) return false;
        for (size_t g = 0; g < m_boxes.size(); ++g) {
            const GroupBox &read = m_readBoxes[g], &made = m_boxes[g];
            if (read.bounded != made.bounded) return false;
            for (int32_t i = 0; i < 4 && read.bounded; ++i)
                if (!Same(read.atOrigin[i], made.atOrigin[i])) return false;
        }
        return true;
    }

    // The pixels a placed triangle and its number may touch, added to the area; false when not known.
    bool AddDrawn(const Placed& placed, KeptPixelsArea& area) const
    {
        float xs[3], ys[3];
        Corners(m_offsets[placed.kind], placed.x, placed.y, xs, ys);
        KeptPixelsArea drawn;
        if (!KeptPixels_AreaOf(m_map, std::min({xs[0], xs[1], xs[2]}), std::min({ys[0], ys[1], ys[2]}), std::max({xs[0], xs[1], xs[2]}),
                               std::max({ys[0], ys[1], ys[2]}), drawn))
            return false;
        KeptPixels_Unite(area, drawn);
        const GroupBox& box = m_boxes[size_t(placed.group)];
        float number[4];
        if (!box.bounded) return false;
        MovedBox(box.atOrigin, float(placed.x), float(placed.y), number);
        if (!KeptPixels_AreaOf(m_map, number[0], number[1], number[2], number[3], drawn)) return false;
        KeptPixels_Unite(area, drawn);
        return true;
    }

    // The pixels in which the triangles just read and those the plan was made from may be drawn
    // differently: those of every triangle placed, taken away or moved, with its number. Both lists
    // are in the loops' order (group, cell, kind). Made before the plan takes the new list, with
    // the map, offsets and numbers' boxes the same.
    bool ChangedArea(KeptPixelsArea& area) const
    {
        area = {};
        const auto before = [](const Placed& a, const Placed& b) {
            return a.group != b.group ? a.group < b.group : a.cell != b.cell ? a.cell < b.cell : a.kind < b.kind;
        };
        const auto same = [](const Placed& a, const Placed& b) { return Same(a.x, b.x) && Same(a.y, b.y); };
        return EachDifference(m_read, m_placed, before, same, [&](const Placed& placed) { return AddDrawn(placed, area); });
    }

    // True when what was just read is what the plan was made from.
    bool SameAsMade(bool known, const PixelMap& map, const Offsets (&offsets)[2], bool opaque) const
    {
        if (known != m_known || opaque != m_opaque || m_read.size() != m_placed.size() || (known && !SamePlacing(map, offsets)) ||
            !SameBoxes())
            return false;
        for (size_t n = 0; n < m_placed.size(); ++n) {
            const Placed &read = m_read[n], &made = m_placed[n];
            if (!Same(read.x, made.x) || !Same(read.y, made.y) || read.group != made.group || read.kind != made.kind ||
                read.covered != made.covered || read.cell != made.cell)
                return false;
        }
        return true;
    }
    // More passes than this are drawn in turn: each pass is a draw of its own at least.
    static constexpr int32_t kMostPasses = 256;

    // Every triangle and number left to draw, pass by pass, each pass led by its mark (-1 or -2),
    // an entry being 2 n for the n-th placed triangle and 2 n + 1 for its number. Left empty when
    // the layer is better drawn in turn.
    void MakePasses(const PixelMap& map, const Offsets (&offsets)[2])
    {
        m_passes.Start(map, kMostPasses);
        m_passOf.assign(m_placed.size() * 2, -1);
        for (size_t n = 0; n < m_placed.size(); ++n) {
            const Placed& placed = m_placed[n];
            if (!placed.covered) {
                float xs[3], ys[3];
                Corners(offsets[placed.kind], placed.x, placed.y, xs, ys);
                m_passOf[n * 2] = m_passes.PlaceTriangle(0, xs, ys);
            }
            if (!placed.numberHidden) {
                const Number& number = m_numbers[n];
                m_passOf[n * 2 + 1] =
                    number.known ? m_passes.PlaceRectangle(1, number.box[0], number.box[1], number.box[2], number.box[3])
                                 : m_passes.PlaceRectangle(1, NAN, NAN, NAN, NAN);
            }
        }
        const int32_t passes = m_passes.Passes();
        if (passes == 0) return;
        // Counting sort by pass, drawing order kept within each.
        m_passStart.assign(size_t(passes) + 1, 0);
        for (const int32_t pass : m_passOf)
            if (pass >= 0) ++m_passStart[size_t(pass) + 1];
        for (int32_t pass = 0; pass < passes; ++pass) m_passStart[size_t(pass) + 1] += m_passStart[size_t(pass)] + 1;
        m_passOrder.assign(size_t(m_passStart[size_t(passes)]), 0);
        for (int32_t pass = 0; pass < passes; ++pass) m_passOrder[size_t(m_passStart[size_t(pass)])] = pass % 2 == 0 ? -1 : -2;
        std::vector<int32_t>& next = m_passStart;
        for (int32_t pass = 0; pass < passes; ++pass) ++next[size_t(pass)];
        for (size_t entry = 0; entry < m_passOf.size(); ++entry)
            if (m_passOf[entry] >= 0) m_passOrder[size_t(next[size_t(m_passOf[entry])]++)] = int32_t(entry);
    }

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
    // The layer as this frame reads it.
    std::vector<Placed> m_read;
    std::vector<GroupBox> m_readBoxes;
    std::vector<Number> m_numbers;
    std::vector<int32_t> m_passOf, m_passStart, m_passOrder;
};

// One for each twin: both draw every frame, and each keeps its own plan from frame to frame.
LayerPlan& TheLayerPlan(const Twin& twin)
{
    static LayerPlan plans[2];
    return plans[twin.rotated ? 1 : 0];
}

// A frame's drawing kept from frame to frame (graphics/kept_pixels.h): the layer's triangles and
// numbers and, while the editor is active with its grid on, the grid and the subgroup note after
// them.
enum class Kept { None, PutBack, Drawing, DrawingWithin };

// The layer drawn the same as in the frame before over the same pixels is not drawn again: the
// picture it and the grid and note after it left is put back. After an edit only the pixels the
// edit touched are drawn again. What the picture follows from: the plan, the wall colour, the font
// and alignment, what the grid and note follow from (`restKey`) and the drawing states.
Kept BeginKept(const Twin& twin, const LayerPlan& plan, uint64_t restKey, KeptPixelsArea& within)
{
    const TextState& text = TextState_Get();
    const uint64_t stateKey = KeptPixels_StateKey();
    const auto keyOf = [&](uint64_t generation) {
        uint64_t key = KeptPixels_Mix(stateKey, generation);
        key = KeptPixels_MixDouble(KeptPixels_Mix(key, restKey), WallColour());
        for (const int32_t setting : {text.font, text.horizontal, text.vertical}) key = KeptPixels_Mix(key, uint32_t(setting));
        return key;
    };
    switch (KeptPixels_BeginChanged(twin.rotated ? kRotatedTrianglesBlock : kTrianglesBlock, keyOf(plan.Generation()),
                                    keyOf(plan.Generation() - 1), plan.Changed(), within)) {
    case KeptPixelsStart::PutBack: return Kept::PutBack;
    case KeptPixelsStart::DrawWithin: return Kept::DrawingWithin;
    case KeptPixelsStart::Draw: break;
    }
    return Kept::Drawing;
}

Kept DrawTriangles(GameCode& code, const Twin& twin, bool keyed, uint64_t restKey)
{
    Kept kept = Kept::None;
    const double layers = code.Real(slot::max_layers), groups = code.Real(slot::max_groups);
    const double rows = code.Real(slot::num_of_triangles_high), columns = code.Real(slot::num_of_triangles_wide);
    const Kind* kinds[2] = {&twin.drawFirst, &twin.drawSecond};
    Offsets offsets[2] = {};
    bool offsetsMade = false;
    CountLoop(code, slot::k, layers, [&](double k) {
        if (!Real_Equal(k, Global_Real(global::editor_currentlayer))) return;
        LayerCells& cells = TheLayerCells();
        const bool tables = cells.Read(code, k, twin, groups, rows, columns);
        LayerPlan& plan = TheLayerPlan(twin);
        if (tables) plan.Make(code, cells, kinds, offsets, offsetsMade);
        KeptPixelsArea within;
        if (tables && keyed && plan.Keepable()) kept = BeginKept(twin, plan, restKey, within);
        if (tables && (kept == Kept::None || kept == Kept::Drawing)) plan.Analyse();
        if (kept == Kept::DrawingWithin) plan.PlanWithin(within);
        // The layer is drawn in the loops (in turn), after them in passes, or only within an area.
        const bool inPasses = tables && kept != Kept::DrawingWithin && kept != Kept::PutBack && plan.InPasses();
        const bool inTurn = kept != Kept::DrawingWithin && kept != Kept::PutBack && !inPasses;
        size_t placed = 0;
        CountLoop(code, slot::g, groups, [&](double g) {
            const Holder group(tables ? cells.Group(int32_t(g)) : Holder(GroupOf(code, k, g)));
            CountLoop(code, slot::i, rows, [&](double row) {
                CountLoop(code, slot::j, columns, [&](double column) {
                    for (int32_t kind = 0; kind < 2; ++kind) {
                        const Kind& drawn = *kinds[kind];
                        if (tables ? !cells.Placed(int32_t(g), kind, column, row) : !group.CellTrue(drawn.active, column, row))
                            continue;
                        if (kept == Kept::DrawingWithin) {
                            const size_t n = placed++;
                            const LayerPlan::Placed& planned = *plan.At(n);
                            if (plan.TriangleWithin(n)) DrawTriangle(code, drawn, offsets[kind], planned.x, planned.y);
                            if (plan.NumberWithin(n)) DrawGroupNumber(code, planned.x, planned.y, g);
                            continue;
                        }
                        // Drawn after the loops, or put back, while the loops still leave their
                        // counters as the game's do.
                        if (!inTurn) continue;
                        const LayerPlan::Placed* planned = tables ? plan.At(placed++) : nullptr;
                        const double x = planned ? planned->x : group.Cell(drawn.xx, column, row);
                        const double y = planned ? planned->y : group.Cell(drawn.qm, column, row);
                        if (!offsetsMade) {
                            offsets[0] = OffsetsOf(code, *kinds[0]);
                            offsets[1] = OffsetsOf(code, *kinds[1]);
                            offsetsMade = true;
                        }
                        const bool covered = planned ? planned->covered
                                                     : tables && cells.Covered(kind, int32_t(g), int32_t(column), int32_t(row), x, y);
                        if (!covered) DrawTriangle(code, drawn, offsets[kind], x, y);
                        if (!planned || !planned->numberHidden) DrawGroupNumber(code, x, y, g);
                    }
                });
            });
        });
        if (inPasses) plan.DrawPasses(code, kinds, offsets);
        // Every triangle's number is drawn in white after it, so the game's loops leave the draw
        // colour white once anything is placed; drawing in passes, within an area or putting the
        // picture back leaves it so too.
        if (!inTurn) code.Call(fn::draw_set_colour, kWhite);
    });
    return kept;
}

// With `drawing` off the loop runs and draws nothing (its picture was put back).
void DrawGrid(GameCode& code, const Twin& twin, bool drawing)
{
    if (twin.rotated) {
        CountLoop(code, slot::j, code.Real(slot::num_of_triangles_wide), [&](double column) {
            const double x = code.Real(slot::xx_size) * column;
            if (drawing) code.Call(fn::draw_line, x, 0, x, code.BuiltinReal(var::room_height));
        });
        return;
    }
    CountLoop(code, slot::i, code.Real(slot::num_of_triangles_high), [&](double row) {
        const double y = code.Real(slot::qm_size) * row;
        if (drawing) code.Call(fn::draw_line, 0, y, code.BuiltinReal(var::room_width), y);
    });
}

bool GridShown(GameCode& code)
{
    return Real_TruncateToInt32(code.Real(slot::grid)) > 0 && Real_TruncateToInt32(code.Real(slot::active)) > 0;
}

bool NoteShown(GameCode& code) { return Real_Equal(Holder(CurrentGroup(code)).Real(slot::subgroup), 1.0); }

// What the grid and the subgroup note follow from, in `key`; false when a variable they read holds
// no real (the frame is then drawn, and the variable read where the game reads it).
bool GridAndNoteKey(GameCode& code, const Twin& twin, uint64_t& key)
{
    key = 1;
    if (!MixRealCell(key, code.Var(slot::grid)) || !MixRealCell(key, code.Var(slot::active))) return false;
    if (!GridShown(code)) return true;
    for (const int32_t read : {twin.rotated ? slot::num_of_triangles_wide : slot::num_of_triangles_high,
                               twin.rotated ? slot::xx_size : slot::qm_size})
        if (!MixRealCell(key, code.Var(read))) return false;
    key = KeptPixels_MixDouble(key, code.BuiltinReal(twin.rotated ? var::room_height : var::room_width));
    if (!NoteShown(code)) return true;
    key += 1;
    return MixRealCell(key, code.Var(slot::current_subgroup_master));
}

}  // namespace

void Draw(GameCode& code, const Twin& twin)
{
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, WallColour());
    code.Call(fn::draw_set_blend_mode, 0);
    code.Call(fn::draw_set_font, game_font::font_arial10);
    code.Line(2);
    uint64_t restKey = 0;
    const bool keyed = GridAndNoteKey(code, twin, restKey);
    const Kept kept = DrawTriangles(code, twin, keyed, restKey);
    const bool drawing = kept != Kept::PutBack;
    code.Line(3);
    if (GridShown(code)) {
        DrawGrid(code, twin, drawing);
        code.Line(4);
        code.Call(fn::draw_set_colour, kWhite);
        if (NoteShown(code)) {
            if (drawing) code.Call(fn::draw_text, 25, 40, "SUBGROUP ACTIVE");
            const std::string master = "MASTER GROUP: " + Game_NumberText(code.Real(slot::current_subgroup_master));
            if (drawing) code.Call(fn::draw_text, 25, 55, master.c_str());
        }
    }
    if (kept == Kept::Drawing || kept == Kept::DrawingWithin) KeptPixels_End(twin.rotated ? kRotatedTrianglesBlock : kTrianglesBlock);
    code.Line(5);
    if (twin.rotated) code.Call(fn::draw_set_blend_mode, Real_TruncateToInt32(Global_Real(global::global_blend_mode)));
}

}  // namespace triangle_editor
