// obj_rectangle_editor's draw event: the walls of the current layer, group by group, each with its
// group number in white at its top left corner; while the editor is active also the cell grid
// (a line at the left edge of every column and the top edge of every row) and the current
// group's settings in the upper left of view 0.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/value_convert.h"
#include "core/value_string.h"
#include "draw/text_drawing.h"
#include "game/editor/editor_holders.h"
#include "game/editor/wall_plan.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/kept_pixels.h"
#include "graphics/pixel_cover.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace editor_holders;

using wall_editor::WallPlan;

// Kept from frame to frame so that a warm frame allocates nothing.
WallPlan& TheWallPlan()
{
    static WallPlan plan;
    return plan;
}

// A frame's drawing kept from frame to frame (graphics/kept_pixels.h): the layer's walls and,
// while the editor is active, its grid and panel after them.
enum class Kept { None, PutBack, Drawing, DrawingWithin };

// What the panel drawn after the walls shows (its key) and the pixels its text may touch.
struct PanelDrawn {
    uint64_t key = 0;
    bool known = true;   // false when its pixels are not known
    KeptPixelsArea area;
};

// The block as it was last begun: its plan's generation and its panel.
struct LastBegun {
    bool valid = false;
    uint64_t generation = 0;
    PanelDrawn panel;
};

LastBegun& TheLastBegun()
{
    static LastBegun last;
    return last;
}

bool PanelArea(GameCode& code, KeptPixelsArea& area);

// The key the block was last begun with, when the picture it kept differs from the one drawn now
// only within `changed` (left null when that is not known): the plan changed since (the walls an
// edit touched) or the panel did (its old text and its new), the current group's settings
// being all the panel shows that the walls do not follow from.
template <typename KeyOf>
uint64_t KeyBefore(const WallPlan& plan, const PanelDrawn& panel, KeyOf keyOf, const KeptPixelsArea*& changed,
                   KeptPixelsArea& area)
{
    const LastBegun& last = TheLastBegun();
    const uint64_t generation = plan.Generation();
    if (!last.valid || (last.generation != generation && last.generation + 1 != generation)) {
        changed = plan.Changed();
        return keyOf(generation - 1, panel.key);
    }
    bool known = true;
    area = {};
    if (last.generation != generation) {
        known = plan.Changed() != nullptr;
        if (known) KeptPixels_Unite(area, *plan.Changed());
    }
    if (last.panel.key != panel.key) {
        known = known && last.panel.known && panel.known;
        KeptPixels_Unite(area, last.panel.area);
        KeptPixels_Unite(area, panel.area);
    }
    changed = known ? &area : nullptr;
    return keyOf(last.generation, last.panel.key);
}

