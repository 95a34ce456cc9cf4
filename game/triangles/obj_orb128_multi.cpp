// obj_orb128_multi: the large orb of the layered rooms, the small orb's twin with a radius of 64:
// it bounces back 2 pixels at the edges and the walls, looks for walls in its own cell and the
// four cells beside it, fires eight bullets at a bounce once fully visible, and kills every head
// it touches only when fully visible.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/triangles/orb_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using orb_code::Motion;

// Drives the large orb through creation, step, two collisions and drawing. GameMaker moves it by
// hspeed and vspeed, while the bounce code pushes it back by kPush and reverses one axis. The
// variable alpha links the events: Step raises it, Draw shows it, and the bullets and the kill
// wait until it reaches 1. The variable count limits how often a wall collision may fire and
// sound, and is set back to 0 each time it does.
constexpr double kPush = 2;

// Eight whole bullets 64 pixels out at 0, 45, ..., 315 degrees, each living 14 seconds.
void BulletRing(GameCode& code)
{
    // The loop keeps i, dir and a in instance variables, so each ring overwrites them, including
    // the flash id that creation left in a.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 8); code.Set(slot::i, code.Real(slot::i) + 1)) {
        code.Set(slot::dir, code.Real(slot::i) * 45);
        const double dir = code.Real(slot::dir);
        // With i = 2, dir is 90 and the offset is (0, -64): the bullet starts straight above the
        // orb, because y grows downwards.
        const double x = code.BuiltinReal(var::x) + code.Call(fn::lengthdir_x, 64, dir).Real();
        const double y = code.BuiltinReal(var::y) + code.Call(fn::lengthdir_y, 64, dir).Real();
        code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_projectile).value);
        const double a = code.Real(slot::a);
        enemy_code::Target_SetBuiltinReal(a, var::speed, 0.1);
        enemy_code::Target_SetBuiltinReal(a, var::depth, -100);
        enemy_code::Target_SetBuiltinReal(a, var::direction, dir);
        Target_SetReal(a, slot::partMax, 3.0);
        // Counted in steps: at a room speed of 60 this is 840. It must be set before alarm 0,
        // which is loaded from it.
        Target_SetReal(a, slot::lifeTimer, code.BuiltinReal(var::room_speed) * 14);
        enemy_code::Target_SetBuiltinReal(a, var::alarm, Target_Real(a, slot::lifeTimer), Element(0));
    }
}

}  // namespace

void ksl_Object_obj_orb128_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb128_multi_Create_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Set(slot::move_speed, 1.6);
    code.Set(slot::rad, 64.0);
    code.Line(2);
    // Each axis picks its sign on its own, so the orb leaves on one of four diagonals at about
    // 2.26 pixels a step (1.6 times the square root of 2).
    code.SetBuiltin(var::hspeed, code.Call(fn::choose, code.Var(slot::move_speed), -code.Real(slot::move_speed)).Real());
    code.SetBuiltin(var::vspeed, code.Call(fn::choose, code.Var(slot::move_speed), -code.Real(slot::move_speed)).Real());
    code.Line(3);
    code.Set(slot::count, 0.0);
    code.Set(slot::alpha, 0.0);
    // Half a second in steps, 30 at a room speed of 60. Step divides by it, so it must not be 0.
    code.Set(slot::time_to_alpha, code.BuiltinReal(var::room_speed) * 0.5);
    code.Line(4);
    code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_flashWall).value);
    Target_SetReal(code.Real(slot::a), slot::size, 30.0);
    code.Line(5);
    code.Run(ksl_Script_particle_burst, x, y, code.Var(slot::rad), Global_Real(global_slot::numParticlePaint) * 4,
             enemy_code::Colour(palette::player1Color));
    code.Line(6);
    code.Set(slot::grid_size, 32.0);
    code.Set(slot::grid_x, 0.0);
    code.Set(slot::grid_y, 0.0);
    code.Line(7);
    // Rounding up keeps a partly filled last cell: a room 1000 wide gives 31.25 and so 32 columns.
    code.Set(slot::grid_width, code.Call(fn::ceil, code.BuiltinReal(var::room_width) / code.Real(slot::grid_size)).value);
    code.Set(slot::grid_height, code.Call(fn::ceil, code.BuiltinReal(var::room_height) / code.Real(slot::grid_size)).value);
}

