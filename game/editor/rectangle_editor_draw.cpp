// obj_rectangle_editor's draw event: the walls of the current layer, group by group, each with its
// group number in white at its top left corner; while the editor is active also the cell grid
// (a line at the left edge of every column and the top edge of every row) and the current
// group's settings in the upper left of view 0.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/value_convert.h"
#include "core/value_string.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "draw/text_drawing.h"
#include "game/editor/editor_holders.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/kept_pixels.h"
#include "graphics/pixel_cover.h"
#include "graphics/texture_opacity.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace editor_holders;

// The placed walls of the current layer in drawing order, with what later walls paint over for
// certain. A wall whose picture can only give opaque pixels (graphics/texture_opacity.h) replaces
// every pixel it paints; an earlier wall in the same cell drawn as the very same quad paints exactly
// those pixels and cannot show, so it is not drawn (its group number still is, unless later walls
// paint over it for certain: graphics/pixel_cover.h). In a full layer of opaque walls only the last
// group's walls are drawn, and only the numbers those walls leave showing; the numbers nothing later
// touches are drawn after all the walls. Nothing is left out or moved when the states or the
// transform leave the pixels a wall paints unknown.
class WallPlan {
public:
    struct Wall {
        double g, row, column, x, y, image;
        float box[4];
        int32_t cell;
        bool quad;      // box holds the quad draw_sprite draws
        bool opaque;    // and every pixel of it is opaque
        bool covered;
        bool numberHidden;
        bool numberKnown;      // numberBox holds every glyph quad of the number
        bool numberDeferred;   // drawn after all the walls instead, which gives the same picture
        bool unblended;        // drawn with blending off, which gives the same picture
        float numberBox[4];
        bool inside;           // insideBox holds a part of the quad that only gives opaque pixels
        float insideBox[4];
    };

    // Reads the layer; when something the picture follows from changed since the frame before (the
    // walls, their pictures' quads and opacity, the numbers' boxes, the alpha and the pixel map)
    // the plan is made again under a new generation, with the pixels the change touches when that
    // is known. What later walls cover, which numbers move and which walls go without blending is
    // worked out by Analyse, for a frame that draws the whole layer.
    void Make(GameCode& code, double k, double groups, double rows, double columns)
    {
        m_read.clear();
        const int32_t wholeColumns = Holder::WholeCount(columns);
        int32_t cells = 0;
        ScriptValue& images = code.Var(slot::wall_image);
        for (double g = 0.0; Real_Less(g, groups); g += 1.0) {
            const Holder group(GroupOf(code, k, g));
            const CountedArray *xs = group.Array(slot::xx), *ys = group.Array(slot::qm), *types = group.Array(slot::type);
            group.EachTrueCell(slot::rect_active, columns, rows, [&](double column, double row) {
                Wall wall{};
                wall.g = g;
                wall.row = row;
                wall.column = column;
                wall.x = Holder::CellIn(xs, int32_t(column), int32_t(row));
                wall.y = Holder::CellIn(ys, int32_t(column), int32_t(row));
                wall.image = Cell_ElementReal(images, Element(Holder::CellIn(types, int32_t(column), int32_t(row))));
                wall.cell = int32_t(row) * wholeColumns + int32_t(column);
                cells = std::max(cells, wall.cell + 1);
                m_read.push_back(wall);
            });
        }
        PixelMap map;
        const bool known = !m_read.empty() && DrawState_Get().alpha == 255 && PixelCover_Map(map);
        if (known) {
            for (Wall& wall : m_read) wall.quad = PlaceQuad(wall);
            // The numbers' size in the font every number is drawn in.
            code.Call(fn::draw_set_font, game_font::font_arial10);
            PlaceNumbers();
        }
        if (m_made && SameAsMade(known, map)) return;
        ++m_generation;
        m_changeKnown = m_made && known && m_known && SameMap(map) && ChangedArea(m_changed);
        m_walls.swap(m_read);
        m_made = true;
        m_known = known;
        m_map = map;
        m_cells = cells;
        m_analysed = false;
    }

