/*
 * Works out which triangles and group numbers of an editor layer need drawing, and keeps the
 * answer for as long as nothing that affects it changes. LayerCells copies the placed flags and
 * apex points from the group holders into flat tables; LayerPlan::Make lists the triangles from
 * them and replaces its plan only if the list or the settings differ. Analyse then finds the
 * hidden numbers and, at full alpha, the passes that DrawPasses follows. PlanWithin picks out what
 * matters in one area of pixels. It shares m_cover with Analyse, and each starts it afresh, so
 * their results are stored outside it.
 */
#include "game/editor/triangle_layer_plan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/value_string.h"
#include "draw/text_drawing.h"
#include "game/foundation/instance_slots.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"

namespace triangle_editor {

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
using namespace editor_holders;

constexpr int32_t pr_trianglestrip = 5;

void Vertex(GameCode& code, double x, double y) { code.Call(fn::draw_vertex, x, y); }

// The triangle's corners as draw_vertex hands them on.
void Corners(const Offsets& offsets, double x, double y, float (&xs)[3], float (&ys)[3])
{
    // The sums are made in double and rounded once, the same way DrawTriangle hands them to
    // draw_vertex, so the cover is computed from the corners that are drawn.
    xs[0] = float(x);
    ys[0] = float(y);
    for (int32_t corner = 0; corner < 2; ++corner) {
        xs[corner + 1] = float(x + offsets.x[corner]);
        ys[corner + 1] = float(y + offsets.y[corner]);
    }
}

// The box of a text drawn at (x, y) from its box when drawn at (0, 0): moved, and widened by a few
// units in the last place of single precision, which placing each glyph from x and y rather than
// from 0 may round differently.
void MovedBox(const float (&atOrigin)[4], float x, float y, float (&box)[4])
{
    const double at[2] = {x, y};
    for (int32_t i = 0; i < 4; ++i) {
        // Entries 0 and 1 are the low x and y edges, 2 and 3 the high ones, so i % 2 picks x or y.
        // With x = 1000 and an edge at 10 the slack is 1011 / 1048576, about 0.001, taken off a
        // low edge and added to a high one.
        const double moved = at[i % 2] + double(atOrigin[i]);
        const double slack = (std::fabs(at[i % 2]) + std::fabs(double(atOrigin[i])) + 1.0) * std::ldexp(1.0, -20);
        box[i] = float(i < 2 ? moved - slack : moved + slack);
    }
}

// The same values bit for bit.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    // The data of an empty vector may be null, which memcmp must not be given. By bits a NaN
    // equals itself while 0 and -0 differ, which costs no more than a new listing.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

}  // namespace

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

void DrawTriangle(GameCode& code, const Kind& kind, const Offsets& offsets, double x, double y)
{
    code.Call(fn::draw_set_colour, WallColour());
    code.Call(fn::draw_primitive_begin, pr_trianglestrip);
    if (kind.apexFirst) Vertex(code, x, y);
    for (int32_t corner = 0; corner < 2; ++corner) Vertex(code, x + offsets.x[corner], y + offsets.y[corner]);
    if (!kind.apexFirst) Vertex(code, x, y);
    code.Call(fn::draw_primitive_end);
}

void DrawGroupNumber(GameCode& code, double x, double y, double g)
{
    code.Call(fn::draw_set_colour, kWhite);
    HeldValue scratch;
    code.Call(fn::draw_text, x, y, GroupNumberText(g, scratch));
}

