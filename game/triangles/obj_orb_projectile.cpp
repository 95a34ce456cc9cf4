// obj_orb_projectile: the small orb the aiming orb fires. It moves itself along its direction by
// its own speed factors, twice per frame outside rooms at 120, bounces off the room's or view's
// edges and off the first square wall found in the nine cells around it, shrinks at every counted
// bounce until it is gone in a flash, and kills the nearest head it touches.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/triangles/orb_code.h"
#include "game/triangles/triangle_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using orb_code::Motion;

}  // namespace

// Runs a small orb that computes its own movement: direction gives the heading, and h_speed and
// v_speed scale its two parts. Step bounces first and moves last, so a change made by a bounce
// already counts in the same step. The radius in rad is shared by the wall checks and the drawing.
// Whatever destroys the orb, its Destroy event leaves the flash behind.
void ksl_Object_obj_orb_projectile_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb_projectile_Create_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    // Here move_speed is only the push-back at the edges; the travel itself comes from h_speed and
    // v_speed below.
    code.Set(slot::move_speed, 4.0);
    code.Set(slot::rad, 8.0);
    code.Set(slot::rad_decrease, 2.0);
    // Degrees, with 90 pointing up the screen, which is the heading until something sets another.
    code.SetBuiltin(var::direction, 90);
    code.Line(2);
    code.Set(slot::pitch, code.Call(fn::instance_number, triangle_asset::obj_orb_projectile).value);
    code.Line(3);
    code.Set(slot::h_speed, 4.0);
    code.Set(slot::v_speed, 4.0);
    code.Set(slot::count, 0.0);
    code.Set(slot::hit, 0.0);
    code.Set(slot::player, double(obj::obj_player));
    code.Set(slot::alpha, 0.0);
    // A single step, where the two larger orbs hold half a second's worth.
    code.Set(slot::time_to_alpha, 1.0);
    code.Line(4);
    code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_flashWall).value);
    Target_SetReal(code.Real(slot::a), slot::size, 30.0);
    code.Line(5);
    code.Run(ksl_Script_particle_burst, x, y, 8, Global_Real(global_slot::numParticlePaint) * 4,
             enemy_code::Colour(palette::player1Color));
    code.Line(6);
    code.Set(slot::grid_size, 32.0);
    code.Set(slot::grid_x, 0.0);
    code.Set(slot::grid_y, 0.0);
}

void ksl_Object_obj_orb_projectile_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb_projectile_Step_1");
    code.Line(1);
    // Step_1 is GameMaker's Begin Step, which runs ahead of the normal Step in the same frame.
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_orb_projectile_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb_projectile_Step_0");
    code.Line(1);
    code.Set(slot::player,
             code.Call(fn::instance_nearest, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_player).value);
    code.Line(2);
    orb_code::CountUp(code);
    orb_code::CapCount(code);
    code.Line(3);
    orb_code::FadeIn(code);
    // Motion::Own tells the shared bounce code that this orb does not travel by hspeed and vspeed.
    orb_code::EdgeBounces(code, code.Real(slot::move_speed), Motion::Own, ksl_Script_orbProj_colllision_action, 4);
    code.Line(8);
    // Cleared once before the nine checks and not between them, so a mark made for one cell still
    // stands when the remaining cells are checked.
    code.Set(slot::hit, 0.0);
    code.Line(9);
    const double g = code.Real(slot::grid_size);
    // Cells are visited row by row from the top, left to right within a row, and this order
    // settles which wall counts as the first.
    for (double dy : {-g, 0.0, g}) {
        for (double dx : {-g, 0.0, g}) {
            // Rounds to the nearest column: at x = 100 with cells of 32, the three offsets give
            // 2.125, 3.125 and 4.125, so columns 2, 3 and 4. The position is read afresh for each
            // cell, so a move made by the script shifts the cells that follow.
            const double column = code.Call(fn::round, (code.BuiltinReal(var::x) + dx) / g).Real();
            const double row = code.Call(fn::round, (code.BuiltinReal(var::y) + dy) / g).Real();
            code.Run(ksl_Script_orbProj_wall_collisions, code.Var(slot::rad), column, row);
        }
    }
    code.Line(10);
    // Read after the bounces, and once for both axes, so x and y move along the same heading.
    const double direction = code.BuiltinReal(var::direction);
    code.SetBuiltin(var::x, code.BuiltinReal(var::x) + code.Real(slot::h_speed) * code.Call(fn::dcos, direction).Real());
    // The sine part is subtracted because y grows downwards: at direction 90 with v_speed 4, x
    // stays and y drops by 4, which moves the orb up.
    code.SetBuiltin(var::y, code.BuiltinReal(var::y) - code.Real(slot::v_speed) * code.Call(fn::dsin, direction).Real());
}

void ksl_Object_obj_orb_projectile_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb_projectile_Collision_161");
    code.Line(1);
    // Uses the nearest player stored by Step, with no test of alpha.
    orb_code::KillAs(code, code.Real(slot::player));
}

void ksl_Object_obj_orb_projectile_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb_projectile_Draw_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    // The outer circle ignores alpha, so the orb can be seen from its first frame even while alpha
    // is still 0.
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_blend_mode, 0);
    code.Call(fn::draw_set_colour, enemy_code::Colour(palette::dots_lines_color));
    code.Line(2);
    // Follows the current radius: at rad 8 this gives 10 to under 13, and the inner circle 8 to
    // under 11, in the same colour.
    code.Call(fn::draw_circle, x, y, code.Real(slot::rad) + 2 + code.Call(fn::random, 3).Real(), false);
    code.Line(3);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(4);
    code.Call(fn::draw_circle, x, y, code.Real(slot::rad) + code.Call(fn::random, 3).Real(), false);
    code.Line(5);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global_slot::global_blend_mode));
}

void ksl_Object_obj_orb_projectile_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb_projectile_Destroy_0");
    code.Line(1);
    // The position is still readable in the Destroy event, so the flash appears where the orb
    // ended.
    const double flash =
        code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_flashCircle).Real();
    Target_SetReal(flash, slot::growRate, 0.6);
    Target_SetReal(flash, slot::grow2Rate, 0.6);
}
