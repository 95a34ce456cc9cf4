// obj_triangle_projectile: the one-shot polygon of the triangle family. It starts its shrinking
// chase at once, dashes as a triangle, and destroys itself when the dash ends; it runs its step
// twice per frame outside rooms at 120 and draws a filled polygon with its outline, only the
// outline as a triangle.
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

// A fan joins its first vertex to each following pair of vertices, so Draw has to send the
// outline's points in path order. Out of order, the triangles would overlap or leave gaps.
constexpr double kPrimitiveTriangleFan = 6;

}  // namespace

// Sets up the state that Step and Draw read later. The instance owns the path made here, and
// Destroy gives it back.
void ksl_Object_obj_triangle_projectile_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_projectile_Create_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    code.Set(slot::counter, 0.0);
    code.Line(2);
    code.Set(slot::mode_1_turn_speed, 20.0);
    code.Set(slot::Turn_Speed, 1.16666666666667);
    code.Set(slot::moveSpeed, 0.0);
    code.Set(slot::maxSpeed, 3.4);
    code.Line(3);
    // With a single argument choose can only return that argument, so snd and snd_2 are fixed.
    // Only snd_low is a real pick between two sounds.
    code.Set(slot::snd, code.Call(fn::choose, game_sound::snd_blipBlop1).value);
    code.Set(slot::snd_2, code.Call(fn::choose, triangle_asset::snd_orb64).value);
    code.Set(slot::snd_low, code.Call(fn::choose, game_sound::snd_highG, game_sound::snd_highB).value);
    // The start pitch is kept apart from the running one, so pitch can change while pitch_start
    // still holds the value drawn here. The second set works the same way.
    code.Set(slot::pitch_start, code.Call(fn::random_range, 1, 1.5).value);
    code.Set(slot::pitch, code.Var(slot::pitch_start));
    code.Set(slot::pitch_change, code.Call(fn::random_range, 0.25, 2).value);
    code.Set(slot::pitch_start_2, code.Call(fn::random_range, 1, 3).value);
    code.Set(slot::pitch_2, code.Var(slot::pitch_start_2));
    code.Set(slot::pitch_change_2, code.Call(fn::random_range, 0.5, 3).value);
    code.Line(4);
    code.Set(slot::circle_mode_speed, 0.3);
    code.Set(slot::offscreen, 0.0);
    code.Set(slot::mode, 1.0);
    code.Line(5);
    // These limits count steps, not seconds, and the step repeats at other room speeds, so the
    // multipliers differ. mode_1_count_end is 240 both at 120 (120 x 2) and at 60 (60 x 4).
    // mode_2_end spans 426 to 546 in both cases, since the second branch doubles the product.
    if (Real_Equal(roomSpeed, 120)) {
        code.Set(slot::mode_1_count_end, roomSpeed * 2);
        code.Set(slot::count_end_min, roomSpeed / 30);
        code.Set(slot::count_end, code.Var(slot::count_end_min));
        code.Set(slot::mode_2_end, roomSpeed * code.Call(fn::random_range, 3.55, 4.55).Real());
    } else {
        code.Set(slot::mode_1_count_end, roomSpeed * 4);
        code.Set(slot::count_end_min, roomSpeed / 15);
        code.Set(slot::count_end, code.Real(slot::count_end_min) * 2);
        code.Set(slot::mode_2_end, roomSpeed * code.Call(fn::random_range, 3.55, 4.55).Real() * 2);
    }
    code.Line(6);
    code.Set(slot::max_sides, 24.0);
    code.Set(slot::min_sides, 3.0);
    // The ranges are stored as differences: 24 - 3 gives 21 here, and 30 - 15 gives 15 for length
    // below. Both sides and length start at their maximum.
    code.Set(slot::max_min_diff, code.Real(slot::max_sides) - code.Real(slot::min_sides));
    code.Set(slot::sides, code.Var(slot::max_sides));
    code.Set(slot::color, Colour(palette::dots_lines_color));
    code.Set(slot::count, 0.0);
    code.Set(slot::triangle_lock, 0.0);
    code.Line(7);
    code.Set(slot::length_max, 30.0);
    code.Set(slot::length_min, 15.0);
    code.Set(slot::length_max_min_diff, code.Real(slot::length_max) - code.Real(slot::length_min));
    code.Set(slot::length, code.Var(slot::length_max));
    code.Line(8);
    // The path must exist before AddPolygon is called, and sides and length are already set by
    // then. It is left open, so the runner adds no segment from the last point back to the first.
    code.Set(slot::path, code.Call(fn::path_add).value);
    code.Call(fn::path_set_closed, code.Var(slot::path), false);
    triangle_path::AddPolygon(code, triangle_path::kProjectile);
    code.Line(9);
    code.Set(slot::player_lock, 0.0);
    // This is an object index, not the id of one instance, so it stays usable when the player
    // instance is replaced.
    code.Set(slot::player, double(obj::obj_player));
    code.Line(10);
    code.Set(slot::line_drawing,
             code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_line_drawing).value);
    // instance_create runs the new instance's create event before it returns, so that event can't
    // see ID or surface_alpha yet. The link goes both ways: line_drawing names the helper, and the
    // helper's ID names this projectile.
    Target_SetReal(code.Real(slot::line_drawing), slot::ID, code.BuiltinReal(var::id));
    Target_SetReal(code.Real(slot::line_drawing), slot::surface_alpha, 0.3);
}