// Fails when the tables would grow too large or the whole count falls short of groups. The sizes
// are already changed then but the tables are not, so the cells must not be used until a later
// Read succeeds.
bool LayerCells::Read(GameCode& code, double k, const Twin& twin, double groups, double rows, double columns)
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
    m_xs.clear();
    m_ys.clear();
    m_pointsRead = true;
    const Kind* kinds[2] = {&twin.drawFirst, &twin.drawSecond};
    for (int32_t g = 0; g < m_groups; ++g) {
        m_holders.emplace_back(GroupOf(code, k, double(g)));
        for (int32_t kind = 0; kind < 2; ++kind)
            m_points.push_back({m_holders.back().Array(kinds[kind]->xx), m_holders.back().Array(kinds[kind]->qm)});
        for (int32_t kind = 0; kind < 2; ++kind) {
            bool placed = false;
            m_holders.back().EachTrueCell(kinds[kind]->active, columns, rows, [&](double column, double row) {
                const size_t cell = Cell(column, row);
                // One byte per group and cell, with bit 0 for the kind drawn first and bit 1 for
                // the second, so both placed gives 3. Groups come in rising order, so m_last ends
                // as the highest group holding that triangle, or -1 for none: placed in groups 0
                // and 2, it is 2.
                m_placed[size_t(g) * size_t(cells) + cell] |= uint8_t(1 << kind);
                m_last[kind][cell] = g;
                placed = true;
            });
            if (placed) ReadPoints(m_points[size_t(g) * 2 + size_t(kind)]);
        }
    }
    return true;
}

void LayerCells::ReadPoints(Points& points)
{
    // The plan reads the points row by row, across the arrays' columns: read column by column,
    // in the order they lie in memory, they cost a fraction of the cache misses.
    const size_t cells = size_t(m_rows) * size_t(m_columns);
    // Too many points, or one failed read, clears m_pointsRead for the whole layer. SameAs then
    // fails and Keep marks its tables invalid, so the next Make lists the triangles again.
    if (int64_t(m_xs.size() + cells) > kMaxPointCells) {
        m_pointsRead = false;
        return;
    }
    // A position is kept and not a pointer, because the resizes here may move the storage that
    // earlier points refer to.
    points.table = m_xs.size();
    m_xs.resize(points.table + cells);
    m_ys.resize(points.table + cells);
    points.read = editor_holders::Holder::ReadRealCells(points.xs, m_columns, m_rows, m_xs.data() + points.table) &&
                  editor_holders::Holder::ReadRealCells(points.ys, m_columns, m_rows, m_ys.data() + points.table);
    m_pointsRead = m_pointsRead && points.read;
}

bool LayerCells::SameAs(const Tables& kept) const
{
    // The same placed cells read their points from the same places of the tables.
    return kept.valid && m_pointsRead && kept.groups == m_groups && kept.rows == m_rows && kept.columns == m_columns &&
           kept.placed == m_placed && kept.last[0] == m_last[0] && kept.last[1] == m_last[1] && SameBits(kept.xs, m_xs) &&
           SameBits(kept.ys, m_ys);
}

void LayerCells::Keep(Tables& kept) const
{
    kept.valid = m_pointsRead;
    if (!kept.valid) return;
    kept.groups = m_groups;
    kept.rows = m_rows;
    kept.columns = m_columns;
    kept.placed = m_placed;
    kept.last[0] = m_last[0];
    kept.last[1] = m_last[1];
    kept.xs = m_xs;
    kept.ys = m_ys;
}