    // Works out what later walls cover, which numbers move and which walls go without blending,
    // once for each generation of the plan.
    void Analyse()
    {
        if (m_analysed) return;
        m_analysed = true;
        if (!m_known) return;
        const PixelMap& map = m_map;
        const int32_t cells = m_cells;
        m_lastOpaque.assign(size_t(cells), -1);
        for (size_t n = 0; n < m_walls.size(); ++n)
            if (m_walls[n].opaque) m_lastOpaque[size_t(m_walls[n].cell)] = int32_t(n);
        // From the last wall back: a wall or number is hidden when the walls after it paint over
        // every pixel it could touch, with their opaque quads or the opaque insides of their
        // pictures. A hidden wall adds nothing to what later walls paint over.
        m_cover.Start(map);
        for (size_t n = m_walls.size(); n-- > 0;) {
            Wall& wall = m_walls[n];
            const float* number = wall.numberBox;
            if (wall.numberKnown) wall.numberHidden = m_cover.Hidden(WallOrder(n) + 1, number[0], number[1], number[2], number[3]);
            if (!wall.quad) continue;
            // An earlier wall under a later opaque one of the same quad paints exactly its pixels.
            const int32_t last = m_lastOpaque[size_t(wall.cell)];
            wall.covered = (last > int32_t(n) && SameBox(wall.box, m_walls[size_t(last)].box)) ||
                           m_cover.Hidden(WallOrder(n), wall.box[0], wall.box[1], wall.box[2], wall.box[3]);
            if (!wall.covered && (wall.opaque || wall.inside)) AddQuad(WallOrder(n), wall.opaque ? wall.box : wall.insideBox);
        }
        DeferNumbers(map);
        LeaveBlendingOff();
    }
    // The n-th placed wall the layer draws; null past the last.
    const Wall* At(size_t n) const { return n < m_walls.size() ? &m_walls[n] : nullptr; }
    // Changes each time the plan is made again.
    uint64_t Generation() const { return m_generation; }
    // The pixels the drawing of this generation and of the one before may differ in, when known.
    const KeptPixelsArea* Changed() const { return m_changeKnown ? &m_changed : nullptr; }

    // For a frame that draws only within `area`: the walls and numbers that may touch it, less
    // those that later opaque walls, or the opaque insides of later walls, paint over there for
    // certain.
    void PlanWithin(const KeptPixelsArea& area)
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
        if (!known) return;
        for (size_t n = 0; n < m_walls.size(); ++n) {
            const Wall& wall = m_walls[n];
            const float *box = wall.box, *number = wall.numberBox;
            if (wall.quad && m_cover.Hidden(WallOrder(n), box[0], box[1], box[2], box[3])) m_within[n] &= uint8_t(~kWallWithin);
            if (wall.numberKnown && m_cover.Hidden(WallOrder(n) + 1, number[0], number[1], number[2], number[3]))
                m_within[n] &= uint8_t(~kNumberWithin);
        }
    }
    // After PlanWithin: whether the n-th wall, or its number, is drawn.
    bool WallWithin(size_t n) const { return (m_within[n] & kWallWithin) != 0; }
    bool NumberWithin(size_t n) const { return (m_within[n] & kNumberWithin) != 0; }

