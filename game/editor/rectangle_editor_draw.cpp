// obj_rectangle_editor's draw event: the walls of the current layer, group by group, each with its
// group number in white at its top left corner; while the editor is active also the cell grid
// (a line at the left edge of every column and the top edge of every row) and the current
// group's settings in the upper left of view 0.
#include <string>

#include "core/value_convert.h"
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