void LayerPlan::Make(GameCode& code, const LayerCells& cells, const Kind* const (&kinds)[2], Offsets (&offsets)[2], bool& offsetsMade)
{
    PixelMap map;
    const bool known = PixelCover_Map(map);
    m_read.clear();
    m_readBoxes.clear();
    // Tables the same as those the plan was made from give the same triangles: they are not
    // listed again (in a full layer, some 20,000 a frame).
    const bool sameCells = m_made && cells.SameAs(m_madeFrom);
    HeldValue scratch;
    for (int32_t g = 0; g < cells.Groups(); ++g) {
        // The group's number drawn at (0, 0): each of its numbers lies within that box moved.
        const char* text = ScriptValue_GetText(GroupNumberText(double(g), scratch));
        GroupBox box{{}, false};
        // The boxes are measured even for unchanged cells, because a different font can change
        // them and SameSettings compares them.
        box.bounded = known && text && Text_DrawnBounds(0.0f, 0.0f, text, box.atOrigin);
        m_readBoxes.push_back(box);
        if (sameCells) continue;
        // Group, then row, column and kind: ChangedArea compares lists in this same order, so
        // these loops and its ordering function have to change together.
        for (int32_t row = 0; row < cells.Rows(); ++row)
            for (int32_t column = 0; column < cells.Columns(); ++column)
                for (int32_t kind = 0; kind < 2; ++kind) {
                    if (!cells.Placed(g, kind, column, row)) continue;
                    const double x = cells.X(g, kind, column, row), y = cells.Y(g, kind, column, row);
                    m_read.push_back({x, y, g, kind, cells.Covered(kind, g, column, row, x, y), false,
                                      row * cells.Columns() + column});
                }
    }
    // The offsets take script calls, so they are made only when there is something to draw and the
    // caller's flag shows they are still missing.
    if (known && !(sameCells ? m_placed : m_read).empty() && !offsetsMade) {
        offsets[0] = OffsetsOf(code, *kinds[0]);
        offsets[1] = OffsetsOf(code, *kinds[1]);
        offsetsMade = true;
    }
    const bool opaque = Draw_GetAlpha() == 1.0f;
    if (sameCells) {
        if (SameSettings(known, map, offsets, opaque)) return;
        // Nothing was listed above for unchanged cells, so the plan's own list is copied to be
        // planned anew under the new settings.
        m_read = m_placed;
    } else if (m_made && SameAsMade(known, map, offsets, opaque)) {
        // The list came out the same although the tables did not match, so the plan and
        // m_generation stay. Keeping the new tables lets the next Make recognise them without
        // listing.
        cells.Keep(m_madeFrom);
        return;
    }
    cells.Keep(m_madeFrom);
    ++m_generation;
    // Has to run before the swaps: it compares the new list with the old one still in m_placed,
    // and places both with the old map, offsets and boxes. That holds only because the tests in
    // front show these are unchanged. When the result is false, m_changed must not be used.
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

void LayerPlan::Analyse()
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
        // The order numbers follow the drawing; a covered triangle takes none, but its number
        // still does. Three entries with the second covered give triangle 1, number 2, number 3,
        // triangle 4, number 5.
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
    m_cover.AddSharedEdges();
    // Asked only once all triangles are in the cover, because it is the later ones that hide a
    // number. A number without a known box counts as visible.
    for (size_t n = 0; n < m_numbers.size(); ++n) {
        const Number& number = m_numbers[n];
        m_placed[n].numberHidden =
            number.known && m_cover.Hidden(number.order, number.box[0], number.box[1], number.box[2], number.box[3]);
    }
    // DrawPasses draws the triangles without blending, which gives the right colours only at full
    // alpha.
    if (m_opaque) MakePasses(map, offsets);
}