private:
    static int32_t WallOrder(size_t n) { return int32_t(2 * n + 1); }
    static constexpr uint8_t kWallWithin = 1, kNumberWithin = 2;

    // Whether something drawn within the box may touch a pixel of the area (true when the box is not known).
    bool Touches(bool known, const float (&box)[4], const KeptPixelsArea& area) const
    {
        KeptPixelsArea drawn;
        return !m_known || !known || !KeptPixels_AreaOf(m_map, box[0], box[1], box[2], box[3], drawn) || KeptPixels_Meet(drawn, area);
    }
    // Fewer opaque walls drawn one after another than this keep blending: turning it off and on
    // again costs a draw each way.
    static constexpr int32_t kShortestUnblendedRun = 16;

    // Each number's box: a group's number drawn at (x, y) lies where it lies drawn at (0, 0), moved
    // by (x, y). The text is laid out by float additions to x and y, so the box is widened by far
    // more than their rounding.
    void PlaceNumbers()
    {
        HeldValue scratch;
        float placed[4] = {};
        bool known = false;
        for (size_t n = 0; n < m_read.size(); ++n) {
            Wall& wall = m_read[n];
            if (n == 0 || wall.g != m_read[n - 1].g) {
                const char* text = ScriptValue_GetText(GroupNumberText(wall.g, scratch));
                known = text && Text_DrawnBounds(0.0f, 0.0f, text, placed);
            }
            float* box = wall.numberBox;
            wall.numberKnown = known && std::isfinite(float(wall.x)) && std::isfinite(float(wall.y));
            if (!wall.numberKnown) continue;
            const double x = float(wall.x), y = float(wall.y);
            const double slackX = (std::fabs(x) + std::fabs(placed[0]) + std::fabs(placed[2]) + 1.0) * 0x1p-18;
            const double slackY = (std::fabs(y) + std::fabs(placed[1]) + std::fabs(placed[3]) + 1.0) * 0x1p-18;
            box[0] = float(x + placed[0] - slackX);
            box[1] = float(y + placed[1] - slackY);
            box[2] = float(x + placed[2] + slackX);
            box[3] = float(y + placed[3] + slackY);
        }
    }

    static bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
    static bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

    bool SameMap(const PixelMap& map) const
    {
        return Same(map.scaleX, m_map.scaleX) && Same(map.shiftX, m_map.shiftX) && Same(map.scaleY, m_map.scaleY) &&
               Same(map.shiftY, m_map.shiftY) && Same(map.margin, m_map.margin) && map.left == m_map.left &&
               map.top == m_map.top && map.right == m_map.right && map.bottom == m_map.bottom;
    }

    // True when a wall read is the one the plan was made with: the same place in the loops and
    // the same drawing, wall and number.
    static bool SameWall(const Wall& read, const Wall& made)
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

    // True when the walls just read are those the plan was made from, with the same quads,
    // opacity and number boxes, under the same pixel map.
    bool SameAsMade(bool known, const PixelMap& map) const
    {
        if (known != m_known || m_read.size() != m_walls.size() || (known && !SameMap(map))) return false;
        for (size_t n = 0; n < m_read.size(); ++n)
            if (!SameWall(m_read[n], m_walls[n])) return false;
        return true;
    }

    // The pixels a wall and its number may touch, added to the area; false when not known.
    bool AddDrawn(const Wall& wall, KeptPixelsArea& area) const
    {
        KeptPixelsArea drawn;
        const float *box = wall.box, *number = wall.numberBox;
        if (!wall.quad || !wall.numberKnown || !KeptPixels_AreaOf(m_map, box[0], box[1], box[2], box[3], drawn)) return false;
        KeptPixels_Unite(area, drawn);
        if (!KeptPixels_AreaOf(m_map, number[0], number[1], number[2], number[3], drawn)) return false;
        KeptPixels_Unite(area, drawn);
        return true;
    }

    // The pixels in which the walls just read and the walls the plan was made from may be drawn
    // differently: those of every wall placed, taken away or changed. Both lists are in the loops'
    // order (group, row, column). False when a wall's pixels are not known.
    bool ChangedArea(KeptPixelsArea& area) const
    {
        area = {};
        const auto before = [](const Wall& a, const Wall& b) {
            return a.g != b.g ? a.g < b.g : a.row != b.row ? a.row < b.row : a.column < b.column;
        };
        return EachDifference(m_read, m_walls, before, SameWall, [&](const Wall& wall) { return AddDrawn(wall, area); });
    }

    // Opaque walls drawn one after another with nothing else between them go without blending
    // when there are enough of them: each gives its pixels its own colours whatever lay under them,
    // and the rasteriser then neither reads nor mixes the picture.
    void LeaveBlendingOff()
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

    // Each number drawn goes after all the walls when none of the drawing it would pass (walls and
    // numbers kept in place) touches its pixels: the walls then follow one another on their page and
    // the numbers on the font's, instead of a change of texture between every two draws.
    void DeferNumbers(const PixelMap& map)
    {
        m_touch.Start(map);
        for (size_t n = m_walls.size(); n-- > 0;) {
            Wall& wall = m_walls[n];
            if (!wall.numberHidden) {
                if (!wall.numberKnown) return KeepNumbersInPlace();
                wall.numberDeferred = !m_touch.Touched(wall.numberBox[0], wall.numberBox[1], wall.numberBox[2], wall.numberBox[3]);
                if (!wall.numberDeferred) m_touch.Mark(wall.numberBox[0], wall.numberBox[1], wall.numberBox[2], wall.numberBox[3]);
            }
            if (wall.covered) continue;
            if (!wall.quad) return KeepNumbersInPlace();
            m_touch.Mark(wall.box[0], wall.box[1], wall.box[2], wall.box[3]);
        }
    }

    void KeepNumbersInPlace()
    {
        for (Wall& wall : m_walls) wall.numberDeferred = false;
    }

    static bool Drawable(double value, double limit) { return std::isfinite(value) && std::fabs(value) <= limit; }

    // Where draw_sprite(image, 0, x, y) draws the wall, read as the built-in reads its arguments.
    static bool PlaceQuad(Wall& wall)
    {
        if (!Drawable(wall.image, 2147483647.0) || !Drawable(wall.x, FLT_MAX) || !Drawable(wall.y, FLT_MAX)) return false;
        CSprite* sprite = Sprite_Get(Real_TruncateToInt32(wall.image));
        const TexturePageEntry* entry = nullptr;
        if (!sprite || !sprite->SimpleQuad(0, float(wall.x), float(wall.y), wall.box, entry)) return false;
        wall.opaque = TexturePage_SamplesOpaque(*entry);
        int32_t inside[4];
        wall.inside = !wall.opaque && TexturePage_OpaqueInside(*entry, inside);
        if (wall.inside) {
            // The quad shows the entry's source rectangle stretched over the box.
            const float width = wall.box[2] - wall.box[0], height = wall.box[3] - wall.box[1];
            for (int32_t i = 0; i < 4; ++i)
                wall.insideBox[i] = wall.box[i % 2] + (i % 2 == 0 ? width * float(inside[i]) / float(entry->sourceWidth)
                                                                 : height * float(inside[i]) / float(entry->sourceHeight));
        }
        return true;
    }

    void AddQuad(int32_t order, const float (&box)[4])
    {
        // The corners in the order the quad's two triangles take them.
        const float x[4] = {box[0], box[2], box[2], box[0]}, y[4] = {box[1], box[1], box[3], box[3]};
        m_cover.AddQuad(order, x, y);
    }

    static bool SameBox(const float (&a)[4], const float (&b)[4])
    {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
    }

    PixelCover m_cover;
    PixelTouch m_touch;
    // The plan as made, and what it was made from.
    bool m_made = false, m_known = false, m_analysed = false;
    uint64_t m_generation = 0;
    int32_t m_cells = 0;
    bool m_changeKnown = false;
    KeptPixelsArea m_changed;
    PixelMap m_map;
    std::vector<Wall> m_walls;
    std::vector<Wall> m_read;   // the layer as this frame reads it
    std::vector<int32_t> m_lastOpaque;
    std::vector<uint8_t> m_within;
};

