/*
 * Reads the walls placed in a layer's groups each frame and works out which of them, and which
 * group numbers, need drawing and how cheaply. Make reads the cells into m_read and swaps them
 * into m_walls under a new generation only when something differs from the kept plan. Analyse then
 * marks what later walls hide, cuts partly hidden walls into pieces and chooses between passes and
 * drawing in turn, once per generation. PlanWithin does a smaller version of the hiding for a
 * frame limited to one area, and starts m_cover anew for it. Wherever a box or the pixel map is
 * unknown, the code falls back to drawing more, not less.
 */
#include "game/editor/wall_plan.h"

#include <algorithm>
#include <cfloat>

#include "core/value_convert.h"
#include "core/value_string.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "draw/text_drawing.h"
#include "game/editor/editor_holders.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/texture_opacity.h"

namespace wall_editor {

namespace {

// The device's sampler filter value for linear filtering (any other samples the nearest texel).
constexpr uint32_t kLinearFilter = 2;
// At most this many cells of a group's arrays are read into the tables.
constexpr int64_t kMostTableCells = int64_t(1) << 16;

}  // namespace

namespace fn = game_function;
namespace slot = instance_slot;
using namespace editor_holders;

// Walls are appended in the order group, row, column, which is also the drawing order.
// PlaceNumbers, SameAsMade and ChangedArea all count on that order.
void WallPlan::Make(GameCode& code, double k, double groups, double rows, double columns)
{
    m_read.clear();
    const int32_t wholeColumns = Holder::WholeCount(columns);
    int32_t cells = 0;
    ScriptValue& images = code.Var(slot::wall_image);
    for (double g = 0.0; Real_Less(g, groups); g += 1.0) {
        const Holder group(GroupOf(code, k, g));
        // The order here gives the array numbers passed to cellOf: 0 is the x position, 1 the y
        // position, 2 the index into the wall images.
        const CountedArray* arrays[3] = {group.Array(slot::xx), group.Array(slot::qm), group.Array(slot::type)};
        // Read row by row across the arrays' columns, the cells miss the cache: with a wall placed,
        // they are read column by column first, in the order they lie in memory.
        const int32_t wholeRows = Holder::WholeCount(rows), tableCells = wholeColumns * wholeRows;
        // Both flags are per group: the tables are filled at the group's first active cell, so a
        // group with no wall costs no table read. If one of the arrays cannot be read, inTables
        // ends false and all three go through CellIn.
        bool tablesRead = false, inTables = false;
        const auto cellOf = [&](int32_t array, int32_t column, int32_t row) {
            if (!inTables) return Holder::CellIn(arrays[array], column, row);
            // The three arrays lie one after another, each column by column. With 3 rows and 4
            // columns, array 1, column 2, row 1 is at 12 + 6 + 1 = 19.
            return m_cellTables[size_t(array) * size_t(tableCells) + size_t(column) * size_t(wholeRows) + size_t(row)];
        };
        group.EachTrueCell(slot::rect_active, columns, rows, [&](double column, double row) {
            if (!tablesRead) {
                tablesRead = true;
                // A grid of 256 by 256 is 65536 cells and just fits; anything larger is read cell
                // by cell.
                if (int64_t(wholeColumns) * wholeRows <= kMostTableCells) {
                    m_cellTables.resize(size_t(tableCells) * 3);
                    inTables = true;
                    for (int32_t array = 0; array < 3; ++array)
                        inTables = inTables && Holder::ReadRealCells(arrays[array], wholeColumns, wholeRows,
                                                                     m_cellTables.data() + size_t(array) * size_t(tableCells));
                }
            }
            // Value-initialised, so the flags that Analyse and its helpers set later (covered,
            // cut, unblended and the number flags) all start false for a new plan.
            Wall wall{};
            wall.g = g;
            wall.row = row;
            wall.column = column;
            wall.x = cellOf(0, int32_t(column), int32_t(row));
            wall.y = cellOf(1, int32_t(column), int32_t(row));
            wall.image = Cell_ElementReal(images, Element(cellOf(2, int32_t(column), int32_t(row))));
            // The group is not part of the index, so walls of different groups in the same cell
            // share it. Analyse uses that to find the last opaque wall of a cell.
            wall.cell = int32_t(row) * wholeColumns + int32_t(column);
            cells = std::max(cells, wall.cell + 1);
            m_read.push_back(wall);
        });
    }
    PixelMap map;
    // An empty layer or an alpha below 255 leaves the plan unknown without asking for the map;
    // Analyse then hides nothing and makes no passes.
    const bool known = !m_read.empty() && DrawState_Get().alpha == 255 && PixelCover_Map(map);
    if (known) {
        // The opacity answers are kept for one reading of the layer and asked again at the next.
        m_opacity.clear();
        for (Wall& wall : m_read) wall.quad = PlaceQuad(wall);
        // The numbers' size in the font every number is drawn in.
        code.Call(fn::draw_set_font, game_font::font_arial10);
        PlaceNumbers();
    }
    // Returning here keeps m_walls, the generation and everything Analyse worked out; only m_read
    // holds the new, equal reading.
    if (m_made && SameAsMade(known, map)) return;
    ++m_generation;
    // Has to come before the swap, as it compares the new reading with the old walls. The map is
    // tested first because AddDrawn turns the boxes of both lists into pixels with the one m_map.
    m_changeKnown = m_made && known && m_known && SameMap(map) && ChangedArea(m_changed);
    // The old list's storage goes to m_read and is reused at the next reading.
    m_walls.swap(m_read);
    m_made = true;
    m_known = known;
    m_map = map;
    m_cells = cells;
    m_analysed = false;
}

// The steps depend on each other: the backward loop fills m_cover, CutPieces reads it, and
// LeaveBlendingOff needs the numberDeferred flags from DeferNumbers. The last two run only when no
// passes were made.
void WallPlan::Analyse()
{
    if (m_analysed) return;
    m_analysed = true;
    m_passOrder.clear();
    if (!m_known) return;
    const PixelMap& map = m_map;
    const int32_t cells = m_cells;
    // For each cell, the index of its last opaque wall, or -1. The loop runs forwards, so a later
    // group's wall overwrites an earlier one's.
    m_lastOpaque.assign(size_t(cells), -1);
    for (size_t n = 0; n < m_walls.size(); ++n)
        if (m_walls[n].opaque) m_lastOpaque[size_t(m_walls[n].cell)] = int32_t(n);
    // From the last wall back: a wall or number is hidden when the walls after it paint over
    // every pixel it could touch, with their opaque quads or the opaque insides of their
    // pictures. A hidden wall adds nothing to what later walls paint over.
    m_cover.Start(map);
    // The decrement inside the test lets an unsigned index run down to 0 and makes an empty list
    // do nothing.
    for (size_t n = m_walls.size(); n-- > 0;) {
        Wall& wall = m_walls[n];
        const float* number = wall.numberBox;
        // A wall's number is drawn after the wall, so it is asked at the wall's order plus 1; the
        // wall's own quad must not count as painting over it.
        if (wall.numberKnown) wall.numberHidden = m_cover.Hidden(WallOrder(n) + 1, number[0], number[1], number[2], number[3]);
        if (!wall.quad) continue;
        // An earlier wall under a later opaque one of the same quad paints exactly its pixels.
        const int32_t last = m_lastOpaque[size_t(wall.cell)];
        // With opaque walls 0 and 2 in a cell, last is 2: walls 0 and 1 are covered if their boxes
        // equal wall 2's, while wall 2 fails the test against itself. The boxes are compared
        // because walls of one cell may differ in picture and position.
        wall.covered = (last > int32_t(n) && SameBox(wall.box, m_walls[size_t(last)].box)) ||
                       m_cover.Hidden(WallOrder(n), wall.box[0], wall.box[1], wall.box[2], wall.box[3]);
        if (!wall.covered && (wall.opaque || wall.inside)) AddQuad(WallOrder(n), wall.opaque ? wall.box : wall.insideBox);
    }
    CutPieces();
    MakePasses(map);
    if (InPasses()) return;
    DeferNumbers(map);
    LeaveBlendingOff();
}

// Entry 2n stands for wall n and 2n + 1 for its number; what is hidden keeps -1. An early return,
// taken when something still to be drawn has no known box, leaves m_passOrder empty as Analyse
// cleared it, and the layer is drawn in turn.
void WallPlan::MakePasses(const PixelMap& map)
{
    m_passes.Start(map, kMostPasses);
    m_passOf.assign(m_walls.size() * 2, -1);
    for (size_t n = 0; n < m_walls.size(); ++n) {
        const Wall& wall = m_walls[n];
        if (!wall.covered) {
            if (!wall.quad) return;
            m_passOf[n * 2] = m_passes.PlaceRectangle(0, wall.box[0], wall.box[1], wall.box[2], wall.box[3]);
        }
        if (!wall.numberHidden) {
            if (!wall.numberKnown) return;
            const float* box = wall.numberBox;
            m_passOf[n * 2 + 1] = m_passes.PlaceRectangle(1, box[0], box[1], box[2], box[3]);
        }
    }
    m_passes.Order(m_passOf, m_passStart, m_passOrder);
    if (m_passOrder.empty()) return;
    // Long runs of opaque walls in the order drawn go without blending.
    size_t runStart = 0;
    int32_t run = 0;
    // Marks the run from runStart up to but not including end, if it is long enough to be worth
    // switching the state. Each entry in that range is an opaque wall, since anything else has
    // already ended the run.
    const auto endRun = [&](size_t end) {
        if (run >= kShortestUnblendedRun)
            for (size_t at = runStart; at < end; ++at) m_walls[size_t(m_passOrder[at] >> 1)].unblended = true;
        run = 0;
    };
    for (size_t at = 0; at < m_passOrder.size(); ++at) {
        const int32_t entry = m_passOrder[at];
        // Negative entries are pass marks and must be tested first: -2 is even, and shifted right
        // it would index wall -1. Odd entries are numbers, whose text needs blending.
        if (entry < 0 || (entry & 1) || !m_walls[size_t(entry >> 1)].opaque) {
            endRun(at);
            continue;
        }
        if (run == 0) runStart = at;
        ++run;
    }
    // A run that reaches the end of the list has nothing after it to close it.
    endRun(m_passOrder.size());
}

void WallPlan::DrawPasses(GameCode& code) const
{
    // The caller's blending state is used for numbers and for walls outside the long runs, and is
    // put back at the end.
    const uint32_t blending = GpuStates().GetRenderState(kRsAlphaBlending);
    HeldValue scratch;
    for (const int32_t entry : m_passOrder) {
        if (entry < 0) continue;
        const Wall& wall = m_walls[size_t(entry >> 1)];
        GpuStates().SetRenderState(kRsAlphaBlending, !(entry & 1) && wall.unblended ? 0 : blending);
        if (entry & 1) code.Call(fn::draw_text, wall.x, wall.y, GroupNumberText(wall.g, scratch));
        else DrawWall(code, size_t(entry >> 1), true);
    }
    GpuStates().SetRenderState(kRsAlphaBlending, blending);
}

// Pieces leave out the pixels that later walls paint, so they are right only if those walls are
// drawn too; whole is how the caller vouches for that. Otherwise, or with no sprite found, the
// wall is drawn in full.
void WallPlan::DrawWall(GameCode& code, size_t n, bool whole) const
{
    const Wall& wall = m_walls[n];
    const GPUStateCache& states = GpuStates();
    CSprite* sprite = whole && wall.cut ? Sprite_Get(Real_TruncateToInt32(wall.image)) : nullptr;
    // Pieces are used only when both filters take the nearest texel. Linear filtering mixes
    // neighbouring texels, so a piece's edge could differ from the same pixels of the full sprite.
    if (!sprite || GpuState_DeviceSamplerValue(kSamplerMagFilter, states.GetSamplerState(0, kSamplerMagFilter)) == kLinearFilter ||
        GpuState_DeviceSamplerValue(kSamplerMinFilter, states.GetSamplerState(0, kSamplerMinFilter)) == kLinearFilter) {
        code.Call(fn::draw_sprite, wall.image, 0, wall.x, wall.y);
        return;
    }
    for (int32_t p = wall.firstPiece; p < wall.firstPiece + wall.pieces; ++p) {
        const Piece& piece = m_pieces[size_t(p)];
        // Subtracting the anchor turns a world position into one within the sprite's picture. With
        // the box's left at 100 and targetX 4 the anchor is 96, so a piece starting at 110 takes
        // the picture from 14: 10 into the quad plus the offset of 4.
        sprite->DrawPart(0, piece.left - wall.anchor[0], piece.top - wall.anchor[1], piece.right - piece.left,
                         piece.bottom - piece.top, piece.left, piece.top, 1.0f, 1.0f, 0xFFFFFF, 1.0f);
    }
}

// Reads m_cover as the backward loop of Analyse left it, so it must run before anything starts the
// cover again. At any other scale no wall is cut and all are drawn whole.
void WallPlan::CutPieces()
{
    m_pieces.clear();
    const PixelMap& map = m_map;
    // The map moves by whole pixels at a scale of 1 or -1, but for float rounding far below a step
    // of the device's subpixel grid.
    if (std::fabs(std::fabs(map.scaleX) - 1.0) > 1e-5 || std::fabs(std::fabs(map.scaleY) - 1.0) > 1e-5) return;
    for (size_t n = 0; n < m_walls.size(); ++n) {
        Wall& wall = m_walls[n];
        if (!wall.covered && wall.quad && wall.oneToOne) wall.cut = CutWall(wall, WallOrder(n));
    }
}

// Scans the quad row by row for runs of pixels no later wall paints and joins equal rows into
// rectangles. If rows 0 to 15 show columns 0 to 32 and rows 16 to 31 show 0 to 8 and 24 to 32,
// three pieces result. Returns false, with its pieces removed again, when the wall is better drawn
// whole.
bool WallPlan::CutWall(Wall& wall, int32_t order)
{
    const PixelMap& map = m_map;
    // Each side of the quad on a whole pixel of the world, placed within far less than half a step
    // of the subpixel grid (onto which the device moves it) of a pixel border.
    const double tolerance = std::min(1.0 / 1024.0, map.margin / 8.0);
    int32_t sides[4];
    for (int32_t i = 0; i < 4; ++i) {
        const double side = wall.box[i];
        // With scale 1 and shift -20.5, a side at 100 lands on 79.5 and the wall is refused; with
        // shift -20 it lands on 80 and passes. The negated size test also turns away NaN and keeps
        // the conversion to int32_t in range.
        const double placed = i % 2 == 0 ? side * map.scaleX + map.shiftX : side * map.scaleY + map.shiftY;
        if (std::floor(side) != side || !(std::fabs(placed) < 1e6) || std::fabs(placed - std::nearbyint(placed)) > tolerance)
            return false;
        sides[i] = int32_t(std::nearbyint(placed));
    }
    // At a scale of -1 the sides swap, hence the min and max before clipping to the viewport.
    const int32_t left = std::max(std::min(sides[0], sides[2]), map.left), right = std::min(std::max(sides[0], sides[2]), map.right);
    const int32_t top = std::max(std::min(sides[1], sides[3]), map.top), bottom = std::min(std::max(sides[1], sides[3]), map.bottom);
    const size_t first = m_pieces.size();
    size_t open = first;   // the pieces the row before ended, one per run of m_lastRuns
    m_lastRuns.clear();
    for (int32_t row = top; row < bottom; ++row) {
        // The row's runs of pixels no later wall paints over.
        m_runs.clear();
        // Latest takes positions counted from the viewport's corner. A result above this wall's
        // order means a later wall paints that pixel.
        for (int32_t column = left; column < right;) {
            while (column < right && m_cover.Latest(column - map.left, row - map.top) > order) ++column;
            if (column == right) break;
            const int32_t start = column;
            while (column < right && m_cover.Latest(column - map.left, row - map.top) <= order) ++column;
            m_runs.push_back(start);
            m_runs.push_back(column);
        }
        // The same runs as the row above only stretch the open pieces down by one row. On the
        // first rows, with nothing visible, both lists are empty and no piece is touched.
        if (m_runs == m_lastRuns) {
            for (size_t p = open; p < m_pieces.size(); ++p) m_pieces[p].bottom = float(row + 1);
            continue;
        }
        open = m_pieces.size();
        for (size_t r = 0; r < m_runs.size(); r += 2)
            m_pieces.push_back({float(m_runs[r]), float(row), float(m_runs[r + 1]), float(row + 1)});
        // Drops this wall's pieces only; those of earlier walls stay in front of first.
        if (m_pieces.size() - first > size_t(kMostPieces)) {
            m_pieces.resize(first);
            return false;
        }
        m_lastRuns.swap(m_runs);
    }
    // One piece of all the quad within the viewport draws what the quad does.
    if (m_pieces.size() - first == 1 && m_pieces[first].left == float(left) && m_pieces[first].top == float(top) &&
        m_pieces[first].right == float(right) && m_pieces[first].bottom == float(bottom)) {
        m_pieces.resize(first);
        return false;
    }
    // Back to the world's whole pixels.
    const double signX = map.scaleX > 0.0 ? 1.0 : -1.0, signY = map.scaleY > 0.0 ? 1.0 : -1.0;
    // Inverts placed = side * sign + shift. With scale -1 and shift 640, a piece from 600 to 632
    // becomes 40 and 8, which the min and max below put in order as 8 to 40.
    const double shiftX = std::nearbyint(map.shiftX), shiftY = std::nearbyint(map.shiftY);
    for (size_t p = first; p < m_pieces.size(); ++p) {
        Piece& piece = m_pieces[p];
        const float ax = float((piece.left - shiftX) * signX), bx = float((piece.right - shiftX) * signX);
        const float ay = float((piece.top - shiftY) * signY), by = float((piece.bottom - shiftY) * signY);
        piece = {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    }
    // The count may be 0 when no pixel within the viewport is left, and DrawWall then draws
    // nothing.
    wall.firstPiece = int32_t(first);
    wall.pieces = int32_t(m_pieces.size() - first);
    return true;
}

// Needs two loops: all quads that touch the area go into the cover first, and only then can a wall
// be tested against the ones after it.
void WallPlan::PlanWithin(const KeptPixelsArea& area)
{
    m_within.assign(m_walls.size(), 0);
    const PixelMap map = KeptPixels_MapWithin(m_map, area);
    const bool known = m_known && map.right > map.left && map.bottom > map.top;
    if (known) m_cover.Start(map);
    for (size_t n = 0; n < m_walls.size(); ++n) {
        const Wall& wall = m_walls[n];
        const bool drawn = Touches(wall.quad, wall.box, area), number = Touches(wall.numberKnown, wall.numberBox, area);
        m_within[n] = uint8_t((drawn ? kWallWithin : 0) | (number ? kNumberWithin : 0));
        if (known && drawn && wall.quad && (wall.opaque || wall.inside)) AddQuad(WallOrder(n), wall.opaque ? wall.box : wall.insideBox);
    }
    // Without a cover nothing can be proved hidden, so all that may touch the area stays marked.
    if (!known) return;
    for (size_t n = 0; n < m_walls.size(); ++n) {
        const Wall& wall = m_walls[n];
        const float *box = wall.box, *number = wall.numberBox;
        if (wall.quad && m_cover.Hidden(WallOrder(n), box[0], box[1], box[2], box[3])) m_within[n] &= uint8_t(~kWallWithin);
        if (wall.numberKnown && m_cover.Hidden(WallOrder(n) + 1, number[0], number[1], number[2], number[3]))
            m_within[n] &= uint8_t(~kNumberWithin);
    }
}

// Answers true whenever the pixels cannot be worked out, so a doubtful wall is drawn rather than
// lost.
bool WallPlan::Touches(bool known, const float (&box)[4], const KeptPixelsArea& area) const
{
    KeptPixelsArea drawn;
    return !m_known || !known || !KeptPixels_AreaOf(m_map, box[0], box[1], box[2], box[3], drawn) || KeptPixels_Meet(drawn, area);
}

void WallPlan::PlaceNumbers()
{
    HeldValue scratch;
    float placed[4] = {};
    bool known = false;
    for (size_t n = 0; n < m_read.size(); ++n) {
        Wall& wall = m_read[n];
        // Walls of a group follow one another, so the text is measured once per group at the
        // origin and the bounds are moved to each wall.
        if (n == 0 || wall.g != m_read[n - 1].g) {
            const char* text = ScriptValue_GetText(GroupNumberText(wall.g, scratch));
            known = text && Text_DrawnBounds(0.0f, 0.0f, text, placed);
        }
        float* box = wall.numberBox;
        wall.numberKnown = known && std::isfinite(float(wall.x)) && std::isfinite(float(wall.y));
        if (!wall.numberKnown) continue;
        const double x = float(wall.x), y = float(wall.y);
        // Widens the box for float rounding where the text is placed. For x = 1000 and bounds 0 to
        // 23 the slack is 1024 / 2^18, about 0.004, giving a box from 999.996 to 1023.004.
        const double slackX = (std::fabs(x) + std::fabs(placed[0]) + std::fabs(placed[2]) + 1.0) * 0x1p-18;
        const double slackY = (std::fabs(y) + std::fabs(placed[1]) + std::fabs(placed[3]) + 1.0) * 0x1p-18;
        box[0] = float(x + placed[0] - slackX);
        box[1] = float(y + placed[1] - slackY);
        box[2] = float(x + placed[2] + slackX);
        box[3] = float(y + placed[3] + slackY);
    }
}

bool WallPlan::SameMap(const PixelMap& map) const
{
    return Same(map.scaleX, m_map.scaleX) && Same(map.shiftX, m_map.shiftX) && Same(map.scaleY, m_map.scaleY) &&
           Same(map.shiftY, m_map.shiftY) && Same(map.margin, m_map.margin) && map.left == m_map.left &&
           map.top == m_map.top && map.right == m_map.right && map.bottom == m_map.bottom;
}

// Compares what Make reads and places, not what Analyse adds, which a fresh reading never has.
// Boxes count only where they are known, as their values mean nothing otherwise.
bool WallPlan::SameWall(const Wall& read, const Wall& made)
{
    if (!Same(read.g, made.g) || !Same(read.row, made.row) || !Same(read.column, made.column) || !Same(read.x, made.x) ||
        !Same(read.y, made.y) || !Same(read.image, made.image) || read.cell != made.cell || read.quad != made.quad ||
        read.opaque != made.opaque || read.numberKnown != made.numberKnown)
        return false;
    for (int32_t i = 0; i < 4; ++i)
        if ((read.quad && !Same(read.box[i], made.box[i])) || (read.numberKnown && !Same(read.numberBox[i], made.numberBox[i])))
            return false;
    return true;
}

// Comparing index by index is enough because both lists are in reading order. The map matters only
// when known, since nothing was placed with it otherwise.
bool WallPlan::SameAsMade(bool known, const PixelMap& map) const
{
    if (known != m_known || m_read.size() != m_walls.size() || (known && !SameMap(map))) return false;
    for (size_t n = 0; n < m_read.size(); ++n)
        if (!SameWall(m_read[n], m_walls[n])) return false;
    return true;
}

// Adds to the area rather than setting it, so the caller must start from an empty one. A false
// means the wall's pixels are unknown, and the area is then not to be relied on.
bool WallPlan::AddDrawn(const Wall& wall, KeptPixelsArea& area) const
{
    KeptPixelsArea drawn;
    const float *box = wall.box, *number = wall.numberBox;
    if (!wall.quad || !wall.numberKnown || !KeptPixels_AreaOf(m_map, box[0], box[1], box[2], box[3], drawn)) return false;
    KeptPixels_Unite(area, drawn);
    if (!KeptPixels_AreaOf(m_map, number[0], number[1], number[2], number[3], drawn)) return false;
    KeptPixels_Unite(area, drawn);
    return true;
}

bool WallPlan::ChangedArea(KeptPixelsArea& area) const
{
    area = {};
    // Must rank walls exactly as Make reads them: by group, then row, then column.
    const auto before = [](const Wall& a, const Wall& b) {
        return a.g != b.g ? a.g < b.g : a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    return EachDifference(m_read, m_walls, before, SameWall, [&](const Wall& wall) { return AddDrawn(wall, area); });
}

// Finds the long runs for drawing in turn, as MakePasses does for passes. Covered walls draw
// nothing, so they neither count towards a run nor end it, though a number still drawn in its
// place does.
void WallPlan::LeaveBlendingOff()
{
    size_t runStart = 0;
    int32_t run = 0;
    const auto endRun = [&](size_t end) {
        if (run >= kShortestUnblendedRun)
            for (size_t n = runStart; n < end; ++n) m_walls[n].unblended = !m_walls[n].covered;
        run = 0;
    };
    for (size_t n = 0; n < m_walls.size(); ++n) {
        const Wall& wall = m_walls[n];
        if (!wall.covered) {
            if (!wall.opaque) {
                endRun(n);
                continue;
            }
            if (run == 0) runStart = n;
            ++run;
        }
        // A number drawn in its place ends the run after its wall.
        if (!wall.numberHidden && !wall.numberDeferred) endRun(n + 1);
    }
    endRun(m_walls.size());
}

// A number may be drawn after everything else if nothing drawn later in turn touches its box.
// Going backwards, m_touch holds just those later things. A wall's own quad is marked after its
// number is asked, because the number comes on top of it.
void WallPlan::DeferNumbers(const PixelMap& map)
{
    m_touch.Start(map);
    for (size_t n = m_walls.size(); n-- > 0;) {
        Wall& wall = m_walls[n];
        if (!wall.numberHidden) {
            if (!wall.numberKnown) return KeepNumbersInPlace();
            wall.numberDeferred = !m_touch.Touched(wall.numberBox[0], wall.numberBox[1], wall.numberBox[2], wall.numberBox[3]);
            // A number that stays in place blocks earlier numbers under it, which would otherwise
            // be moved on top of it.
            if (!wall.numberDeferred) m_touch.Mark(wall.numberBox[0], wall.numberBox[1], wall.numberBox[2], wall.numberBox[3]);
        }
        if (wall.covered) continue;
        if (!wall.quad) return KeepNumbersInPlace();
        m_touch.Mark(wall.box[0], wall.box[1], wall.box[2], wall.box[3]);
    }
}

// One unknown box makes the order of all numbers uncertain, so the flags already set for later
// walls are taken back too.
void WallPlan::KeepNumbersInPlace()
{
    for (Wall& wall : m_walls) wall.numberDeferred = false;
}

bool WallPlan::PlaceQuad(Wall& wall)
{
    // The limit on the image is the largest int32_t, so the truncation below cannot overflow.
    if (!Drawable(wall.image, 2147483647.0) || !Drawable(wall.x, FLT_MAX) || !Drawable(wall.y, FLT_MAX)) return false;
    CSprite* sprite = Sprite_Get(Real_TruncateToInt32(wall.image));
    const TexturePageEntry* entry = nullptr;
    if (!sprite || !sprite->SimpleQuad(0, float(wall.x), float(wall.y), wall.box, entry)) return false;
    const EntryOpacity& opacity = OpacityOf(*entry);
    wall.opaque = opacity.opaque;
    wall.anchor[0] = wall.box[0] - float(entry->targetX);
    wall.anchor[1] = wall.box[1] - float(entry->targetY);
    // One texel per world unit, without which CutPieces leaves the wall whole.
    wall.oneToOne = entry->sourceWidth == entry->targetWidth && entry->sourceHeight == entry->targetHeight;
    const int32_t* inside = opacity.insideBox;
    wall.inside = opacity.inside;
    if (wall.inside) {
        // The quad shows the entry's source rectangle stretched over the box.
        const float width = wall.box[2] - wall.box[0], height = wall.box[3] - wall.box[1];
        // The index i % 2 picks left for the x sides and top for the y sides. With the box's left
        // at 100, width 64, source width 32 and an inside from 4 to 28, the inside box spans 108
        // to 156.
        for (int32_t i = 0; i < 4; ++i)
            wall.insideBox[i] = wall.box[i % 2] + (i % 2 == 0 ? width * float(inside[i]) / float(entry->sourceWidth)
                                                             : height * float(inside[i]) / float(entry->sourceHeight));
    }
    return true;
}

const WallPlan::EntryOpacity& WallPlan::OpacityOf(const TexturePageEntry& entry)
{
    for (const EntryOpacity& known : m_opacity)
        if (known.entry == &entry) return known;
    // Pictures past the first few are asked every time, as a look-up here would cost more.
    if (m_opacity.size() >= kMostEntriesKept) m_opacity.pop_back();
    // In a full list the newest entry gives up its place, so the earlier ones stay. The reference
    // returned holds only until the next call, which may replace that entry.
    EntryOpacity& asked = m_opacity.emplace_back(EntryOpacity{&entry, false, false, {}});
    asked.opaque = TexturePage_SamplesOpaque(entry);
    // Asked only when the entry is not wholly opaque, so at most one of the two flags is set.
    asked.inside = !asked.opaque && TexturePage_OpaqueInside(entry, asked.insideBox);
    return asked;
}

void WallPlan::AddQuad(int32_t order, const float (&box)[4])
{
    // The corners in the order the quad's two triangles take them.
    const float x[4] = {box[0], box[2], box[2], box[0]}, y[4] = {box[1], box[1], box[3], box[3]};
    m_cover.AddQuad(order, x, y);
}

// A plain float comparison: a NaN side makes the boxes differ, and the wall is then not taken as
// covered by this test.
bool WallPlan::SameBox(const float (&a)[4], const float (&b)[4])
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

}  // namespace wall_editor
