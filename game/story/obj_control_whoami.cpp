// obj_control_whoami closes the big snake fight: after a quarter second it shrinks the region view
// 0 shows, faster every second, until it is at most one pixel wide; then it covers the player with
// a disc in the first player's colour under a black disc that fades in over four seconds, and
// moves on (to the title from the rooster room, to the large egg from anywhere else).
#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/story/story_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace room = game_room;
using story_code::View;

constexpr double kBlack = 0;
constexpr double kBmNormal = 0;
constexpr double kBmAdd = 1;

double RoomSpeed(GameCode& code) { return code.BuiltinReal(var::room_speed); }

void SetGrowth(GameCode& code)
{
    code.Set(slot::width_growth, 0.08 * code.Real(slot::zoom_multiplier));
    code.Set(slot::height_growth, 0.045 * code.Real(slot::zoom_multiplier));
}

void Zoom(GameCode& code)
{
    code.Line(4);
    SetGrowth(code);
    code.Line(5);
    if (Real_IsZero(std::fmod(code.Real(slot::count), RoomSpeed(code))))
        code.Set(slot::zoom_multiplier, code.Real(slot::zoom_multiplier) + 6);
    code.Line(6);
    code.SetBuiltin(var::view_wview, code.Real(slot::wv), Element(0));
    code.SetBuiltin(var::view_hview, code.Real(slot::hv), Element(0));
    code.Line(7);
    code.Set(slot::wv, code.Real(slot::wv) - code.Real(slot::width_growth));
    code.Set(slot::hv, code.Real(slot::hv) - code.Real(slot::height_growth));
}

}  // namespace

void ksl_Object_obj_control_whoami_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_whoami_Create_0");
    code.Line(1);
    code.Set(slot::count, 0.0);
    code.Set(slot::zoom_multiplier, 3.0);
    SetGrowth(code);
    code.Set(slot::wv, 1920.0);
    code.Set(slot::hv, 1080.0);
    code.Set(slot::active, 0.0);
    code.Set(slot::zoom_delay_time, RoomSpeed(code) * 0.25);
    code.Set(slot::bg_active, 0.0);
    code.Set(slot::alpha, 0.0);
    code.Line(2);
    code.SetBuiltin(var::alarm, code.Real(slot::zoom_delay_time), Element(0));
}

void ksl_Object_obj_control_whoami_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_whoami_Alarm_1");
    code.Line(1);
    if (Real_Equal(code.BuiltinReal(var::room), room::rooster))
        code.Call(fn::room_goto, room::room_intro);
    else
        code.Call(fn::room_goto, room::room_egg_large);
}

void ksl_Object_obj_control_whoami_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_whoami_Alarm_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

void ksl_Object_obj_control_whoami_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_whoami_Step_0");
    const double roomSpeed = RoomSpeed(code);
    code.Line(1);
    code.Set(slot::count, code.Real(slot::count) + 1);
    if (!Real_Less(code.Real(slot::count), 15 * roomSpeed)) code.Set(slot::count, 4 * roomSpeed);
    code.Line(2);
    if (Real_Above(View(code, var::view_wview), 1)) {
        code.Line(3);
        if (code.True(slot::active)) Zoom(code);
    } else if (!code.True(slot::bg_active)) {
        code.Line(8);
        code.SetBuiltin(var::alarm, roomSpeed * 4, Element(1));
        code.Set(slot::bg_active, 1.0);
    }
    code.Line(9);
    if (code.True(slot::bg_active)) code.Set(slot::alpha, code.Real(slot::alpha) + 1 / (roomSpeed * 4));
}

void ksl_Object_obj_control_whoami_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_whoami_Draw_0");
    code.Line(1);
    if (!code.True(slot::bg_active)) return;
    // With no player the discs are skipped: its position would be undefined, which the circle
    // built-in refuses with its argument-type error.
    const bool player = code.Call(fn::instance_exists, obj::obj_player).True();
    const HeldValue playerX = Target_GetBuiltin(obj::obj_player, var::x);
    const HeldValue playerY = Target_GetBuiltin(obj::obj_player, var::y);
    code.Line(2);
    code.Call(fn::draw_set_blend_mode, kBmNormal);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::player1Color));
    code.Call(fn::draw_set_alpha, 1);
    code.Line(3);
    if (player) code.Call(fn::draw_circle, playerX, playerY, 100, false);
    code.Line(4);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, kBlack);
    code.Line(5);
    if (player) code.Call(fn::draw_circle, playerX, playerY, 200, false);
    code.Line(6);
    code.Call(fn::draw_set_blend_mode, kBmAdd);
}