// Step_1 is the begin step event, which the runner fires before Step_0 in the same frame.
void ksl_Object_obj_triangle_projectile_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_projectile_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

// All movement and mode changes come from the shared triangle step. kProjectile picks the variant
// and must match the one Create gave to AddPolygon.
void ksl_Object_obj_triangle_projectile_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_projectile_Step_0");
    triangle_path::Step(code, triangle_path::kProjectile);
}

void ksl_Object_obj_triangle_projectile_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_projectile_Draw_0");
    code.Line(1);
    // Draw alpha is global to the runner, so a value left by an earlier drawer would otherwise
    // show here.
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    // Create sets mode to 1, so the fill is there from the first draw on.
    if (!Real_Equal(code.Real(slot::mode), 2)) {
        // The fill uses normal blending, so the background colour covers what lies behind the
        // polygon instead of mixing with it.
        code.Call(fn::draw_set_blend_mode, 0);
        code.Call(fn::draw_set_colour, Colour(palette::dots_lines_bgColor));
        code.Line(3);
        code.Call(fn::draw_primitive_begin, kPrimitiveTriangleFan);
        code.Line(4);
        // The loop starts at path point 1, which becomes the fan's hub. With sides at 24 it sends
        // points 1 to 23. It counts in the instance's own i and overwrites any value held there.
        for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::sides));
             code.Set(slot::i, code.Real(slot::i) + 1))
            code.Call(fn::draw_vertex, code.Call(fn::path_get_point_x, code.Var(slot::path), code.Var(slot::i)),
                      code.Call(fn::path_get_point_y, code.Var(slot::path), code.Var(slot::i)));
        code.Line(5);
        // Point 0 comes last and completes the fan: 24 vertices make 22 triangles. Without it the
        // corner at point 0 would stay unfilled.
        code.Call(fn::draw_vertex, code.Call(fn::path_get_point_x, code.Var(slot::path), 0),
                  code.Call(fn::path_get_point_y, code.Var(slot::path), 0));
        code.Line(6);
        code.Call(fn::draw_primitive_end);
        // The blend mode outlasts this event, so the game's shared mode is put back before the
        // outline and later drawers use it. Mode 2 never changed it and needs no restoring.
        code.Call(fn::draw_set_blend_mode, Global_Cell(global_slot::global_blend_mode));
    }
    code.Line(7);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Run(ksl_Script_draw_path_circular_geometry, code.Var(slot::path), code.BuiltinReal(var::x),
             code.BuiltinReal(var::y), false);
}

void ksl_Object_obj_triangle_projectile_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_projectile_Destroy_0");
    code.Line(1);
    // A path made with path_add is not freed with its instance, so each projectile would leak one
    // without this call.
    code.Call(fn::path_delete, code.Var(slot::path));
}