void LayerPlan::PlanWithin(const KeptPixelsArea& area)
{
    // Room for a layer twice as full: painting cells one a frame takes the count up one at a time.
    if (m_within.capacity() < m_placed.size()) {
        m_within.reserve(m_placed.size() * 2);
        m_withinBoxes.reserve(m_placed.size() * 4);
    }
    // Cleared before the early return, so an area without pixels leaves nothing marked for
    // drawing.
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
        // An unbounded number leaves its box unset or as an earlier call left it. The box is then
        // not read: Touches answers true without it, and the second loop tests bounded before
        // Hidden.
        if (box.bounded) MovedBox(box.atOrigin, float(placed.x), float(placed.y), m_withinBoxes[n * 2 + 1].box);
        const bool drawn = !placed.covered && Touches(true, triangle, area);
        m_within[n] = uint8_t((drawn ? kTriangleWithin : 0) | (Touches(box.bounded, number, area) ? kNumberWithin : 0));
        // Entry n has order 2n + 1 for its triangle and 2n + 2 for its number, so entry 3 has 7
        // and 8. The queries in the second loop must use the same numbering.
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

void LayerPlan::DrawPasses(GameCode& code, const Kind* const (&kinds)[2], const Offsets (&offsets)[2]) const
{
    const uint32_t blending = GpuStates().GetRenderState(kRsAlphaBlending);
    for (const int32_t entry : m_passOrder) {
        if (entry < 0) {
            // The start of a pass: triangles (kind 0) or numbers.
            GpuStates().SetRenderState(kRsAlphaBlending, entry == PixelPasses::kKind0Mark ? 0 : blending);
            continue;
        }
        // An entry is twice the index in m_placed, plus 1 for the number: 12 is the triangle of
        // index 6, 13 its number. Negative entries are left for the pass marks.
        const Placed& placed = m_placed[size_t(entry >> 1)];
        if (entry & 1) DrawGroupNumber(code, placed.x, placed.y, double(placed.group));
        else DrawTriangle(code, *kinds[placed.kind], offsets[placed.kind], placed.x, placed.y);
    }
    GpuStates().SetRenderState(kRsAlphaBlending, blending);
}

bool LayerPlan::Touches(bool known, const float* box, const KeptPixelsArea& area) const
{
    KeptPixelsArea drawn;
    // Whatever cannot be located counts as touching, so doubt leads to drawing too much and not to
    // a gap.
    return !known || !KeptPixels_AreaOf(m_map, box[0], box[1], box[2], box[3], drawn) || KeptPixels_Meet(drawn, area);
}

bool LayerPlan::SamePlacing(const PixelMap& map, const Offsets (&offsets)[2]) const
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

bool LayerPlan::SameBoxes() const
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

// Covered triangles and hidden numbers are added as well, so the area may be larger than needed.
// False means it is incomplete, and Make then treats the change as unknown.
bool LayerPlan::AddDrawn(const Placed& placed, KeptPixelsArea& area) const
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

bool LayerPlan::ChangedArea(KeptPixelsArea& area) const
{
    area = {};
    const auto before = [](const Placed& a, const Placed& b) {
        return a.group != b.group ? a.group < b.group : a.cell != b.cell ? a.cell < b.cell : a.kind < b.kind;
    };
    const auto same = [](const Placed& a, const Placed& b) { return Same(a.x, b.x) && Same(a.y, b.y); };
    return EachDifference(m_read, m_placed, before, same, [&](const Placed& placed) { return AddDrawn(placed, area); });
}

bool LayerPlan::SameSettings(bool known, const PixelMap& map, const Offsets (&offsets)[2], bool opaque) const
{
    return known == m_known && opaque == m_opaque && (!known || SamePlacing(map, offsets)) && SameBoxes();
}

bool LayerPlan::SameAsMade(bool known, const PixelMap& map, const Offsets (&offsets)[2], bool opaque) const
{
    if (!SameSettings(known, map, offsets, opaque) || m_read.size() != m_placed.size()) return false;
    for (size_t n = 0; n < m_placed.size(); ++n) {
        // numberHidden is left out of the comparison: it is false in a fresh list and is filled in
        // later by Analyse.
        const Placed &read = m_read[n], &made = m_placed[n];
        if (!Same(read.x, made.x) || !Same(read.y, made.y) || read.group != made.group || read.kind != made.kind ||
            read.covered != made.covered || read.cell != made.cell)
            return false;
    }
    return true;
}

void LayerPlan::MakePasses(const PixelMap& map, const Offsets (&offsets)[2])
{
    m_passes.Start(map, kMostPasses);
    // Two places per entry, triangle then number; -1 stays where nothing is to be drawn. It relies
    // on m_numbers and numberHidden, so Analyse calls it last.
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
            // A number without a known box has no bounds to give, so NAN is passed for all four.
            m_passOf[n * 2 + 1] =
                number.known ? m_passes.PlaceRectangle(1, number.box[0], number.box[1], number.box[2], number.box[3])
                             : m_passes.PlaceRectangle(1, NAN, NAN, NAN, NAN);
        }
    }
    m_passes.Order(m_passOf, m_passStart, m_passOrder);
}

}  // namespace triangle_editor