Kept DrawWalls(GameCode& code, bool keyed, uint64_t restKey, bool active, uint64_t panelKey)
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
        const auto keyOf = [&](uint64_t generation, uint64_t panel) {
            uint64_t key = KeptPixels_Mix(KeptPixels_Mix(KeptPixels_Mix(stateKey, generation), restKey), panel);
            for (const int32_t setting : {text.font, text.horizontal, text.vertical}) key = KeptPixels_Mix(key, uint32_t(setting));
            return key;
        };
        KeptPixelsArea within;
        if (keyed && (plan.At(0) || active)) {
            PanelDrawn panel;
            panel.key = panelKey;
            // The panel's text is drawn in the font the walls' loops leave, arial10 when a wall is placed.
            if (active) {
                const int32_t font = text.font;
                if (plan.At(0)) Text_SetFont(game_font::font_arial10);
                panel.known = PanelArea(code, panel.area);
                TextState_Get().font = font;
            }
            const KeptPixelsArea* changed = nullptr;
            KeptPixelsArea changedArea;
            const uint64_t before = KeyBefore(plan, panel, keyOf, changed, changedArea);
            TheLastBegun() = {true, plan.Generation(), panel};
            switch (KeptPixels_BeginChanged(kWallsBlock, keyOf(plan.Generation(), panel.key), before, changed, within)) {
            case KeptPixelsStart::PutBack: kept = Kept::PutBack; break;
            case KeptPixelsStart::DrawWithin: kept = Kept::DrawingWithin; break;
            case KeptPixelsStart::Draw: kept = Kept::Drawing; break;
            }
        }
        const bool drawing = kept != Kept::PutBack, all = kept != Kept::DrawingWithin;
        if (drawing && all) plan.Analyse();
        if (!all) plan.PlanWithin(within);
        // A whole layer in passes is drawn after the loops, which then only set what they set.
        const bool inLoops = drawing && !(all && plan.InPasses());
        const uint32_t blending = GpuStates().GetRenderState(kRsAlphaBlending);
        size_t placed = 0;
        CountLoop(code, slot::g, groups, [&](double g) {
            CountLoop(code, slot::i, rows, [&](double row) {
                CountLoop(code, slot::j, columns, [&](double column) {
                    // The plan holds the placed walls in this order.
                    const WallPlan::Wall* wall = plan.At(placed);
                    if (!wall || wall->g != g || wall->row != row || wall->column != column) return;
                    const size_t n = placed++;
                    // Out of the loops the font and colour each wall sets are set once after them.
                    if (!inLoops) return;
                    if (all ? !wall->covered : plan.WallWithin(n)) {
                        GpuStates().SetRenderState(kRsAlphaBlending, wall->unblended ? 0 : blending);
                        plan.DrawWall(code, n, all);
                    }
                    code.Call(fn::draw_set_font, game_font::font_arial10);
                    code.Call(fn::draw_set_colour, c_white);
                    if (all ? wall->numberHidden || wall->numberDeferred : !plan.NumberWithin(n)) return;
                    GpuStates().SetRenderState(kRsAlphaBlending, blending);
                    HeldValue scratch;
                    code.Call(fn::draw_text, wall->x, wall->y, GroupNumberText(g, scratch));
                });
            });
        });
        GpuStates().SetRenderState(kRsAlphaBlending, blending);
        if (!inLoops && placed > 0) {
            code.Call(fn::draw_set_font, game_font::font_arial10);
            code.Call(fn::draw_set_colour, c_white);
        }
        if (!drawing || !all) return;
        if (plan.InPasses()) return plan.DrawPasses(code);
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

// A sound's name after its label; with the audio system off only the label. A sound's name follows
// from the sound, so it is asked for only when the line shows another sound than the last time.
enum SoundLineOf { kDelaySound, kLeadUpSound };

const std::string& SoundLine(GameCode& code, SoundLineOf which, double index)
{
    struct Shown {
        bool asked = false;
        double sound = 0.0;
        std::string text;
    };
    static Shown shown[2];
    static const char* const labels[2] = {"DELAY SOUND: ", "LEAD UP SOUND: "};
    Shown& line = shown[which];
    const double sound = Cell_ElementReal(Global_Cell(global::delay_sound), Element(index));
    if (line.asked && std::memcmp(&sound, &line.sound, sizeof(sound)) == 0) return line.text;
    const HeldValue name = code.Call(fn::audio_get_name, sound);
    line.asked = true;
    line.sound = sound;
    line.text.assign(labels[which]);
    line.text += name.Text() ? name.Text() : "";
    return line.text;
}

