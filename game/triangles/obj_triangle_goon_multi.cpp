// obj_triangle_goon_multi: the invincible polygon of the layered rooms. It circles, chases the
// nearer body while shedding sides to a triangle, dashes, regrows while braking and starts over
// for as long as it lives, its polygon drawn at the end of each view.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/triangles/triangle_path_code.h"
#include "game/triangles/triangle_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::Colour;

}  // namespace

// Sets the starting values that the shared step code works on from mode 0, then builds the first
// polygon into a path this instance owns. The path lives until the destroy event deletes it.
void ksl_Object_obj_triangle_goon_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_goon_multi_Create_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    code.Run(ksl_Script_particle_burst_square, x, y, 1, Colour(palette::dots_lines_color));
    code.Line(2);
    // The amount of this second burst follows the global particle setting, at four times its
    // value.
    code.Run(ksl_Script_particle_burst, x, y, 32, Global_Real(global_slot::numParticlePaint) * 4,
             Colour(palette::player1Color));
    code.Line(3);
    code.Set(slot::counter, 0.0);
    code.Set(slot::mode_1_turn_speed, 10.0);
    code.Set(slot::Turn_Speed, 2.3);
    code.Set(slot::moveSpeed, 0.0);
    code.Set(slot::maxSpeed, 3.4);
    code.Line(4);
    code.Set(slot::snd, double(game_sound::snd_blipBlop1));
    code.Set(slot::snd_2, double(triangle_asset::snd_orb64));
    // One of the two low sounds is picked here and kept for this goon's whole life.
    code.Set(slot::snd_low, code.Call(fn::choose, game_sound::snd_highG, game_sound::snd_highB).value);
    code.Set(slot::pitch_start, code.Call(fn::random_range, 1, 1.5).value);
    // The start pitches are kept in slots of their own beside the running ones, so the values
    // drawn here are still known after pitch and pitch_2 have moved.
    code.Set(slot::pitch, code.Var(slot::pitch_start));
    code.Set(slot::pitch_change, code.Call(fn::random_range, 0.25, 2).value);
    code.Set(slot::pitch_start_2, code.Call(fn::random_range, 1, 3).value);
    code.Set(slot::pitch_2, code.Var(slot::pitch_start_2));
    code.Set(slot::pitch_change_2, code.Call(fn::random_range, 0.5, 3).value);
    code.Set(slot::circle_mode_speed, 0.3);
    code.Set(slot::offscreen, 0.0);
    code.Set(slot::mode, 0.0);
    code.Line(5);
    // A room speed of 120 gets its own timings. There mode_1_count_end is 480 steps and
    // count_end_min 8; at 60 they are 120 and 2. In seconds both are twice as long at 120, not
    // equal.
    if (Real_Equal(roomSpeed, 120)) {
        code.Set(slot::mode_1_count_end, roomSpeed * 4);
        code.Set(slot::count_end_min, roomSpeed / 15);
    } else {
        code.Set(slot::mode_1_count_end, roomSpeed * 2);
        code.Set(slot::count_end_min, roomSpeed / 30);
    }
    code.Set(slot::count_end, code.Var(slot::count_end_min));
    // One of three lengths is drawn once per goon: 213, 240 or 273 steps at a room speed of 60.
    // Goons created together can so fall out of step with each other.
    code.Set(slot::mode_2_end, roomSpeed * code.Call(fn::choose, 3.55, 4, 4.55).Real());
    code.Line(6);
    code.Set(slot::max_sides, 24.0);
    code.Set(slot::min_sides, 3.0);
    // 24 - 3 = 21 sides lie between the full polygon and the triangle, while the radius spans 30 -
    // 15 = 15. Both differences must be recomputed if a limit changes.
    code.Set(slot::max_min_diff, code.Real(slot::max_sides) - code.Real(slot::min_sides));
    code.Set(slot::sides, code.Var(slot::max_sides));
    code.Set(slot::count, 0.0);
    code.Set(slot::triangle_lock, 0.0);
    code.Set(slot::length_max, 30.0);
    code.Set(slot::length_min, 15.0);
    code.Set(slot::length_max_min_diff, code.Real(slot::length_max) - code.Real(slot::length_min));
    code.Set(slot::length, code.Var(slot::length_max));
    // path_add makes a new path at run time, one for each goon. GameMaker does not free it with
    // the instance, hence the path_delete in the destroy event.
    code.Set(slot::path, code.Call(fn::path_add).value);
    code.Call(fn::path_set_closed, code.Var(slot::path), false);
    // The call is given no more than the instance and kGoon, so the path and the polygon's slots
    // have to be set before it. The step event passes the same kGoon, which keeps both on one set
    // of rules.
    triangle_path::AddPolygon(code, triangle_path::kGoon);
    code.Line(7);
    code.Set(slot::player_lock, 0.0);
    code.Line(8);
    code.Set(slot::line_drawing, code.Call(fn::instance_create, x, y, obj::obj_line_drawing).value);
    // These are written after the drawer's create event has run; ID ties it to this goon.
    Target_SetReal(code.Real(slot::line_drawing), slot::ID, code.BuiltinReal(var::id));
    Target_SetReal(code.Real(slot::line_drawing), slot::surface_alpha, 0.3);
}

// The goon's begin step is an empty event: unlike the triangle projectile it does not run its
// step twice per frame.
void ksl_Object_obj_triangle_goon_multi_Step_1(CInstance*, CInstance*) {}

void ksl_Object_obj_triangle_goon_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_goon_multi_Step_0");
    // All movement, timing and reshaping is done in the shared step code, once per frame here. A
    // change there reaches the other users of that code as well.
    triangle_path::Step(code, triangle_path::kGoon);
}

// Event 73 is GameMaker's Draw End, which comes after the ordinary draw events, so the goon lies
// over what they drew.
void ksl_Object_obj_triangle_goon_multi_Draw_73(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_goon_multi_Draw_73");
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    // The path is drawn with the current x and y passed in, after alpha is set back to full so
    // that an earlier drawing's alpha cannot carry over.
    code.Run(ksl_Script_draw_path_triangle_goon, code.Var(slot::path), code.BuiltinReal(var::x), code.BuiltinReal(var::y));
}

void ksl_Object_obj_triangle_goon_multi_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_goon_multi_Destroy_0");
    code.Line(1);
    // Frees the path from the create event. The slot keeps the old number, so nothing may use it
    // after this line.
    code.Call(fn::path_delete, code.Var(slot::path));
}