// Kept from frame to frame so that a warm frame allocates nothing.
WallPlan& TheWallPlan()
{
    static WallPlan plan;
    return plan;
}

// A frame's drawing kept from frame to frame (graphics/kept_pixels.h): the layer's walls and,
// while the editor is active, its grid and panel after them.
enum class Kept { None, PutBack, Drawing, DrawingWithin };

Kept DrawWalls(GameCode& code, bool keyed, uint64_t restKey, bool anythingElse)
{
    Kept kept = Kept::None;
    const double layers = code.Real(slot::max_layers), groups = code.Real(slot::max_groups);
    const double rows = code.Real(slot::num_of_rect_high), columns = code.Real(slot::num_of_rect_wide);
    CountLoop(code, slot::k, layers, [&](double k) {
        if (!Real_Equal(k, Global_Real(global::editor_currentlayer))) return;
        WallPlan& plan = TheWallPlan();
        plan.Make(code, k, groups, rows, columns);
        // Walls drawn the same as in the frame before over the same pixels are not drawn again:
        // the picture they and the grid and panel after them left is put back and the loops only
        // set what they set. What they follow from: the plan, the font and alignment, what the grid
        // and panel follow from (`restKey`) and the drawing states.
        // After an edit only the pixels it touched are drawn again: the walls and numbers that
        // touch them, as they would be drawn, with nothing left out or moved.
        const TextState& text = TextState_Get();
        const uint64_t stateKey = KeptPixels_StateKey();
        const auto keyOf = [&](uint64_t generation) {
            uint64_t key = KeptPixels_Mix(KeptPixels_Mix(stateKey, generation), restKey);
            for (const int32_t setting : {text.font, text.horizontal, text.vertical}) key = KeptPixels_Mix(key, uint32_t(setting));
            return key;
        };
        KeptPixelsArea within;
        if (keyed && (plan.At(0) || anythingElse)) {
            switch (KeptPixels_BeginChanged(kWallsBlock, keyOf(plan.Generation()), keyOf(plan.Generation() - 1), plan.Changed(), within)) {
            case KeptPixelsStart::PutBack: kept = Kept::PutBack; break;
            case KeptPixelsStart::DrawWithin: kept = Kept::DrawingWithin; break;
            case KeptPixelsStart::Draw: kept = Kept::Drawing; break;
            }
        }
        const bool drawing = kept != Kept::PutBack, all = kept != Kept::DrawingWithin;
        if (drawing && all) plan.Analyse();
        if (!all) plan.PlanWithin(within);
        const uint32_t blending = GpuStates().GetRenderState(kRsAlphaBlending);
        size_t placed = 0;
        CountLoop(code, slot::g, groups, [&](double g) {
            CountLoop(code, slot::i, rows, [&](double row) {
                CountLoop(code, slot::j, columns, [&](double column) {
                    // The plan holds the placed walls in this order.
                    const WallPlan::Wall* wall = plan.At(placed);
                    if (!wall || wall->g != g || wall->row != row || wall->column != column) return;
                    const size_t n = placed++;
                    if (drawing && (all ? !wall->covered : plan.WallWithin(n))) {
                        GpuStates().SetRenderState(kRsAlphaBlending, wall->unblended ? 0 : blending);
                        code.Call(fn::draw_sprite, wall->image, 0, wall->x, wall->y);
                    }
                    code.Call(fn::draw_set_font, game_font::font_arial10);
                    code.Call(fn::draw_set_colour, c_white);
                    if (!drawing || (all ? wall->numberHidden || wall->numberDeferred : !plan.NumberWithin(n))) return;
                    GpuStates().SetRenderState(kRsAlphaBlending, blending);
                    HeldValue scratch;
                    code.Call(fn::draw_text, wall->x, wall->y, GroupNumberText(g, scratch));
                });
            });
        });
        GpuStates().SetRenderState(kRsAlphaBlending, blending);
        if (!drawing || !all) return;
        for (size_t n = 0; const WallPlan::Wall* wall = plan.At(n); ++n) {
            if (!wall->numberDeferred) continue;
            HeldValue scratch;
            code.Call(fn::draw_text, wall->x, wall->y, GroupNumberText(wall->g, scratch));
        }
    });
    return kept;
}