// The panel's texts as script strings, kept so that a frame showing texts shown before allocates
// nothing; at most kKeptTexts of them, the oldest given up first.
const ScriptValue& PanelText(const std::string& text)
{
    constexpr size_t kKeptTexts = 64;
    struct Kept {
        std::string text;
        HeldValue value;
    };
    static std::vector<Kept> kept;
    static size_t oldest = 0;
    for (const Kept& entry : kept)
        if (entry.text == text) return entry.value.value;
    Kept* given = nullptr;
    if (kept.size() < kKeptTexts) {
        given = &kept.emplace_back();
    } else {
        given = &kept[oldest];
        oldest = (oldest + 1) % kKeptTexts;
    }
    Kept& entry = *given;
    entry.text = text;
    entry.value = HeldValue();
    ScriptValue_SetString(entry.value.value, text.c_str());
    return entry.value.value;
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

// The panel's lines in the order drawn, each with its place below the view's top, given to
// `line`; `white` and `bigFont` come where the colour and the font are set between them.
template <typename Line, typename White, typename BigFont>
void EachPanelLine(GameCode& code, Line line, White white, BigFont bigFont)
{
    const Holder group(CurrentGroup(code));
    if (Real_Equal(group.Real(slot::subgroup), 1.0)) {
        white();
        line(40.0, "SUBGROUP ACTIVE");
        line(55.0, "MASTER GROUP: " + Game_NumberText(code.Real(slot::current_subgroup_master)));
    }
    line(70.0, "DELAY: " + Game_NumberText(group.Real(slot::delay)));
    line(85.0, SoundLine(code, kDelaySound, group.Real(slot::delay_sound)));
    line(100.0, "LEAD UP: " + Game_NumberText(group.Real(slot::delay_leadup)));
    line(115.0, SoundLine(code, kLeadUpSound, group.Real(slot::delay_leadup_sound)));
    line(130.0, "ANIM TYPE: " + Game_NumberText(group.Real(slot::animation_type)));
    line(145.0, "ROOM TYPE: " + Game_NumberText(Target_Real(CurrentLayer(code), slot::room_type)));
    if (EditorActive(code.Real(slot::enemy_editor))) {
        white();
        bigFont();
        line(25.0, "enemy editor active");
    }
}

// With `drawing` off everything is read and set as when drawing, and no text drawn (the panel's
// picture was put back).
void DrawPanel(GameCode& code, bool drawing)
{
    const double left = code.BuiltinReal(var::view_xview, Element(0)) + 25.0;
    const double top = code.BuiltinReal(var::view_yview, Element(0));
    EachPanelLine(
        code,
        [&](double y, const std::string& line) {
            if (drawing) code.Call(fn::draw_text, left, top + y, PanelText(line));
        },
        [&] { code.Call(fn::draw_set_colour, c_white); }, [&] { code.Call(fn::draw_set_font, game_font::font_arial16); });
}

// The pixels of the target the panel's text may touch drawn in the current font and alignment
// (the last line in arial16); false when not known. The font in use is left changed.
bool PanelArea(GameCode& code, KeptPixelsArea& area)
{
    PixelMap map;
    if (!PixelCover_Map(map)) return false;
    const double left = code.BuiltinReal(var::view_xview, Element(0)) + 25.0;
    const double top = code.BuiltinReal(var::view_yview, Element(0));
    bool known = true;
    area = {};
    EachPanelLine(
        code,
        [&](double y, const std::string& line) {
            float box[4];
            KeptPixelsArea drawn;
            const float x = float(left), at = float(top + y);
            if (!known || !Text_DrawnBounds(x, at, line.c_str(), box)) {
                known = false;
                return;
            }
            // The glyphs are placed by float additions to x and y: widened by far more than their rounding.
            const double slack = (std::fabs(x) + std::fabs(at) + std::fabs(box[0]) + std::fabs(box[1]) + std::fabs(box[2]) +
                                  std::fabs(box[3]) + 1.0) * 0x1p-18;
            known = KeptPixels_AreaOf(map, float(box[0] - slack), float(box[1] - slack), float(box[2] + slack),
                                      float(box[3] + slack), drawn);
            KeptPixels_Unite(area, drawn);
        },
        [] {}, [] { Text_SetFont(game_font::font_arial16); });
    return known;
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
    uint64_t panelKey = 0;
    if (active) {
        keyed = MixRealCell(restKey, code.Var(slot::grid)) && PanelKey(code, panelKey);
        if (keyed && code.True(slot::grid)) restKey = KeptPixels_Mix(restKey, GridKey(code));
    }
    const Kept kept = DrawWalls(code, keyed, restKey, active, panelKey);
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