void ksl_Object_obj_orb128_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb128_multi_Step_0");
    code.Line(1);
    if (enemy_code::GameStateIs("complete")) {
        code.Line(2);
        // The fade-out takes the same half second as time_to_alpha holds, and the orb is destroyed
        // on the first step that finds alpha at or below 0.
        if (Real_Above(code.Real(slot::alpha), 0))
            code.Set(slot::alpha, code.Real(slot::alpha) - 1 / code.Real(slot::time_to_alpha));
        else
            code.Call(fn::instance_destroy);
        // Bounces and the wall check are skipped from here on, though hspeed and vspeed still
        // carry the fading orb.
        return;
    }
    code.Line(3);
    orb_code::CountUp(code);
    code.Line(4);
    orb_code::FadeIn(code);
    code.Line(5);
    orb_code::CapCount(code);
    // The edges use the same 2-pixel push as the wall collision below, and Motion::Builtin because
    // this orb travels by hspeed and vspeed.
    orb_code::EdgeBounces(code, kPush, Motion::Builtin, ksl_Script_ord128_projectile_spawn, 6);
    code.Line(10);
    code.Run(ksl_Script_orb128_wall_collision_controller);
}

void ksl_Object_obj_orb128_multi_Collision_214(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb128_multi_Collision_214");
    // Reads x and y anew on each call, so a later probe sees the pushes made by earlier ones.
    const auto probe = [&](double dx, double dy) {
        return code
            .Call(fn::place_meeting, code.BuiltinReal(var::x) + dx, code.BuiltinReal(var::y) + dy, obj::obj_wallParent_multi)
            .True();
    };
    code.Line(1);
    // A wall found 64 pixels below pushes the orb up: y 300 becomes 298, and the next probe then
    // tests at 298 - 64 = 234. With walls on both sides the pushes cancel and the reversal is
    // called twice.
    if (probe(0, 64)) {
        code.SetBuiltin(var::y, code.BuiltinReal(var::y) - kPush);
        orb_code::ReverseVertical(code, Motion::Builtin);
    }
    code.Line(2);
    if (probe(0, -64)) {
        code.SetBuiltin(var::y, code.BuiltinReal(var::y) + kPush);
        orb_code::ReverseVertical(code, Motion::Builtin);
    }
    code.Line(3);
    if (probe(64, 0)) {
        code.SetBuiltin(var::x, code.BuiltinReal(var::x) - kPush);
        orb_code::ReverseHorizontal(code, Motion::Builtin);
    }
    code.Line(4);
    if (probe(-64, 0)) {
        code.SetBuiltin(var::x, code.BuiltinReal(var::x) + kPush);
        orb_code::ReverseHorizontal(code, Motion::Builtin);
    }
    code.Line(5);
    // The bounce itself has already happened; only the bullets, the sound and the reset of count
    // wait for it to exceed 10.
    if (!Real_Above(code.Real(slot::count), 10)) return;
    code.Line(6);
    // A faint orb fires nothing, yet it still makes the sound and starts the count again.
    if (!Real_Less(code.Real(slot::alpha), 1)) BulletRing(code);
    code.Line(7);
    code.Set(slot::count, 0.0);
    code.Line(8);
    const HeldValue sound = code.Call(fn::audio_play_sound, game_sound::snd_blipBlop4, 5, false);
    // The pitch is set on the handle of the sound just started, so it alters this playing and not
    // the sound asset.
    code.Call(fn::audio_sound_pitch, sound, code.Call(fn::random_range, 0.2, 0.4));
}

void ksl_Object_obj_orb128_multi_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb128_multi_Collision_161");
    code.Line(1);
    // Passes the player object as a whole, where the small orb passes the one instance it found
    // nearest.
    if (!Real_Less(code.Real(slot::alpha), 1)) orb_code::KillAs(code, obj::obj_player);
}

void ksl_Object_obj_orb128_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb128_multi_Draw_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    // Called here as well as in Step, so a normal frame runs it twice.
    orb_code::CountUp(code);
    code.Line(2);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_blend_mode, 0);
    code.Call(fn::draw_set_colour, enemy_code::Colour(palette::dots_lines_color));
    code.Line(3);
    // The two filled circles take separate random sizes, 66 to under 69 here and 64 to under 67
    // for the fill above it, so the visible rim flickers in width.
    code.Call(fn::draw_circle, x, y, 66 + code.Call(fn::random, 3).Real(), false);
    code.Line(4);
    code.Call(fn::draw_set_colour, enemy_code::Colour(palette::dots_lines_bgColor));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(5);
    code.Call(fn::draw_circle, x, y, 64 + code.Call(fn::random, 3).Real(), false);
    code.Line(6);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global_slot::global_blend_mode));
}