// With `drawing` off the loops run and draw nothing (their picture was put back).
void DrawGrid(GameCode& code, bool drawing)
{
    code.Call(fn::draw_set_colour, WallColour());
    const double side = code.Real(slot::side_length);
    const double columns = code.Real(slot::num_of_rect_wide);
    CountLoop(code, slot::i, code.Real(slot::num_of_rect_high), [&](double row) {
        CountLoop(code, slot::j, columns, [&](double column) {
            if (drawing) code.Call(fn::draw_line, column * side, 0, column * side, code.BuiltinReal(var::room_height));
        });
        if (drawing) code.Call(fn::draw_line, 0, row * side, code.BuiltinReal(var::room_width), row * side);
    });
}

uint64_t GridKey(GameCode& code)
{
    uint64_t key = 2;
    for (const double value : {code.Real(slot::side_length), code.Real(slot::num_of_rect_wide), code.Real(slot::num_of_rect_high),
                               code.BuiltinReal(var::room_width), code.BuiltinReal(var::room_height)})
        key = KeptPixels_MixDouble(key, value);
    return key;
}

// A sound's name after its label; with the audio system off only the label.
std::string SoundLine(GameCode& code, const char* label, double index)
{
    const HeldValue name =
        code.Call(fn::audio_get_name, Cell_ElementReal(Global_Cell(global::delay_sound), Element(index)));
    return std::string(label) + (name.Text() ? name.Text() : "");
}

