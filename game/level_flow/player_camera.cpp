// The player camera: obj_player_camera is the point view 0 follows in the rooms that follow it.
// player_camera (run by obj_player in each step of play) sets view 0's borders to half the room
// and writes the camera's target: the midpoint of the two bodies, or a point ahead of the single
// body that the target closes in on by a share per step. The camera sits on obj_player while it
// is parked and, once switched on, eases towards its target over four seconds and then stays on
// it. player_camera_start_following hands view 0 to the camera.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int32_t kView = 0;

double Lerp(double from, double to, double amount) { return from + (to - from) * amount; }

void SetView(GameCode& code, const GameLinkName& variable, double value) { code.SetBuiltin(variable, value, Element(kView)); }
double View(GameCode& code, const GameLinkName& variable) { return code.BuiltinReal(variable, Element(kView)); }

// The camera's target written as the midpoint between this body and the first instance of `object`.
void TargetMidpoint(GameCode& code, double camera, int32_t object)
{
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    Target_SetReal(camera, slot::xx, (x + Target_GetBuiltin(object, var::x).Real()) / 2.0);
    Target_SetReal(camera, slot::qm, (y + Target_GetBuiltin(object, var::y).Real()) / 2.0);
}

}  // namespace

void ksl_Script_player_camera(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player_camera");
    code.Line(1);
    SetView(code, var::view_hborder, code.BuiltinReal(var::room_width) / 2.0);
    SetView(code, var::view_vborder, code.BuiltinReal(var::room_height) / 2.0);
    const double camera = code.Real(slot::camera);
    code.Line(2);
    const bool hardBody = code.Call(fn::instance_exists, obj::obj_gelShape_2).True();
    if (hardBody || Cell_True(Global_Cell(global_slot::coop_mode))) {
        // Co-op without a hard body has no second point: the target stays where it was.
        if (hardBody) TargetMidpoint(code, camera, obj::obj_gelShape_2);
        return;
    }
    code.Line(3);
    if (code.Call(fn::instance_exists, obj::obj_camera_positionalzoom).True()) {
        TargetMidpoint(code, camera, obj::obj_player2);
        return;
    }
    code.Line(4);
    const bool wideLead = Real_Equal(View(code, var::view_wview), 1280.0);
    const double lead = wideLead ? 50.0 : 7.0;
    const double share = wideLead ? 0.015 : 0.02;
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Set(slot::x_pos_prediction, Lerp(x, x + code.Real(slot::x_controller_input), lead));
    code.Set(slot::y_pos_prediction, Lerp(y, y + code.Real(slot::y_controller_input), lead));
    Target_SetReal(camera, slot::xx, Lerp(Target_Real(camera, slot::xx), code.Real(slot::x_pos_prediction), share));
    Target_SetReal(camera, slot::qm, Lerp(Target_Real(camera, slot::qm), code.Real(slot::y_pos_prediction), share));
}

void ksl_Script_player_camera_start_following(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player_camera_start_following");
    code.Line(1);
    SetView(code, var::view_hborder, View(code, var::view_wview) / 2.0);
    SetView(code, var::view_vborder, View(code, var::view_hview) / 2.0);
    code.Line(2);
    SetView(code, var::view_vspeed, 8.0);
    SetView(code, var::view_hspeed, 8.0);
    code.Line(3);
    SetView(code, var::view_object, obj::obj_player_camera);
    code.Line(4);
    for (WithBlock with(obj::obj_player_camera, code.self, code.other); with.Active(); with.Next())
        code.Set(slot::active, 1.0);
}

void ksl_Object_obj_player_camera_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_camera_Create_0");
    code.Line(1);
    code.Set(slot::draw, 0.0);
    code.Set(slot::xx, code.BuiltinReal(var::x));
    code.Set(slot::qm, code.BuiltinReal(var::y));
    code.Set(slot::active, 0.0);
    code.Line(2);
    code.Set(slot::lerp_increment, 1.0 / (menu_input::RoomSpeed(code) * 4.0));
    code.Set(slot::lerpAmt, code.Var(slot::lerp_increment));
}

void ksl_Object_obj_player_camera_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_camera_Step_0");
    code.Line(1);
    if (!code.True(slot::active)) {
        // Without a body to sit on, the parked camera stays where it is.
        if (!code.Call(fn::instance_exists, obj::obj_player).True()) return;
        code.Set(slot::xx, Target_GetBuiltin(obj::obj_player, var::x).Real());
        code.Set(slot::qm, Target_GetBuiltin(obj::obj_player, var::y).Real());
        code.SetBuiltin(var::x, code.Real(slot::xx));
        code.SetBuiltin(var::y, code.Real(slot::qm));
        return;
    }
    code.Line(2);
    if (Real_Less(code.Real(slot::lerpAmt), 1.0)) {
        code.SetBuiltin(var::x, Lerp(code.BuiltinReal(var::x), code.Real(slot::xx), code.Real(slot::lerpAmt)));
        code.SetBuiltin(var::y, Lerp(code.BuiltinReal(var::y), code.Real(slot::qm), code.Real(slot::lerpAmt)));
        code.Set(slot::lerpAmt, code.Real(slot::lerpAmt) + code.Real(slot::lerp_increment));
    } else {
        code.SetBuiltin(var::x, code.Real(slot::xx));
        code.SetBuiltin(var::y, code.Real(slot::qm));
    }
}

void ksl_Object_obj_player_camera_Draw_0(CInstance* self, CInstance* other)
{
    using namespace menu_input;
    GameCode code(self, other, "ksl_Object_obj_player_camera_Draw_0");
    code.Line(1);
    if (!code.True(slot::draw)) return;
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, c_white);
    code.Call(fn::draw_circle, code.BuiltinReal(var::x), code.BuiltinReal(var::y), 5, true);
    code.Line(2);
    code.Call(fn::draw_set_alpha, 0.2);
    const double left = View(code, var::view_xview);
    const double top = View(code, var::view_yview);
    const double hborder = View(code, var::view_hborder);
    const double vborder = View(code, var::view_vborder);
    code.Call(fn::draw_rectangle, left + hborder, top + vborder, left + View(code, var::view_wview) - hborder,
              top + View(code, var::view_hview) - vborder, true);
}
