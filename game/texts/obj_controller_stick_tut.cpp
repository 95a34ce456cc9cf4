// The stick lesson overlay: the drawn gamepad picture on the GUI layer with two markers that follow
// gamepad 0's sticks up to 10 pixels from their rest points; it fades in while play runs.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/texts/text_kit.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace sprite = game_sprite;
using namespace text_kit;

// These must equal GameMaker's built-in gamepad axis constants, because they are passed straight
// to gamepad_axis_value.
constexpr int32_t gp_axislh = 32785;
constexpr int32_t gp_axislv = 32786;
constexpr int32_t gp_axisrh = 32787;
constexpr int32_t gp_axisrv = 32788;

}  // namespace

void ksl_Object_obj_controller_stick_tut_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_controller_stick_tut_Create_0");
    code.Line(1);
    // Rest point of the right stick's marker. The left one, restx2 and resty2, lies 132 pixels
    // further left at the same height.
    code.Set(slot::rest_x, 1570.0);
    code.Set(slot::rest_y, 542.0);
    code.Line(2);
    // Not a speed but a reach: the step event multiplies the axis value, from -1 to 1, by this
    // number of pixels.
    code.Set(slot::move_speed, 10.0);
    code.Line(3);
    code.Set(slot::xx, code.Var(slot::rest_x));
    // qm is the vertical partner of xx, and qm2 that of xx2.
    code.Set(slot::qm, code.Var(slot::rest_y));
    code.Line(4);
    code.Set(slot::restx2, 1438.0);
    code.Set(slot::resty2, 542.0);
    code.Line(5);
    code.Set(slot::xx2, code.Var(slot::restx2));
    code.Set(slot::qm2, code.Var(slot::resty2));
    code.Line(6);
    code.Set(slot::alpha, 0.0);
}

void ksl_Object_obj_controller_stick_tut_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_controller_stick_tut_Step_0");
    const double speed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    if (Cell_TextIs(Global_Cell(global::gameState), "active")) {
        // Half a second to fade in: 1/30 per step at 60 steps a second. The test comes before the
        // addition, so alpha can end slightly above 1 by less than one increment.
        if (Real_Less(code.Real(slot::alpha), 1.0)) code.Set(slot::alpha, code.Real(slot::alpha) + 1 / (speed * 0.5));
    } else if (Real_Above(code.Real(slot::alpha), 0.0)) {
        code.Line(2);
        // Fades out faster than in, within 0.2 seconds: 1/12 per step at 60 steps a second. Alpha
        // may likewise end slightly below 0.
        code.Set(slot::alpha, code.Real(slot::alpha) - 1 / (speed * 0.2));
    }
    const double travel = code.Real(slot::move_speed);
    code.Line(3);
    // Computed afresh from the rest point instead of added to the last position, so the marker
    // returns when the stick is released and cannot drift. Half deflection to the right gives 1570
    // + 0.5 * 10 = 1575. This happens in each step, even while the overlay is hidden.
    code.Set(slot::xx, code.Real(slot::rest_x) + code.Call(fn::gamepad_axis_value, 0, gp_axisrh).Real() * travel);
    code.Line(4);
    code.Set(slot::qm, code.Real(slot::rest_y) + code.Call(fn::gamepad_axis_value, 0, gp_axisrv).Real() * travel);
    code.Line(5);
    // The left stick drives the second pair, in the same way.
    code.Set(slot::xx2, code.Real(slot::restx2) + code.Call(fn::gamepad_axis_value, 0, gp_axislh).Real() * travel);
    code.Line(6);
    code.Set(slot::qm2, code.Real(slot::resty2) + code.Call(fn::gamepad_axis_value, 0, gp_axislv).Real() * travel);
}

void ksl_Object_obj_controller_stick_tut_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_controller_stick_tut_Draw_64");
    const ScriptValue& alpha = code.Var(slot::alpha);
    code.Line(1);
    code.Call(fn::draw_set_alpha, alpha);
    code.Line(2);
    // The picture uses the game's global blend mode, while the markers need bm_normal; the mode is
    // therefore switched between them and put back at the end.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    code.Line(3);
    code.Call(fn::draw_sprite_ext, sprite::spr_tut_detach_new, 0, 0, 0, 1, 1, 0, c_white, alpha);
    code.Line(4);
    code.Call(fn::draw_set_blend_mode, bm_normal);
    code.Line(5);
    // Drawn after the picture so that the markers lie on top of it.
    code.Call(fn::draw_sprite_ext, sprite::spr_rightstick, 0, code.Var(slot::xx), code.Var(slot::qm), 1, 1, 0, c_white,
              alpha);
    code.Line(6);
    code.Call(fn::draw_sprite_ext, sprite::spr_leftstick, 0, code.Var(slot::xx2), code.Var(slot::qm2), 1, 1, 0, c_white,
              alpha);
    code.Line(7);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