// What the panel follows from, in `key`: the view's corner and the current group's settings (the
// sounds' names follow from their numbers); false when a variable it reads holds no real (the
// frame is then drawn, and the variable read where the game reads it).
bool PanelKey(GameCode& code, uint64_t& key)
{
    const Holder group(CurrentGroup(code));
    key = KeptPixels_MixDouble(KeptPixels_MixDouble(3, code.BuiltinReal(var::view_xview, Element(0))),
                               code.BuiltinReal(var::view_yview, Element(0)));
    for (const int32_t setting : {slot::subgroup, slot::delay, slot::delay_sound, slot::delay_leadup, slot::delay_leadup_sound,
                                  slot::animation_type})
        key = KeptPixels_MixDouble(key, group.Real(setting));
    key = KeptPixels_MixDouble(key, Target_Real(CurrentLayer(code), slot::room_type));
    key = KeptPixels_Mix(key, EditorActive(code.Real(slot::enemy_editor)) ? 1 : 0);
    return !Real_Equal(group.Real(slot::subgroup), 1.0) || MixRealCell(key, code.Var(slot::current_subgroup_master));
}

// With `drawing` off everything is read and set as when drawing, and no text drawn (the panel's
// picture was put back).
void DrawPanel(GameCode& code, bool drawing)
{
    const Holder group(CurrentGroup(code));
    const double left = code.BuiltinReal(var::view_xview, Element(0)) + 25.0;
    const double top = code.BuiltinReal(var::view_yview, Element(0));
    const auto text = [&](double y, const std::string& line) {
        if (drawing) code.Call(fn::draw_text, left, top + y, line.c_str());
    };
    if (Real_Equal(group.Real(slot::subgroup), 1.0)) {
        code.Call(fn::draw_set_colour, c_white);
        text(40.0, "SUBGROUP ACTIVE");
        text(55.0, "MASTER GROUP: " + Game_NumberText(code.Real(slot::current_subgroup_master)));
    }
    text(70.0, "DELAY: " + Game_NumberText(group.Real(slot::delay)));
    text(85.0, SoundLine(code, "DELAY SOUND: ", group.Real(slot::delay_sound)));
    text(100.0, "LEAD UP: " + Game_NumberText(group.Real(slot::delay_leadup)));
    text(115.0, SoundLine(code, "LEAD UP SOUND: ", group.Real(slot::delay_leadup_sound)));
    text(130.0, "ANIM TYPE: " + Game_NumberText(group.Real(slot::animation_type)));
    text(145.0, "ROOM TYPE: " + Game_NumberText(Target_Real(CurrentLayer(code), slot::room_type)));
    if (EditorActive(code.Real(slot::enemy_editor))) {
        code.Call(fn::draw_set_colour, c_white);
        code.Call(fn::draw_set_font, game_font::font_arial16);
        text(25.0, "enemy editor active");
    }
}

}  // namespace

void ksl_Object_obj_rectangle_editor_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_rectangle_editor_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, WallColour());
    code.Line(2);
    uint64_t restKey = 1;
    bool keyed = MixRealCell(restKey, code.Var(slot::active));
    const bool active = keyed && code.True(slot::active);
    if (active) {
        uint64_t panelKey = 0;
        keyed = MixRealCell(restKey, code.Var(slot::grid)) && PanelKey(code, panelKey);
        restKey = KeptPixels_Mix(restKey, panelKey);
        if (keyed && code.True(slot::grid)) restKey = KeptPixels_Mix(restKey, GridKey(code));
    }
    const Kept kept = DrawWalls(code, keyed, restKey, active);
    const bool drawing = kept != Kept::PutBack;
    code.Line(3);
    if (code.True(slot::active)) {
        code.Line(4);
        if (code.True(slot::grid)) DrawGrid(code, drawing);
        code.Line(5);
        DrawPanel(code, drawing);
    }
    if (kept == Kept::Drawing || kept == Kept::DrawingWithin) KeptPixels_End(kWallsBlock);
}
